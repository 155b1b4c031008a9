#include "engine/prefs/pref_store.h"

#include "engine/core/console.h"
#include "engine/core/printable.h"
#include "engine/prefs/pref_value.h"

#include <sqlite3.h>

#include <chrono>
#include <climits>
#include <ctime>
#include <deque>
#include <map>
#include <new>
#include <optional>
#include <set>
#include <system_error>

namespace engine {
namespace fs = std::filesystem;

namespace {

// Marks a file as ours, so another program's SQLite database is never taken for a store.
constexpr int kApplicationId = 0x436c5066;
constexpr int kSchemaVersion = 1;
// Another program's commit takes tens of microseconds and a checkpoint of a store this small
// about a millisecond; a lock held longer than this is kept on purpose, and waiting on it would
// only stall the frame (16.7 ms) that made the write.
constexpr int kBusyTimeoutMs = 4;
// Opening happens once, before the first frame, and reading for --dump-prefs outside play, so
// both can wait out another program's brief write rather than give up.
constexpr int kOpenBusyTimeoutMs = 1000;
// While the file is locked the kept writes are tried again this often (in seconds): often
// enough that little waits in memory, rarely enough that the short waits never add up.
constexpr double kRetryInterval = 0.25;
// At exit the kept writes get one last, longer chance before they are given up.
constexpr int kExitBusyTimeoutMs = 2000;

struct DbCloser {
    void operator()(sqlite3* db) const { sqlite3_close(db); }
};
using DbPtr = std::unique_ptr<sqlite3, DbCloser>;

struct StmtFinalizer {
    void operator()(sqlite3_stmt* stmt) const { sqlite3_finalize(stmt); }
};
using StmtPtr = std::unique_ptr<sqlite3_stmt, StmtFinalizer>;

// Resets a prepared statement when the call is done with it, so no read lock outlives the call.
class StmtUse {
public:
    explicit StmtUse(sqlite3_stmt* stmt) : stmt_(stmt) {}
    ~StmtUse() {
        sqlite3_reset(stmt_);
        sqlite3_clear_bindings(stmt_);
    }
    StmtUse(const StmtUse&) = delete;
    StmtUse& operator=(const StmtUse&) = delete;

