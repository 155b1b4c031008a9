/*
 * Checks how the data folder is chosen from the environment, how it is created, and how a store is
 * dumped as text. The environment cases run inside EnvOverride scopes, so the process gets its own
 * variables back after each one. The folder cases work in a temporary folder, and the dump case
 * uses an in-memory store and a string stream.
 */
#include "engine/prefs/data_folder.h"

#include "engine/prefs/pref_store.h"
#include "tests/engine/prefs/temp_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <sstream>

namespace engine {
namespace {

namespace fs = std::filesystem;

// Sets or clears an environment variable for one scope.
class EnvOverride {
public:
    EnvOverride(const char* name, std::optional<std::string> value) : name_(name) {
        // The old value is copied into a string at once, because the pointer from getenv may go
        // stale when setenv or unsetenv changes the variable.
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) setenv(name, value->c_str(), 1);
        else unsetenv(name);
    }
    ~EnvOverride() {
        if (old_) setenv(name_, old_->c_str(), 1);
        else unsetenv(name_);
    }
    EnvOverride(const EnvOverride&) = delete;
    EnvOverride& operator=(const EnvOverride&) = delete;

private:
    const char* name_;
    std::optional<std::string> old_;
};

TEST(DataFolderTest, DefaultFollowsXdgThenHomeThenTheWorkingFolder) {
    struct Case {
        std::optional<std::string> xdg, home;
        fs::path expected;
    };
    // An unset, empty or relative XDG_DATA_HOME counts as absent, so "relative/xdg" with a home of
    // /home/ann gives /home/ann/.local/share/coachline.
    const Case cases[] = {
        {"/data/xdg", "/home/ann", "/data/xdg/coachline"},
        {std::nullopt, "/home/ann", "/home/ann/.local/share/coachline"},
        {"", "/home/ann", "/home/ann/.local/share/coachline"},
        {"relative/xdg", "/home/ann", "/home/ann/.local/share/coachline"},
        {std::nullopt, std::nullopt, "./coachline-data"},
        {"", "", "./coachline-data"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.expected.string());
        EnvOverride xdg("XDG_DATA_HOME", c.xdg);
        EnvOverride home("HOME", c.home);
        EXPECT_EQ(defaultDataFolder(), c.expected);
    }
}

TEST(DataFolderTest, EnsureCreatesTheFolderOrSaysWhyItCannot) {
    test::TempFolder folder;
    const fs::path nested = folder.path() / "a" / "b" / "coachline";
    EXPECT_EQ(ensureDataFolder(nested), std::nullopt);
    EXPECT_TRUE(fs::is_directory(nested));
    EXPECT_EQ(ensureDataFolder(nested), std::nullopt) << "an existing folder is fine";

    const fs::path file = folder.path() / "plain-file";
    test::writeBytes(file, "x");
    // One path is an existing plain file and the other lies beneath it; neither can become a
    // folder, and the message must name the path asked for.
    for (const fs::path& bad : {file, file / "coachline"}) {
        SCOPED_TRACE(bad.string());
        auto error = ensureDataFolder(bad);
        ASSERT_TRUE(error.has_value());
        EXPECT_NE(error->find(bad.string()), std::string::npos) << *error;
    }
    EXPECT_EQ(test::readBytes(file), "x");
}

TEST(DataFolderTest, DumpWritesOneSortedLinePerEntry) {
    auto store = PrefStore::inMemory();
    store->setInt("unlocklevel11", 1);
    store->setInt("Coins", -20);
    store->setString("TIMED_UNLOCK_0", "638412345678901234");
    store->setString("note", "two\nlines \\ here");
    store->setString("a=b", "c=d");
    std::ostringstream out;
    dumpPrefs(*store, out);
    // Only the key's own equals sign is escaped, so the first unescaped one ends the key: a=b with
    // c=d becomes a\=b=c=d.
    EXPECT_EQ(out.str(),
              "Coins=-20\n"
              "TIMED_UNLOCK_0=638412345678901234\n"
              "a\\=b=c=d\n"
              "note=two\\nlines \\\\ here\n"
              "unlocklevel11=1\n");
}

} // namespace
} // namespace engine
