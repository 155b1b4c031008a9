#include "engine/prefs/prefs.h"

#include "engine/prefs/pref_store.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

class PrefsTest : public ::testing::Test {
protected:
    void TearDown() override { Prefs::use(nullptr); }
};

TEST_F(PrefsTest, WorksWithoutSetupOnAStoreInMemory) {
    Prefs::setInt("PrefsTest.Coins", 30);
    Prefs::setString("PrefsTest.name", "bus");
    EXPECT_EQ(Prefs::getInt("PrefsTest.Coins"), 30);
    EXPECT_EQ(Prefs::getString("PrefsTest.name"), "bus");
    EXPECT_TRUE(Prefs::hasKey("PrefsTest.Coins"));
    EXPECT_FALSE(Prefs::current().persistent());
    Prefs::deleteKey("PrefsTest.Coins");
    EXPECT_FALSE(Prefs::hasKey("PrefsTest.Coins"));
    EXPECT_EQ(Prefs::getInt("PrefsTest.Coins", 8), 8);
    EXPECT_EQ(Prefs::getString("PrefsTest.missing", "none"), "none");
}

TEST_F(PrefsTest, ForwardsToTheStoreInUseUntilReset) {
    Prefs::setInt("PrefsTest.where", 1);
    auto store = PrefStore::inMemory();
    Prefs::use(store.get());
    EXPECT_EQ(&Prefs::current(), store.get());
    EXPECT_FALSE(Prefs::hasKey("PrefsTest.where"));

    Prefs::setInt("PrefsTest.where", 2);
    Prefs::setString("PrefsTest.text", "in use");
    EXPECT_EQ(store->getInt("PrefsTest.where"), 2);
    EXPECT_EQ(store->getString("PrefsTest.text"), "in use");
    store->setInt("PrefsTest.direct", 5);
    EXPECT_EQ(Prefs::getInt("PrefsTest.direct"), 5);
    Prefs::deleteKey("PrefsTest.direct");
    EXPECT_FALSE(store->hasKey("PrefsTest.direct"));

    Prefs::use(nullptr);
    EXPECT_EQ(Prefs::getInt("PrefsTest.where"), 1);
    EXPECT_FALSE(Prefs::hasKey("PrefsTest.text"));
}

} // namespace
} // namespace engine