    void bindKey(std::string_view key) {
        // An empty view may have no data pointer, which SQLite would bind as NULL.
        const char* data = key.empty() ? "" : key.data();
        sqlite3_bind_text64(stmt_, 1, data, key.size(), SQLITE_STATIC, SQLITE_UTF8);
    }
    void bindText(int index, std::string_view text) {
        const char* data = text.empty() ? "" : text.data();
        sqlite3_bind_text64(stmt_, index, data, text.size(), SQLITE_STATIC, SQLITE_UTF8);
    }
    void bindInt(int index, int value) { sqlite3_bind_int64(stmt_, index, value); }
    int step() { return sqlite3_step(stmt_); }
    sqlite3_stmt* get() const { return stmt_; }

private:
    sqlite3_stmt* stmt_;
};

enum class Failure {
    Unreadable, // the file is damaged or not a store: move it aside
    Unusable,   // the file may be fine but cannot be used now (locked, read-only): leave it alone
};

struct OpenError {
    Failure kind;
    std::string reason;
};

Failure classify(int rc) {
    switch (rc & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_READONLY:
    case SQLITE_FULL:
    case SQLITE_NOMEM:
        return Failure::Unusable;
    default:
        return Failure::Unreadable;
    }
}

OpenError errorFrom(sqlite3* db, int rc) { return {classify(rc), sqlite3_errmsg(db)}; }

// Runs one statement and hands back the first column of its first row.
int queryText(sqlite3* db, const char* sql, std::string& out) {
    sqlite3_stmt* raw = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
    StmtPtr stmt(raw);
    if (rc != SQLITE_OK) return rc;
    rc = sqlite3_step(raw);
    out.clear();
    if (rc == SQLITE_ROW) {
        if (auto text = sqlite3_column_text(raw, 0)) out = reinterpret_cast<const char*>(text);
        return SQLITE_OK;
    }
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// A store opened for reading only leaves an empty file as it is.
enum class Access { ReadWrite, ReadOnly };

std::optional<OpenError> checkOrCreateSchema(sqlite3* db, Access access = Access::ReadWrite) {
    std::string check;
    if (int rc = queryText(db, "PRAGMA quick_check", check); rc != SQLITE_OK) return errorFrom(db, rc);
    if (check != "ok") return OpenError{Failure::Unreadable, "damaged: " + check};

    std::string appId, objects, version;
    for (auto [sql, out] : {std::pair{"PRAGMA application_id", &appId},
                            std::pair{"SELECT count(*) FROM sqlite_schema", &objects},
                            std::pair{"PRAGMA user_version", &version}}) {
        if (int rc = queryText(db, sql, *out); rc != SQLITE_OK) return errorFrom(db, rc);
    }

    if (appId == "0" && objects == "0" && access == Access::ReadOnly) return std::nullopt;
    if (appId == "0" && objects == "0") {
        const std::string create = "BEGIN IMMEDIATE;"
                                   "CREATE TABLE IF NOT EXISTS prefs ("
                                   "  key TEXT PRIMARY KEY NOT NULL,"
                                   "  value NOT NULL" // no affinity: integers and text stay as given
                                   ") WITHOUT ROWID;"
                                   "PRAGMA application_id = " +
                                   std::to_string(kApplicationId) +
                                   ";"
                                   "PRAGMA user_version = " +
                                   std::to_string(kSchemaVersion) + ";COMMIT;";
        if (int rc = sqlite3_exec(db, create.c_str(), nullptr, nullptr, nullptr); rc != SQLITE_OK) {
            OpenError error = errorFrom(db, rc);
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
            return error;
        }
        return std::nullopt;
    }
    if (appId != std::to_string(kApplicationId))
        return OpenError{Failure::Unreadable, "not a preference store"};
    if (version != std::to_string(kSchemaVersion))
        return OpenError{Failure::Unreadable, "unknown store version " + version};
    return std::nullopt;
}

std::optional<OpenError> connect(const std::string& name, DbPtr& out) {
    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2(name.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    DbPtr db(raw);
    if (!db) throw std::bad_alloc();
    if (rc != SQLITE_OK) return errorFrom(db.get(), rc);
    sqlite3_busy_timeout(db.get(), kOpenBusyTimeoutMs);
    // Until the file is known to be ours, closing must not checkpoint a WAL into it or delete
    // that WAL: a file moved aside stays exactly as it was found.
    sqlite3_db_config(db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

    // The schema is checked before switching to WAL: that switch writes to the file, and a file
    // that is not ours must be kept exactly as it was found.
    if (auto error = checkOrCreateSchema(db.get())) return error;

    std::string mode;
    if (int rc2 = queryText(db.get(), "PRAGMA journal_mode = WAL", mode); rc2 != SQLITE_OK)
        return errorFrom(db.get(), rc2);
    // NORMAL in WAL mode keeps every commit through a process crash (not a power loss).
    if (int rc2 = sqlite3_exec(db.get(), "PRAGMA synchronous = NORMAL", nullptr, nullptr, nullptr);
        rc2 != SQLITE_OK)
        return errorFrom(db.get(), rc2);
    sqlite3_busy_timeout(db.get(), kBusyTimeoutMs);
    out = std::move(db);
    return std::nullopt;
}

PrefValue columnValue(sqlite3_stmt* stmt, int i) {
    auto bytes = [&] {
        auto data = static_cast<const char*>(sqlite3_column_blob(stmt, i));
        return std::string(data ? data : "", static_cast<size_t>(sqlite3_column_bytes(stmt, i)));
    };
    switch (sqlite3_column_type(stmt, i)) {
    case SQLITE_INTEGER: return PrefValue::ofInt(sqlite3_column_int64(stmt, i));
    case SQLITE_FLOAT: return {PrefValue::Kind::Real, 0, sqlite3_column_double(stmt, i), {}};
    case SQLITE_TEXT: {
        auto text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, i));
        return PrefValue::ofText(std::string_view(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(stmt, i))));
    }
    default: return {PrefValue::Kind::Blob, 0, 0, bytes()};
    }
}

using Values = std::map<std::string, PrefValue, std::less<>>;

// Reads every entry; the store answers reads from this copy, so no read ever waits on the file.
std::optional<OpenError> loadValues(sqlite3* db, Values& out) {
    sqlite3_stmt* raw = nullptr;
    int rc = sqlite3_prepare_v2(db, "SELECT key, value FROM prefs", -1, &raw, nullptr);
    StmtPtr stmt(raw);
    if (rc != SQLITE_OK) return errorFrom(db, rc);
    while ((rc = sqlite3_step(raw)) == SQLITE_ROW) {
        PrefValue key = columnValue(raw, 0);
        out[key.kind == PrefValue::Kind::Integer ? std::to_string(key.integer) : key.bytes] = columnValue(raw, 1);
    }
    if (rc != SQLITE_DONE) return errorFrom(db, rc);
    return std::nullopt;
}

std::string changes(size_t n) { return std::to_string(n) + (n == 1 ? " change" : " changes"); }

bool isLock(int rc) { return (rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED; }

std::string timestamp() {
    std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &utc);
    return text;
}

bool present(const fs::path& path) {
    std::error_code ec;
    return fs::symlink_status(path, ec).type() != fs::file_type::not_found && !ec;
}

// Renames the file and its SQLite companions out of the way; nothing is ever deleted.
std::optional<fs::path> moveAside(const fs::path& file, std::string& error) {
    const std::string base = file.string() + ".corrupt-" + timestamp();
    fs::path aside = base;
    for (int n = 2; present(aside); ++n) aside = base + "-" + std::to_string(n);

    std::error_code ec;
    fs::rename(file, aside, ec);
    if (ec) {
        error = ec.message();
        return std::nullopt;
    }
    // A leftover journal or WAL would otherwise be replayed into the fresh store.
    for (const char* suffix : {"-wal", "-shm", "-journal"}) {
        fs::path companion = file.string() + suffix;
        if (!present(companion)) continue;
        fs::rename(companion, aside.string() + suffix, ec);
        if (ec) {
            error = "moved the file to " + aside.string() + " but not " + companion.string() + ": " +
                    ec.message();
            return std::nullopt;
        }
    }
    return aside;
}

void reportFallback(const fs::path& file, std::string_view what) {
    Console::log("prefs: " + file.string() + " " + std::string(what) +
                 "; preferences are kept in memory for this run only");
}

} // namespace

struct PrefStore::Impl {
    // A write the file could not take yet, kept to be made in its turn.
    struct Write {
        std::string key;
        std::optional<PrefValue> value; // none: delete
    };

