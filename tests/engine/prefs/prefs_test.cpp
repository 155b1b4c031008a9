#include "engine/prefs/prefs.h"

#include "engine/core/runtime.h"
#include "engine/prefs/pref_store.h"
#include "tests/engine/prefs/temp_folder.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(Prefs, AFreshRunWorksWithoutSetupOnAStoreInMemory) {
    Runtime rt;
    Prefs::setInt("Coins", 30);
    Prefs::setString("name", "bus");
    EXPECT_EQ(Prefs::getInt("Coins"), 30);
    EXPECT_EQ(Prefs::getString("name"), "bus");
    EXPECT_TRUE(Prefs::hasKey("Coins"));
    EXPECT_FALSE(Prefs::current().persistent());
    Prefs::deleteKey("Coins");
    EXPECT_FALSE(Prefs::hasKey("Coins"));
    EXPECT_EQ(Prefs::getInt("Coins", 8), 8);
    EXPECT_EQ(Prefs::getString("missing", "none"), "none");

    // the next run starts as a fresh install: nothing of the last one is left
    Runtime next;
    EXPECT_FALSE(Prefs::hasKey("name"));
}

// Every key the game has never written reads 0: a fresh install has no coins, no open level
// beyond the seeded ones and no flags.
TEST(Prefs, AMissingKeyReadsZero) {
    test::TempFolder folder;
    {
        Runtime rt;
        EXPECT_EQ(Prefs::getInt("Coins"), 0);
        Prefs::use(rt, PrefStore::open(folder.path() / "prefs.db"));
        ASSERT_TRUE(Prefs::current().persistent());
        for (const char* key : {"Coins", "unlocklevel101", "unlockCharcter6", "Mode1", "privacyonce", ""})
            EXPECT_EQ(Prefs::getInt(key), 0) << '"' << key << '"';
        Prefs::setString("TIMED_UNLOCK_", "638400000000000000");
        Prefs::setInt("unlocklevel12", 1);
        Prefs::deleteKey("unlocklevel12");
        EXPECT_EQ(Prefs::getInt("TIMED_UNLOCK_"), 0) << "a string under the key is no integer";
        EXPECT_EQ(Prefs::getInt("unlocklevel12"), 0) << "a deleted key is missing again";
    }
    Runtime reopened;
    Prefs::use(reopened, PrefStore::open(folder.path() / "prefs.db"));
    EXPECT_EQ(Prefs::getInt("unlocklevel12"), 0);
    EXPECT_EQ(Prefs::getInt("Coins"), 0);
}

TEST(Prefs, TheStoreHandedToARunAnswersItsCallsAndIsClosedWithIt) {
    test::TempFolder folder;
    const auto file = folder.path() / "prefs.db";
    {
        Runtime rt;
        Prefs::setInt("where", 1);
        auto store = PrefStore::open(file);
        PrefStore* kept = store.get();
        Prefs::use(rt, std::move(store));
        EXPECT_EQ(&Prefs::current(), kept);
        EXPECT_EQ(&Prefs::of(rt), kept);
        EXPECT_FALSE(Prefs::hasKey("where")) << "the store in memory before it is not the file";

        Prefs::setInt("where", 2);
        Prefs::setString("text", "in use");
        EXPECT_EQ(kept->getInt("where"), 2);
        kept->setInt("direct", 5);
        EXPECT_EQ(Prefs::getInt("direct"), 5);

        // a second run made meanwhile has its own store; the first keeps its file
        {
            Runtime other;
            EXPECT_FALSE(Prefs::hasKey("where"));
        }
        EXPECT_EQ(&Prefs::current(), kept);
    }
    auto again = PrefStore::open(file);
    EXPECT_EQ(again->getInt("where"), 2);
    EXPECT_EQ(again->getString("text"), "in use");
}

} // namespace
} // namespace engine
