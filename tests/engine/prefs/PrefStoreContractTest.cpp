// The behaviour every store must share, run against each implementation.

#include "engine/prefs/MemoryPrefStore.h"
#include "engine/prefs/SqlitePrefStore.h"

#include "tests/engine/files/TempFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

namespace {

// Supplies a store that lives only in memory; each test has its own fixture object and so starts
// empty.
struct MemoryFactory {
    std::unique_ptr<PrefStore> Open() { return std::make_unique<MemoryPrefStore>(); }
};

// Owns the folder as well as opening the store, because the database file needs a place for as
// long as the store is open.
struct SqliteFactory {
    TempFolder folder;
    std::unique_ptr<PrefStore> Open() { return std::make_unique<SqlitePrefStore>(folder / SqlitePrefStore::FileName); }
};

template <typename Factory>
class PrefStoreContract : public ::testing::Test {
protected:
    // Must be declared before `store`: members are initialised in this order, and destroyed in
    // reverse, so the store closes before the factory's folder goes.
    Factory factory;
    std::unique_ptr<PrefStore> store = factory.Open();
};

using Stores = ::testing::Types<MemoryFactory, SqliteFactory>;
// Every TYPED_TEST below runs once for each listed factory; a new store type joins the contract by
// being added to that list.
TYPED_TEST_SUITE(PrefStoreContract, Stores);

TYPED_TEST(PrefStoreContract, RoundTripsEachType) {
    // `this->` is needed because the base class depends on the template parameter.
    PrefStore& s = *this->store;
    s.SetInt("i", -42);
    s.SetInt("max", std::numeric_limits<std::int32_t>::max());
    s.SetFloat("f", 0.1f);
    s.SetString("s", "challange");
    s.SetString("empty", "");
    EXPECT_EQ(s.GetInt("i"), -42);
    EXPECT_EQ(s.GetInt("max"), std::numeric_limits<std::int32_t>::max());
    // 0.1f has no exact binary form, so exact equality means the same float comes back.
    EXPECT_EQ(s.GetFloat("f"), 0.1f);
    EXPECT_EQ(s.GetString("s"), "challange");
    // The default "x" tells a stored empty string from an absent key.
    EXPECT_EQ(s.GetString("empty", "x"), "");
    EXPECT_TRUE(s.HasKey("empty"));
}

TYPED_TEST(PrefStoreContract, AbsentKeyReadsTheDefault) {
    PrefStore& s = *this->store;
    EXPECT_EQ(s.GetInt("nope"), 0);
    EXPECT_EQ(s.GetInt("nope", 7), 7);
    EXPECT_EQ(s.GetFloat("nope"), 0.0f);
    EXPECT_EQ(s.GetFloat("nope", 1.0f), 1.0f);
    EXPECT_EQ(s.GetString("nope"), "");
    EXPECT_EQ(s.GetString("nope", "free"), "free");
    EXPECT_FALSE(s.HasKey("nope"));
}

// Values are never converted: the int 5 does not read as 5.0f, nor the text "12" as a number.
TYPED_TEST(PrefStoreContract, ReadingWithAnotherTypeGivesTheReadersDefault) {
    PrefStore& s = *this->store;
    s.SetInt("k", 5);
    EXPECT_EQ(s.GetFloat("k", 2.5f), 2.5f);
    EXPECT_EQ(s.GetString("k", "d"), "d");
    s.SetString("t", "12");
    EXPECT_EQ(s.GetInt("t", 3), 3);
    EXPECT_EQ(s.GetInt("k"), 5);  // the mismatched reads did not disturb it
}

TYPED_TEST(PrefStoreContract, WritingAnotherTypeReplacesTheValue) {
    PrefStore& s = *this->store;
    s.SetInt("k", 5);
    s.SetString("k", "five");
    EXPECT_EQ(s.GetString("k"), "five");
    EXPECT_EQ(s.GetInt("k", -1), -1);
    s.SetFloat("k", 5.5f);
    EXPECT_EQ(s.GetFloat("k"), 5.5f);
    EXPECT_EQ(s.GetString("k", "gone"), "gone");
}

TYPED_TEST(PrefStoreContract, DeleteKeyAndDeleteAll) {
    PrefStore& s = *this->store;
    s.SetInt("a", 1);
    s.SetFloat("b", 2.0f);
    s.SetString("c", "3");
    s.DeleteKey("a");
    // Deleting an absent key is allowed and leaves the others alone.
    s.DeleteKey("never-there");
    EXPECT_FALSE(s.HasKey("a"));
    EXPECT_TRUE(s.HasKey("b"));
    s.DeleteAll();
    EXPECT_FALSE(s.HasKey("b"));
    EXPECT_FALSE(s.HasKey("c"));
    EXPECT_EQ(s.GetFloat("b", 9.0f), 9.0f);
    s.SetInt("a", 4);  // usable after clearing
    EXPECT_EQ(s.GetInt("a"), 4);
}

}  // namespace