    DbPtr db;
    fs::path file;
    StmtPtr set, erase;
    Values values;
    std::deque<Write> kept;
    std::chrono::steady_clock::time_point lastTry;
    // keys whose odd value has been reported, so a value read every frame gives one line
    mutable std::set<std::string, std::less<>> reported;

    static std::optional<OpenError> build(const std::string& name, const fs::path& file,
                                          std::unique_ptr<Impl>& out) {
        auto impl = std::make_unique<Impl>();
        impl->file = file;
        if (auto error = connect(name, impl->db)) return error;
        if (auto error = impl->prepare()) return error;
        if (auto error = loadValues(impl->db.get(), impl->values)) return error;
        sqlite3_db_config(impl->db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
        out = std::move(impl);
        return std::nullopt;
    }

    ~Impl() {
        if (kept.empty() || !db) return;
        sqlite3_busy_timeout(db.get(), kExitBusyTimeoutMs);
        saveKept();
        if (kept.empty()) return;
        std::string keys;
        for (const Write& w : kept) keys += (keys.empty() ? "\"" : ", \"") + w.key + "\"";
        Console::log("prefs: " + where() + " stayed locked by another program; " + changes(kept.size()) +
                     " of this run could not be saved (" + printable(keys) + ")");
    }

    // Fails when the file holds a table of another shape under our name.
    std::optional<OpenError> prepare() {
        struct Entry {
            StmtPtr* stmt;
            const char* sql;
        };
        for (auto [stmt, sql] : {
                 Entry{&set, "INSERT INTO prefs (key, value) VALUES (?1, ?2)"
                             " ON CONFLICT (key) DO UPDATE SET value = excluded.value"},
                 Entry{&erase, "DELETE FROM prefs WHERE key = ?1"},
             }) {
            sqlite3_stmt* raw = nullptr;
            int rc = sqlite3_prepare_v3(db.get(), sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
            stmt->reset(raw);
            if (rc != SQLITE_OK) return OpenError{Failure::Unreadable, sqlite3_errmsg(db.get())};
        }
        return std::nullopt;
    }

    std::string where() const { return file.empty() ? std::string("the in-memory store") : file.string(); }

    const PrefValue* find(std::string_view key) const {
        auto it = values.find(key);
        return it == values.end() ? nullptr : &it->second;
    }

    // One line per key and odd value, naming the value the game goes on with.
    void reportOdd(std::string_view key, const PrefValue& value, const std::string& kept, const char* wanted) const {
        if (!reported.insert(std::string(key)).second) return;
        Console::log("prefs: \"" + printable(key) + "\" holds " + describeValue(value) + ", not " + wanted +
                     "; reading it as " + kept + " (the stored value stays until the game writes this key)");
    }

    // Makes one write in the file; the SQLite result code.
    int commit(const Write& w) {
        StmtUse use(w.value ? set.get() : erase.get());
        use.bindKey(w.key);
        if (w.value && w.value->kind == PrefValue::Kind::Integer) use.bindInt(2, static_cast<int>(w.value->integer));
        else if (w.value) use.bindText(2, w.value->bytes);
        int rc = use.step();
        return rc == SQLITE_DONE ? SQLITE_OK : rc;
    }

    void remember(const Write& w) {
        reported.erase(w.key);
        if (w.value) values.insert_or_assign(w.key, *w.value);
        else if (auto it = values.find(w.key); it != values.end()) values.erase(it);
    }

    // Every write is committed on its own before the call returns. While another program holds
    // the file locked, writes are kept in memory, in order, and the reads see them; they are
    // made as soon as the lock goes. Any other failure (disk full, I/O error) is reported and
    // the stored value stays as it was.
    void write(Write w, std::string_view action) {
        if (!kept.empty()) saveKeptSoon();
        if (!kept.empty()) {
            remember(w);
            kept.push_back(std::move(w));
            return;
        }
        int rc = commit(w);
        if (rc == SQLITE_OK) {
            remember(w);
        } else if (isLock(rc)) {
            Console::log("prefs: " + where() + " is locked by another program; keeping the changes in memory and saving "
                         "them in order once it is free");
            remember(w);
            kept.push_back(std::move(w));
            lastTry = std::chrono::steady_clock::now();
        } else {
            Console::log("prefs: could not " + std::string(action) + " \"" + printable(w.key) + "\" in " + where() +
                         ": " + sqlite3_errmsg(db.get()));
        }
    }

    void saveKeptSoon() {
        auto now = std::chrono::steady_clock::now();
        if (now - lastTry < std::chrono::duration<double>(kRetryInterval)) return;
        lastTry = now;
        saveKept();
    }

    void saveKept() {
        size_t saved = 0;
        while (!kept.empty()) {
            const Write& w = kept.front();
            int rc = commit(w);
            if (isLock(rc)) return;
            if (rc != SQLITE_OK) {
                Console::log("prefs: could not save the kept change of \"" + printable(w.key) + "\" in " + where() +
                             ": " + sqlite3_errmsg(db.get()));
                reload(w.key);
            }
            kept.pop_front();
            ++saved;
        }
        Console::log("prefs: " + where() + " is free again; saved the " + changes(saved) + " kept meanwhile");
    }

    // After a kept change failed for good: what the file holds for the key, unless a later kept
    // change of the same key is still on its way.
    void reload(const std::string& key) {
        for (size_t i = 1; i < kept.size(); ++i)
            if (kept[i].key == key) return;
        sqlite3_stmt* raw = nullptr;
        sqlite3_prepare_v2(db.get(), "SELECT value FROM prefs WHERE key = ?1", -1, &raw, nullptr);
        StmtPtr stmt(raw);
        if (!raw) return;
        sqlite3_bind_text64(raw, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
        if (sqlite3_step(raw) == SQLITE_ROW) values.insert_or_assign(key, columnValue(raw, 0));
        else values.erase(key);
    }
};

PrefStore::PrefStore(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

PrefStore::~PrefStore() = default;

std::unique_ptr<PrefStore> PrefStore::inMemory() {
    std::unique_ptr<Impl> impl;
    if (auto error = Impl::build(":memory:", {}, impl)) throw std::bad_alloc();
    return std::unique_ptr<PrefStore>(new PrefStore(std::move(impl)));
}

std::unique_ptr<PrefStore> PrefStore::open(const fs::path& file) {
    std::unique_ptr<Impl> impl;
    auto error = Impl::build(file.string(), file, impl);
    if (!error) return std::unique_ptr<PrefStore>(new PrefStore(std::move(impl)));

    if (present(file) && error->kind == Failure::Unusable) {
        reportFallback(file, "cannot be used (" + error->reason + ") and is left untouched");
        return inMemory();
    }
    if (present(file)) {
        std::string moveError;
        auto aside = moveAside(file, moveError);
        if (!aside) {
            reportFallback(file, "could not be read (" + error->reason + ") nor moved aside (" +
                                     moveError + ")");
            return inMemory();
        }
        Console::log("prefs: " + file.string() + " could not be read (" + error->reason +
                     "); moved it aside to " + aside->string() + " and started a fresh store");
        error = Impl::build(file.string(), file, impl);
        if (!error) return std::unique_ptr<PrefStore>(new PrefStore(std::move(impl)));
    }
    reportFallback(file, "cannot be created (" + error->reason + ")");
    return inMemory();
}

std::optional<PrefStore::Entries> PrefStore::readEntries(const fs::path& file, std::string& error) {
    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2(file.string().c_str(), &raw, SQLITE_OPEN_READONLY, nullptr);
    DbPtr db(raw);
    if (!db) throw std::bad_alloc();
    std::optional<OpenError> failure;
    if (rc != SQLITE_OK) failure = errorFrom(db.get(), rc);
    if (!failure) {
        sqlite3_busy_timeout(db.get(), kOpenBusyTimeoutMs);
        sqlite3_db_config(db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        failure = checkOrCreateSchema(db.get(), Access::ReadOnly);
    }
    Values values;
    std::string tables;
    if (!failure && (rc = queryText(db.get(), "SELECT count(*) FROM sqlite_schema", tables)) != SQLITE_OK)
        failure = errorFrom(db.get(), rc);
    if (!failure && tables != "0") failure = loadValues(db.get(), values);
    if (failure) {
        error = failure->reason;
        return std::nullopt;
    }
    Entries result;
    for (const auto& [key, value] : values) result.emplace_back(key, engine::valueText(value));
    return result;
}

int PrefStore::getInt(std::string_view key, int fallback) const {
    const PrefValue* value = impl_->find(key);
    if (!value) return fallback;
    IntReading reading = readInt(*value, fallback);
    if (!reading.exact) impl_->reportOdd(key, *value, std::to_string(reading.value), "a whole number in range");
    return reading.value;
}

std::string PrefStore::getString(std::string_view key, std::string fallback) const {
    const PrefValue* value = impl_->find(key);
    if (!value) return fallback;
    if (value->kind == PrefValue::Kind::Text) return value->bytes;
    // appended piece by piece: g++ 12 -O3 takes "literal" + std::string for an overlapping copy
    std::string shown = "\"";
    shown.append(printable(fallback)).append("\"");
    impl_->reportOdd(key, *value, shown, "a text");
    return fallback;
}

std::optional<std::string> PrefStore::valueText(std::string_view key) const {
    const PrefValue* value = impl_->find(key);
    if (!value) return std::nullopt;
    return engine::valueText(*value);
}

void PrefStore::setInt(std::string_view key, int value) {
    impl_->write({std::string(key), PrefValue::ofInt(value)}, "save");
}

void PrefStore::setString(std::string_view key, std::string_view value) {
    impl_->write({std::string(key), PrefValue::ofText(value)}, "save");
}

bool PrefStore::hasKey(std::string_view key) const { return impl_->find(key) != nullptr; }

void PrefStore::deleteKey(std::string_view key) { impl_->write({std::string(key), std::nullopt}, "delete"); }

void PrefStore::saveKeptChanges() {
    if (!impl_->kept.empty()) impl_->saveKeptSoon();
}

size_t PrefStore::keptChanges() const { return impl_->kept.size(); }

PrefStore::Entries PrefStore::entries() const {
    Entries result;
    for (const auto& [key, value] : impl_->values) result.emplace_back(key, engine::valueText(value));
    return result;
}

const fs::path& PrefStore::file() const { return impl_->file; }

} // namespace engine
