/*
 * Exercises PrefStore through its own calls and, beside them, through raw SQLite connections that
 * play the part of another program. The tests move from plain reads and writes to values of a
 * foreign form, persistence, damaged files, places where no file can be created, and locked files.
 * Each test works in its fixture's temporary folder, and the damage and lock loops take a new
 * folder per case. ConsoleCapture collects the lines the store prints, so it has to exist before
 * the call whose lines are counted and is often built only after the setup.
 */
#include "engine/prefs/pref_store.h"

#include "engine/core/console.h"
#include "tests/engine/prefs/temp_folder.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <climits>
#include <functional>
#include <random>
#include <thread>

namespace engine {
namespace {

namespace fs = std::filesystem;
using test::readBytes;
using test::TempFolder;
using test::writeBytes;
using Entries = std::vector<std::pair<std::string, std::string>>;

// A text shorter than the prefix is simply unequal, since substr cuts its count at the end of the
// text: "ab" against "abc" compares "ab" with "abc".
bool startsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

bool endsWith(std::string_view text, std::string_view suffix) {
    // The size check has to come first. With a suffix longer than the text the unsigned
    // subtraction would wrap round and substr would throw.
    return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

// Runs sql on the file through a connection of its own, as another program would.
void rawExec(const fs::path& file, const std::string& sql) {
    sqlite3* db = nullptr;
    // sqlite3_open creates a missing file, which is how the cases with another program's tables
    // get their database.
    ASSERT_EQ(sqlite3_open(file.string().c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
    // The message is copied before its buffer is freed, and the connection is closed before the
    // last ASSERT, which returns from the function when it fails.
    std::string message = error ? error : "";
    sqlite3_free(error);
    sqlite3_close(db);
    ASSERT_EQ(rc, SQLITE_OK) << message;
}

// Gives the first column of the first row as text, so a stored integer 120 comes back as "120". A
// failed open, a bad statement and a result without rows all give "<error>", which a test can't
// tell apart.
std::string rawQuery(const fs::path& file, const std::string& sql) {
    sqlite3* db = nullptr;
    std::string result = "<error>";
    if (sqlite3_open_v2(file.string().c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) == SQLITE_OK &&
            sqlite3_step(stmt) == SQLITE_ROW)
            result = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        // The column text belongs to the statement, so result must hold its copy by now. If
        // prepare failed, stmt is still null, which sqlite3_finalize accepts.
        sqlite3_finalize(stmt);
    }
    // SQLite can hand back a handle even when opening fails, so the close stands outside the
    // success branch.
    sqlite3_close(db);
    return result;
}

// GoogleTest builds a new fixture object for each test, so no test sees the files of another.
class PrefStoreTest : public ::testing::Test {
protected:
    // Only names the path. Nothing exists there until a test opens a store or writes bytes to it.
    fs::path file() const { return folder.path() / "prefs.db"; }

    // Both kinds of store must behave the same.
    void forEachStore(const std::function<void(PrefStore&)>& check) {
        {
            SCOPED_TRACE("in memory");
            // The temporary store lives to the end of the full expression, so the reference stays
            // valid throughout the check.
            check(*PrefStore::inMemory());
        }
        {
            SCOPED_TRACE("file");
            // The file stays in the folder after the check, so a second forEachStore in the same
            // test would start with the entries of the first.
            auto store = PrefStore::open(file());
            ASSERT_TRUE(store->persistent());
            check(*store);
        }
    }

    TempFolder folder;
};

TEST_F(PrefStoreTest, ValuesRoundTripAndMissingOrOtherKindReadsTheFallback) {
    struct IntCase {
        const char* key;
        int value;
    };
    const IntCase ints[] = {{"Coins", 250}, {"debt", -7}, {"zero", 0}, {"max", INT_MAX}, {"min", INT_MIN}};
    struct StringCase {
        const char* key;
        std::string value;
    };
    // The accents literal is split after \x9f because a hex escape swallows every hex digit that
    // follows, and the e would be taken as one.
    const StringCase strings[] = {{"unlockedAt", "638412345678901234"},
                                  {"digits", "42"},
                                  {"empty", ""},
                                  {"accents", "Stra\xc3\x9f" "e \xe2\x9c\x93"},
                                  {"lines", "one\ntwo\0three"}};

    // Every key is written before the first one is read, so a write that disturbed another key
    // would show up here.
    forEachStore([&](PrefStore& store) {
        for (auto& c : ints) store.setInt(c.key, c.value);
        for (auto& c : strings) store.setString(c.key, c.value);

        for (auto& c : ints) {
            SCOPED_TRACE(c.key);
            EXPECT_EQ(store.getInt(c.key), c.value);
            EXPECT_EQ(store.getInt(c.key, 99), c.value);
            EXPECT_TRUE(store.hasKey(c.key));
            // Reading with the wrong kind counts as missing and gives the fallback, although
            // hasKey is true. The integer 250 is not turned into the text "250".
            EXPECT_EQ(store.getString(c.key, "fallback"), "fallback");
        }
        for (auto& c : strings) {
            SCOPED_TRACE(c.key);
            EXPECT_EQ(store.getString(c.key), c.value);
            EXPECT_EQ(store.getString(c.key, "fallback"), c.value);
            EXPECT_TRUE(store.hasKey(c.key));
        }
        EXPECT_EQ(store.getInt("accents", 5), 5);
        EXPECT_FALSE(store.hasKey("missing"));
        EXPECT_EQ(store.getInt("missing"), 0);
        EXPECT_EQ(store.getInt("missing", -3), -3);
        EXPECT_EQ(store.getString("missing"), "");
        EXPECT_EQ(store.getString("missing", "dflt"), "dflt");
        // Keys are case sensitive.
        EXPECT_FALSE(store.hasKey("coins"));
    });
}

// Another program (or a person with the sqlite3 tool) can leave any value under a game key. Each
// reads as what it can mean, with one console line naming the key and the value the game goes
// on with, and stays stored as it is until the game writes the key.
TEST_F(PrefStoreTest, StoredValuesOfAnotherFormReadWithOneLineNamingKeyAndValue) {
    struct Case {
        const char* key;
        const char* sql; // the value as another program stores it
        int reads;
        std::string found; // as the line names it
    };
    // Integers outside the range of int stop at its nearest end, so 99999999999 reads as
    // 2147483647. A real loses its fraction, so 2.75 reads as 2, and -1e300 stops at INT_MIN.
    // Texts and blobs give the fallback, here 0. Line breaks and control characters are escaped in
    // the message so that it stays on one line.
    const Case cases[] = {
        {"Coins", "99999999999", INT_MAX, "99999999999"},
        {"debt", "-99999999999", INT_MIN, "-99999999999"},
        {"unlocklevel1", "'abc'", 0, "the text \"abc\""},
        {"typed", "'500'", 0, "the text \"500\""}, // texts and integers stay apart, digits or not
        {"half", "2.75", 2, "the number 2.75"},
        {"below", "-1e300", INT_MIN, "the number -1.0000000000000001e+300"},
        {"data", "x'0102ff'", 0, "3 bytes of data"},
        {"lines", "'a' || char(10) || char(27) || 'b'", 0, "the text \"a\\n\\x1bb\""},
    };
    // This open creates the prefs table that the raw inserts need. The temporary store closes at
    // the end of the statement, before the other connection writes.
    PrefStore::open(file())->setInt("plain", 3);
    for (auto& c : cases)
        rawExec(file(), std::string("INSERT INTO prefs VALUES ('") + c.key + "', " + c.sql + ")");

    ConsoleCapture capture;
    auto store = PrefStore::open(file());
    EXPECT_EQ(store->getInt("plain"), 3);
    EXPECT_EQ(store->getInt("missing"), 0); // a missing key reads 0, and that is no news
    EXPECT_TRUE(capture.lines().empty());
    for (auto& c : cases) {
        SCOPED_TRACE(c.key);
        // Clearing for each key makes the count below stand for this key alone, so the note is
        // shown to be given once per key and not once per store.
        capture.clear();
        EXPECT_EQ(store->getInt(c.key), c.reads);
        EXPECT_EQ(store->getInt(c.key), c.reads); // read every frame: still one line
        ASSERT_EQ(capture.lines().size(), 1u);
        EXPECT_EQ(capture.lines()[0], "prefs: \"" + std::string(c.key) + "\" holds " + c.found +
                                          ", not a whole number in range; reading it as " + std::to_string(c.reads) +
                                          " (the stored value stays until the game writes this key)");
        // quote() renders the value together with its kind, '500' for a text and 500 for an
        // integer, so a read that converted the stored value would be noticed. The expected side
        // runs the same SQL expression without a table.
        EXPECT_EQ(rawQuery(file(), std::string("SELECT quote(value) FROM prefs WHERE key = '") + c.key + "'"),
                  rawQuery(file(), std::string("SELECT quote(") + c.sql + ")"));
    }
    capture.clear();
    // The other direction follows the same rule: an integer read as a text gives the fallback, and
    // the line quotes that fallback as the value in use.
    EXPECT_EQ(store->getString("plain", "none"), "none");
    EXPECT_EQ(capture.lines(), std::vector<std::string>{"prefs: \"plain\" holds 3, not a text; reading it as \"none\" "
                                                        "(the stored value stays until the game writes this key)"});
    // valueText shows what is stored, not what getInt makes of it: Coins is still 99999999999 here
    // although it reads as INT_MAX.
    EXPECT_EQ(store->valueText("data"), "x'0102ff'");
    EXPECT_EQ(store->valueText("Coins"), "99999999999");

    // Once the game writes the key, the new value reads quietly.
    capture.clear();
    store->setInt("Coins", 250);
    EXPECT_EQ(store->getInt("Coins"), 250);
    EXPECT_TRUE(capture.lines().empty());
}

TEST_F(PrefStoreTest, SettingOneKindReplacesTheOtherAndDeleteRemoves) {
    forEachStore([](PrefStore& store) {
        store.setInt("k", 5);
        store.setString("k", "five");
        EXPECT_EQ(store.getInt("k", -1), -1);
        EXPECT_EQ(store.getString("k"), "five");
        // A single entry proves that the second kind replaced the first; separate rows per kind
        // would list k twice.
        EXPECT_EQ(store.entries(), (Entries{{"k", "five"}}));

        store.setInt("k", 7);
        EXPECT_EQ(store.getString("k", "none"), "none");
        EXPECT_EQ(store.getInt("k"), 7);
        EXPECT_EQ(store.entries(), (Entries{{"k", "7"}}));

        store.setInt("other", 1);
        store.deleteKey("k");
        // Deleting a key that was never set must pass without effect.
        store.deleteKey("never-set");
        EXPECT_FALSE(store.hasKey("k"));
        EXPECT_EQ(store.getInt("k"), 0);
        EXPECT_EQ(store.entries(), (Entries{{"other", "1"}}));
    });
}

TEST_F(PrefStoreTest, EntriesAreSortedByKeyWithIntegersAsDecimalText) {
    forEachStore([](PrefStore& store) {
        store.setInt("b", 2);
        store.setString("a", "x");
        store.setInt("c", -15);
        store.setInt("B", 1);
        store.setString("a2", "12");
        // The order goes by character code, so capitals come before small letters and "a" before
        // "a2". The text "12" and the integer 2 look alike in kind here, because entries() gives
        // both as text.
        EXPECT_EQ(store.entries(), (Entries{{"B", "1"}, {"a", "x"}, {"a2", "12"}, {"b", "2"}, {"c", "-15"}}));
    });
}

TEST_F(PrefStoreTest, KeysThatLookLikeSqlAreStoredLiterally) {
    // The list mixes quotes, a statement terminator, LIKE wildcards, a parameter marker and the
    // empty string, which is a key like the others.
    const std::string keys[] = {"it's",
                                "\"quoted\"",
                                "x'); DROP TABLE prefs; --",
                                "a' OR '1'='1",
                                "%",
                                "_",
                                "",
                                "back\\slash",
                                "?1",
                                "key with spaces"};
    {
        auto store = PrefStore::open(file());
        // Each value is derived from its key, so a lookup that landed on a different row would
        // return the wrong text instead of passing unnoticed.
        for (auto& key : keys) store->setString(key, key + "!");
        store->setInt("plain", 3);
    }
    ConsoleCapture capture;
    auto store = PrefStore::open(file());
    for (auto& key : keys) {
        SCOPED_TRACE(key);
        EXPECT_TRUE(store->hasKey(key));
        EXPECT_EQ(store->getString(key), key + "!");
    }
    // Neither quoting tricks nor LIKE wildcards match other keys.
    EXPECT_FALSE(store->hasKey("b' OR '1'='1"));
    // As a LIKE pattern this would match every key; as a literal it matches none.
    EXPECT_FALSE(store->hasKey("%%"));
    EXPECT_EQ(store->getInt("plain"), 3);
    // The extra one is the integer key "plain". A smaller count would mean that two keys had been
    // merged or a row lost.
    EXPECT_EQ(store->entries().size(), std::size(keys) + 1);
    EXPECT_TRUE(capture.lines().empty());
}

TEST_F(PrefStoreTest, EveryWriteIsCommittedBeforeTheCallReturns) {
    auto store = PrefStore::open(file());
    store->setInt("Coins", 120);
    store->setString("unlockedAt", "123456789");
    // Another connection sees the writes while the store is still open: nothing waits in a
    // transaction or a cache.
    EXPECT_EQ(rawQuery(file(), "SELECT value FROM prefs WHERE key = 'Coins'"), "120");
    EXPECT_EQ(rawQuery(file(), "SELECT value FROM prefs WHERE key = 'unlockedAt'"), "123456789");
    // WAL mode is recorded in the database file, so a separate connection reports it too.
    EXPECT_EQ(rawQuery(file(), "PRAGMA journal_mode"), "wal");
    store->deleteKey("Coins");
    // Counting always yields a row, so a deleted key gives "0", while selecting its value would
    // give "<error>" and look like a failed query.
    EXPECT_EQ(rawQuery(file(), "SELECT count(*) FROM prefs WHERE key = 'Coins'"), "0");
}

TEST_F(PrefStoreTest, ValuesPersistAcrossReopen) {
    {
        auto store = PrefStore::open(file());
        store->setInt("Coins", 500);
        store->setInt("debt", -40);
        store->setString("unlockedAt", "638412345678901234");
        // Set and deleted again before the close, so that the reopened store also proves that a
        // deletion lasts.
        store->setInt("gone", 1);
        store->deleteKey("gone");
    }
    ConsoleCapture capture;
    auto store = PrefStore::open(file());
    EXPECT_TRUE(store->persistent());
    EXPECT_EQ(store->file(), file());
    EXPECT_EQ(store->entries(), (Entries{{"Coins", "500"}, {"debt", "-40"}, {"unlockedAt", "638412345678901234"}}));
    EXPECT_TRUE(capture.lines().empty());
}

TEST_F(PrefStoreTest, AnEmptyFileIsTakenAsAFreshStore) {
    // SQLite takes a file of zero bytes for a new database, so this must not be handled as damage.
    writeBytes(file(), "");
    ConsoleCapture capture;
    auto store = PrefStore::open(file());
    store->setInt("Coins", 3);
    // A second store opens the file while the first is still open and must see its write.
    EXPECT_EQ(PrefStore::open(file())->getInt("Coins"), 3);
    EXPECT_TRUE(capture.lines().empty());
}

// The files in the folder whose names start with prefix.
std::vector<fs::path> filesStartingWith(const fs::path& folder, const std::string& prefix) {
    std::vector<fs::path> found;
    for (auto& entry : fs::directory_iterator(folder))
        if (startsWith(entry.path().filename().string(), prefix)) found.push_back(entry.path());
    // Directory order is unspecified. Sorting puts a name before the same name with a suffix, so
    // the database file comes ahead of its -shm and -wal companions and callers can take element 0
    // as the main file.
    std::sort(found.begin(), found.end());
    return found;
}

// make receives a path where nothing exists yet and must leave there a file that the store can't
// use.
struct DamagedCase {
    const char* name;
    std::function<void(const fs::path& file)> make;
};

// The fixed seed gives the same bytes in every run, so a failure can be repeated. Each byte is the
// low eight bits of one generator step.
std::string garbage(size_t size, unsigned seed) {
    std::mt19937 random(seed);
    std::string bytes(size, '\0');
    for (auto& b : bytes) b = static_cast<char>(random() & 0xff);
    return bytes;
}

// Two of these are sound SQLite databases that merely lack the expected table layout. They must be
// set aside as well, so that another program's data is neither used nor overwritten.
const DamagedCase damagedCases[] = {
    {"garbage bytes", [](const fs::path& f) { writeBytes(f, garbage(8192, 7)); }},
    {"a text file", [](const fs::path& f) { writeBytes(f, "Coins=500\nthis is not a database\n"); }},
    {"another program's database",
     [](const fs::path& f) { rawExec(f, "CREATE TABLE scores (name TEXT, points INT); INSERT INTO scores VALUES ('a', 1);"); }},
    {"a prefs table of another program",
     [](const fs::path& f) { rawExec(f, "CREATE TABLE prefs (name TEXT, setting BLOB);"); }},
    {"a truncated store",
     [](const fs::path& f) {
         {
             // 2000 values of 100 characters spread over many pages, so halving the file cuts off
             // pages in use. The inner scope closes the store first, which brings the WAL content
             // into the main file before it is measured.
             auto store = PrefStore::open(f);
             for (int i = 0; i < 2000; ++i) store->setString("key" + std::to_string(i), std::string(100, 'v'));
         }
         fs::resize_file(f, fs::file_size(f) / 2);
     }},
    {"a store whose header is overwritten",
     [](const fs::path& f) {
         PrefStore::open(f)->setInt("Coins", 5);
         std::string bytes = readBytes(f);
         // A SQLite file begins with a header of 100 bytes. Exactly that many are replaced, so the
         // size and the pages behind the header stay as they were.
         bytes.replace(0, 100, garbage(100, 3));
         writeBytes(f, bytes);
     }},
};

TEST_F(PrefStoreTest, ADamagedFileIsMovedAsideAndAFreshStoreStarts) {
    for (auto& c : damagedCases) {
        SCOPED_TRACE(c.name);
        TempFolder caseFolder;
        const fs::path store = caseFolder.path() / "prefs.db";
        c.make(store);
        // Taken before the store opens the path, so the comparison below shows that the file was
        // moved with its bytes unchanged.
        const std::string original = readBytes(store);
        // A stray WAL must follow its file, not be replayed into the fresh store.
        const std::string strayWal = garbage(3000, 11);
        writeBytes(store.string() + "-wal", strayWal);

        ConsoleCapture capture;
        auto fresh = PrefStore::open(store);

        // The file and its companions (SQLite adds a -shm while looking at it), under one name.
        auto aside = filesStartingWith(caseFolder.path(), "prefs.db.corrupt-");
        // An ASSERT rather than an EXPECT, because the lines below index aside[0].
        ASSERT_FALSE(aside.empty());
        // The companions must carry the same new name, since SQLite finds a WAL by adding -wal to
        // the name of the database.
        for (auto& path : aside)
            EXPECT_TRUE(path == aside[0] || path == aside[0].string() + "-wal" || path == aside[0].string() + "-shm")
                << path;
        EXPECT_EQ(readBytes(aside[0]), original);
        EXPECT_EQ(readBytes(aside[0].string() + "-wal"), strayWal);

        ASSERT_EQ(capture.lines().size(), 1u);
        const std::string& line = capture.lines()[0];
        // Only the start and the end of the line are pinned; the reason in the parentheses differs
        // from case to case.
        EXPECT_TRUE(startsWith(line, "prefs: " + store.string() + " could not be read (")) << line;
        EXPECT_TRUE(endsWith(line, "; moved it aside to " + aside[0].string() + " and started a fresh store")) << line;

        ASSERT_TRUE(fresh->persistent());
        EXPECT_TRUE(fresh->entries().empty());
        fresh->setInt("Coins", 9);
        // Closing the fresh store before reopening it shows that the replacement file is itself
        // sound and persistent.
        fresh.reset();
        capture.clear();
        EXPECT_EQ(PrefStore::open(store)->getInt("Coins"), 9);
        EXPECT_TRUE(capture.lines().empty());
    }
}

TEST_F(PrefStoreTest, AFolderInPlaceOfTheFileIsMovedAsideWithItsContents) {
    // A folder can't be opened as a database, yet it may hold someone's files, so it has to be
    // renamed whole and never emptied.
    fs::create_directory(file());
    writeBytes(file() / "note.txt", "keep me");
    ConsoleCapture capture;
    auto store = PrefStore::open(file());
    auto aside = filesStartingWith(folder.path(), "prefs.db.corrupt-");
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(readBytes(aside[0] / "note.txt"), "keep me");
    EXPECT_EQ(capture.lines().size(), 1u);
    store->setInt("Coins", 1);
    EXPECT_EQ(store->getInt("Coins"), 1);
    EXPECT_TRUE(store->persistent());
}

TEST_F(PrefStoreTest, DamageTwiceInOneSecondKeepsBothFilesAside) {
    writeBytes(file(), "first bad file");
    // This open moves the first bad file aside, and the write goes to the fresh store, which
    // closes at the end of the statement.
    PrefStore::open(file())->setInt("x", 1);
    // Damaged again, usually within the same second, so both names start alike.
    fs::remove(file().string() + "-wal");
    // Both companions of the fresh store are cleared so that the second bad file stands alone.
    // fs::remove only returns false if a file is already gone.
    fs::remove(file().string() + "-shm");
    writeBytes(file(), "second bad file");
    PrefStore::open(file());

    std::vector<std::string> contents;
    // Companions are skipped so that only main files are counted. If the second move reused the
    // first name, one of the two texts would be missing.
    for (auto& path : filesStartingWith(folder.path(), "prefs.db.corrupt-"))
        if (!endsWith(path.string(), "-wal") && !endsWith(path.string(), "-shm")) contents.push_back(readBytes(path));
    std::sort(contents.begin(), contents.end());
    EXPECT_EQ(contents, (std::vector<std::string>{"first bad file", "second bad file"}));
}

TEST_F(PrefStoreTest, WhenNoFileCanBeCreatedTheStoreLivesInMemory) {
    writeBytes(folder.path() / "plain-file", "x");
    const fs::path readOnly = folder.path() / "read-only";
    fs::create_directory(readOnly);
    // Execute permission stays so that paths inside the folder can still be looked up; only
    // creating files is prevented.
    fs::permissions(readOnly, fs::perms::owner_read | fs::perms::owner_exec);
    // Root writes into read-only folders anyway; that case then shows nothing.
    const bool readOnlyHolds = !std::ofstream(readOnly / "probe").is_open();

    struct Case {
        const char* name;
        fs::path file;
    };
    // Opening a store does not create parent folders, so a missing one leads to the in-memory
    // store just like a plain file in its place.
    std::vector<Case> cases = {{"folder is a plain file", folder.path() / "plain-file" / "prefs.db"},
                               {"folder is missing", folder.path() / "missing" / "prefs.db"}};
    if (readOnlyHolds) cases.push_back({"folder is read-only", readOnly / "prefs.db"});

    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        ConsoleCapture capture;
        auto store = PrefStore::open(c.file);
        EXPECT_FALSE(store->persistent());
        ASSERT_EQ(capture.lines().size(), 1u);
        const std::string& line = capture.lines()[0];
        EXPECT_TRUE(startsWith(line, "prefs: " + c.file.string() + " cannot be created (")) << line;
        EXPECT_TRUE(endsWith(line, "; preferences are kept in memory for this run only")) << line;

        store->setInt("Coins", 4);
        store->setString("name", "x");
        EXPECT_EQ(store->getInt("Coins"), 4);
        EXPECT_EQ(store->entries(), (Entries{{"Coins", "4"}, {"name", "x"}}));
        // exists() reports a path beneath a plain file as not found instead of throwing, so the
        // check works for each case.
        EXPECT_FALSE(fs::exists(c.file));
    }
}

TEST_F(PrefStoreTest, AFileLockedByAnotherProgramIsLeftUntouched) {
    PrefStore::open(file())->setInt("Coins", 77);
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file().string().c_str(), &other), SQLITE_OK);
    // The locking mode takes hold when the file is next accessed, which BEGIN and the SELECT do at
    // once. From then on other connections can't even read.
    ASSERT_EQ(sqlite3_exec(other, "PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE; SELECT count(*) FROM prefs;",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);

    ConsoleCapture capture;
    auto store = PrefStore::open(file());
    // A lock says nothing about the content, so the store must fall back to memory and leave the
    // file where it is; moving it would pull it away from the program using it.
    EXPECT_FALSE(store->persistent());
    ASSERT_EQ(capture.lines().size(), 1u);
    EXPECT_TRUE(startsWith(capture.lines()[0], "prefs: " + file().string() + " cannot be used (")) << capture.lines()[0];
    EXPECT_TRUE(filesStartingWith(folder.path(), "prefs.db.corrupt-").empty());

    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    // In exclusive locking mode the lock outlasts the COMMIT, so it is the close that frees the
    // file for the open below.
    sqlite3_close(other);
    EXPECT_EQ(PrefStore::open(file())->getInt("Coins"), 77);
}

// Another program's connection holding the file: a writer in the middle of its transaction (the
// game's own connection can still read), or, while the game has not opened it, one that keeps
// the whole file to itself.
const char* const kWriterLock = "BEGIN IMMEDIATE; INSERT INTO prefs VALUES ('other', 1);";
const char* const kExclusiveLock = "PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE; SELECT count(*) FROM prefs;";

// Holds its lock from construction until release() or the end of the scope. A constructor can't
// use ASSERT, so tests check ok() first; without the lock their later expectations would mean
// nothing. The SQL names the prefs table, so a store must have created the file before.
class LockedStore {
public:
    LockedStore(const fs::path& file, const char* sql) {
        sqlite3_open(file.string().c_str(), &db_);
        ok_ = sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    ~LockedStore() { release(); }
    bool ok() const { return ok_; }
    void release() {
        // Makes a second call harmless: a test may release early, and the destructor then finds a
        // null handle.
        if (!db_) return;
        // Rolling back discards the other program's own insert or delete, so the file afterwards
        // holds only what the store wrote.
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(db_);
        db_ = nullptr;
    }

private:
    sqlite3* db_ = nullptr;
    bool ok_ = false;
};

// The kept changes are retried a few times a second; past that interval the next call tries.
void letTheRetryIntervalPass() { std::this_thread::sleep_for(std::chrono::milliseconds(300)); }

TEST_F(PrefStoreTest, WritesToALockedFileAreKeptAndSavedInOrderOnceItIsFree) {
    // The second lock also deletes Coins inside its transaction. The store must not see that
    // uncommitted change, and the rollback undoes it.
    for (const char* lock : {kWriterLock, "BEGIN EXCLUSIVE; DELETE FROM prefs WHERE key = 'Coins';"}) {
        SCOPED_TRACE(lock);
        TempFolder caseFolder;
        const fs::path file = caseFolder.path() / "prefs.db";
        auto store = PrefStore::open(file);
        store->setInt("Coins", 1);
        store->setInt("gone", 1);

        LockedStore other(file, lock);
        ASSERT_TRUE(other.ok());
        ConsoleCapture capture;
        store->setInt("Coins", 2);
        store->setString("name", "Driver");
        store->deleteKey("gone");
        // Reads through the kept changes: the file still says 1, but the pending 2 counts, so 2 +
        // 5 = 7 is written as the fourth change.
        store->setInt("Coins", store->getInt("Coins") + 5);
        // Nothing is dropped: the reads see every change, in order.
        EXPECT_EQ(store->keptChanges(), 4u);
        EXPECT_EQ(store->getInt("Coins"), 7);
        EXPECT_EQ(store->getString("name"), "Driver");
        EXPECT_FALSE(store->hasKey("gone"));
        EXPECT_EQ(store->entries(), (Entries{{"Coins", "7"}, {"name", "Driver"}}));
        ASSERT_EQ(capture.lines().size(), 1u);
        EXPECT_EQ(capture.lines()[0], "prefs: " + file.string() +
                                          " is locked by another program; keeping the changes in memory and saving "
                                          "them in order once it is free");
        // Without the wait saveKeptChanges might skip its attempt, and the unchanged count would
        // not show that a failed retry keeps the changes.
        letTheRetryIntervalPass();
        store->saveKeptChanges();
        EXPECT_EQ(store->keptChanges(), 4u);

        other.release();
        letTheRetryIntervalPass();
        store->saveKeptChanges();
        EXPECT_EQ(store->keptChanges(), 0u);
        // The second line is the one about saving, so the failed retry above printed nothing.
        ASSERT_EQ(capture.lines().size(), 2u);
        EXPECT_EQ(capture.lines()[1], "prefs: " + file.string() + " is free again; saved the 4 changes kept meanwhile");
        // The raw reads prove the order: replaying 2 and then 7 leaves 7, and the deletion of
        // "gone" arrived as well.
        EXPECT_EQ(rawQuery(file, "SELECT value FROM prefs WHERE key = 'Coins'"), "7");
        EXPECT_EQ(rawQuery(file, "SELECT value FROM prefs WHERE key = 'name'"), "Driver");
        EXPECT_EQ(rawQuery(file, "SELECT count(*) FROM prefs WHERE key = 'gone'"), "0");

        // Back to one committed transaction per write.
        store->setInt("after", 1);
        EXPECT_EQ(rawQuery(file, "SELECT value FROM prefs WHERE key = 'after'"), "1");
    }
}

TEST_F(PrefStoreTest, KeptChangesAreSavedAtCloseOrNamedWhenTheyCannotBe) {
    auto store = PrefStore::open(file());
    {
        // The lock ends with this inner scope while the change is still only in memory, and no
        // store call follows before the reset, so the close itself has to save it.
        LockedStore other(file(), kWriterLock);
        ASSERT_TRUE(other.ok());
        store->setInt("Coins", 40);
    }
    store.reset(); // the lock went before the store closed
    EXPECT_EQ(rawQuery(file(), "SELECT value FROM prefs WHERE key = 'Coins'"), "40");

    store = PrefStore::open(file());
    // Declared in the test's own scope, so the lock is still held when the store is reset below.
    LockedStore other(file(), kWriterLock);
    ASSERT_TRUE(other.ok());
    store->setInt("Coins", 50);
    store->setString("name", "x");
    // Started after the two writes, so that their line about the locked file is not among those
    // compared.
    ConsoleCapture capture;
    store.reset();
    EXPECT_EQ(capture.lines(), std::vector<std::string>{"prefs: " + file().string() +
                                                        " stayed locked by another program; 2 changes of this run "
                                                        "could not be saved (\"Coins\", \"name\")"});
}

TEST_F(PrefStoreTest, ReadingEntriesForTheDumpSaysWhyWhenTheFileCannotBeRead) {
    {
        auto store = PrefStore::open(file());
        store->setInt("Coins", 5);
        store->setString("name", "a");
    }
    std::string error;
    auto entries = PrefStore::readEntries(file(), error);
    ASSERT_TRUE(entries) << error;
    EXPECT_EQ(*entries, (Entries{{"Coins", "5"}, {"name", "a"}}));

    {
        // The lock that shuts out readers is needed here. Under kWriterLock another connection
        // could still read the file and readEntries would succeed.
        LockedStore other(file(), kExclusiveLock);
        ASSERT_TRUE(other.ok());
        EXPECT_FALSE(PrefStore::readEntries(file(), error));
        EXPECT_EQ(error, "database is locked");
    }
    writeBytes(folder.path() / "other.db", "Coins=500\nthis is not a database\n");
    // Unlike open, readEntries reports failure through its result and the error text, and leaves
    // the file alone.
    EXPECT_FALSE(PrefStore::readEntries(folder.path() / "other.db", error));
    EXPECT_EQ(error, "file is not a database");
    // Read only: the damaged file is neither moved aside nor changed.
    EXPECT_EQ(readBytes(folder.path() / "other.db"), "Coins=500\nthis is not a database\n");
    EXPECT_TRUE(filesStartingWith(folder.path(), "other.db.corrupt-").empty());
}

} // namespace
} // namespace engine
