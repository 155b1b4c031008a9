#include "engine/prefs/pref_store.h"

#include "engine/core/console.h"

#include <sqlite3.h>

#include <chrono>
#include <climits>
#include <ctime>
#include <new>
#include <optional>
#include <system_error>

namespace engine {
namespace fs = std::filesystem;

namespace {

// Marks a file as ours, so another program's SQLite database is never taken for a store.
constexpr int kApplicationId = 0x436c5066;
constexpr int kSchemaVersion = 1;
// Another process's write takes microseconds; a lock held longer than this is a second copy of
// the game keeping the file, and waiting on would only freeze this one.
constexpr int kBusyTimeoutMs = 1000;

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

std::optional<OpenError> checkOrCreateSchema(sqlite3* db) {
    std::string check;
    if (int rc = queryText(db, "PRAGMA quick_check", check); rc != SQLITE_OK) return errorFrom(db, rc);
    if (check != "ok") return OpenError{Failure::Unreadable, "damaged: " + check};

    std::string appId, objects, version;
    for (auto [sql, out] : {std::pair{"PRAGMA application_id", &appId},
                            std::pair{"SELECT count(*) FROM sqlite_schema", &objects},
                            std::pair{"PRAGMA user_version", &version}}) {
        if (int rc = queryText(db, sql, *out); rc != SQLITE_OK) return errorFrom(db, rc);
    }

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
    sqlite3_busy_timeout(db.get(), kBusyTimeoutMs);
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
    out = std::move(db);
    return std::nullopt;
}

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
    DbPtr db;
    fs::path file;
    StmtPtr get, set, has, erase, all;

    static std::optional<OpenError> build(const std::string& name, const fs::path& file,
                                          std::unique_ptr<Impl>& out) {
        auto impl = std::make_unique<Impl>();
        impl->file = file;
        if (auto error = connect(name, impl->db)) return error;
        if (auto error = impl->prepare()) return error;
        sqlite3_db_config(impl->db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
        out = std::move(impl);
        return std::nullopt;
    }

    // Fails when the file holds a table of another shape under our name.
    std::optional<OpenError> prepare() {
        struct Entry {
            StmtPtr* stmt;
            const char* sql;
        };
        for (auto [stmt, sql] : {
                 Entry{&get, "SELECT value FROM prefs WHERE key = ?1"},
                 Entry{&set, "INSERT INTO prefs (key, value) VALUES (?1, ?2)"
                             " ON CONFLICT (key) DO UPDATE SET value = excluded.value"},
                 Entry{&has, "SELECT 1 FROM prefs WHERE key = ?1"},
                 Entry{&erase, "DELETE FROM prefs WHERE key = ?1"},
                 Entry{&all, "SELECT key, value FROM prefs ORDER BY key"},
             }) {
            sqlite3_stmt* raw = nullptr;
            int rc = sqlite3_prepare_v3(db.get(), sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
            stmt->reset(raw);
            if (rc != SQLITE_OK) return OpenError{Failure::Unreadable, sqlite3_errmsg(db.get())};
        }
        return std::nullopt;
    }

    std::string where() const { return file.empty() ? std::string("the in-memory store") : file.string(); }

    void reportFailure(std::string_view action, std::string_view key) const {
        Console::log("prefs: could not " + std::string(action) + " \"" + std::string(key) + "\" in " +
                     where() + ": " + sqlite3_errmsg(db.get()));
    }

    // Runs a write; a failure (disk full, I/O error) is reported and the stored value stays as it was.
    void write(StmtUse& use, std::string_view action, std::string_view key) {
        if (use.step() != SQLITE_DONE) reportFailure(action, key);
    }

    // Steps a lookup of one key; false when the key is missing or the read failed.
    bool lookup(StmtUse& use, std::string_view key) const {
        use.bindKey(key);
        int rc = use.step();
        if (rc == SQLITE_ROW) return true;
        if (rc != SQLITE_DONE) reportFailure("read", key);
        return false;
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

int PrefStore::getInt(std::string_view key, int fallback) const {
    StmtUse use(impl_->get.get());
    if (!impl_->lookup(use, key) || sqlite3_column_type(use.get(), 0) != SQLITE_INTEGER) return fallback;
    sqlite3_int64 value = sqlite3_column_int64(use.get(), 0);
    return value < INT_MIN || value > INT_MAX ? fallback : static_cast<int>(value);
}

std::string PrefStore::getString(std::string_view key, std::string fallback) const {
    StmtUse use(impl_->get.get());
    if (!impl_->lookup(use, key) || sqlite3_column_type(use.get(), 0) != SQLITE_TEXT) return fallback;
    auto text = reinterpret_cast<const char*>(sqlite3_column_text(use.get(), 0));
    return std::string(text, static_cast<size_t>(sqlite3_column_bytes(use.get(), 0)));
}

void PrefStore::setInt(std::string_view key, int value) {
    StmtUse use(impl_->set.get());
    use.bindKey(key);
    use.bindInt(2, value);
    impl_->write(use, "save", key);
}

void PrefStore::setString(std::string_view key, std::string_view value) {
    StmtUse use(impl_->set.get());
    use.bindKey(key);
    use.bindText(2, value);
    impl_->write(use, "save", key);
}

bool PrefStore::hasKey(std::string_view key) const {
    StmtUse use(impl_->has.get());
    return impl_->lookup(use, key);
}

void PrefStore::deleteKey(std::string_view key) {
    StmtUse use(impl_->erase.get());
    use.bindKey(key);
    impl_->write(use, "delete", key);
}

std::vector<std::pair<std::string, std::string>> PrefStore::entries() const {
    std::vector<std::pair<std::string, std::string>> result;
    StmtUse use(impl_->all.get());
    sqlite3_stmt* stmt = use.get();
    int rc;
    while ((rc = use.step()) == SQLITE_ROW) {
        auto column = [stmt](int i) {
            auto text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, i));
            return std::string(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(stmt, i)));
        };
        std::string value = sqlite3_column_type(stmt, 1) == SQLITE_INTEGER
                                ? std::to_string(sqlite3_column_int64(stmt, 1))
                                : column(1);
        result.emplace_back(column(0), std::move(value));
    }
    if (rc != SQLITE_DONE)
        Console::log("prefs: could not list the entries of " + impl_->where() + ": " +
                     sqlite3_errmsg(impl_->db.get()));
    return result;
}

const fs::path& PrefStore::file() const { return impl_->file; }

} // namespace engine
