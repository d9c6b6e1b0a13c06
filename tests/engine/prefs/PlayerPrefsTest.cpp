/*
 * Checks that the static PlayerPrefs calls go to whichever store is bound at the moment, and that
 * nested scopes bind and unbind in stack order.
 */
#include "engine/prefs/PlayerPrefs.h"

#include "engine/prefs/MemoryPrefStore.h"
#include "engine/prefs/ScopedPrefStore.h"

#include <gtest/gtest.h>

namespace {

TEST(PlayerPrefs, CallsReachTheBoundStoreAndScopesRestoreThePrevious) {
    ScopedPrefStore outer;
    PlayerPrefs::SetInt("LEVEL", 2);
    {
        ScopedPrefStore inner;
        EXPECT_FALSE(PlayerPrefs::HasKey("LEVEL")) << "a fresh scope starts empty";
        PlayerPrefs::SetString("Mode", "challange");
        EXPECT_EQ(inner.Store().GetString("Mode"), "challange");
        // Compares addresses, so an equal copy of the store would not pass.
        EXPECT_EQ(&PlayerPrefs::Store(), &inner.Store());
    }
    EXPECT_EQ(&PlayerPrefs::Store(), &outer.Store());
    EXPECT_EQ(PlayerPrefs::GetInt("LEVEL"), 2);
    EXPECT_FALSE(PlayerPrefs::HasKey("Mode"));
}

TEST(PlayerPrefs, BindsAMemoryStoreWhenNothingIsBound) {
    ScopedPrefStore guard;  // puts the suite's binding back afterwards
    // Unbinds the guard's store; the next call then has to supply one itself.
    PlayerPrefs::Use(nullptr);
    PlayerPrefs::SetFloat("sounds", 0.5f);
    EXPECT_EQ(PlayerPrefs::GetFloat("sounds"), 0.5f);
    EXPECT_NE(dynamic_cast<MemoryPrefStore*>(&PlayerPrefs::Store()), nullptr);
}

}  // namespace
