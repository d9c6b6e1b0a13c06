/*
 * Drives a Toast through two queued messages, letting world time run so that the first gives way
 * to the second and both end up in the history.
 */
#include <gtest/gtest.h>

#include "engine/core/Core.h"
#include "sdk/ads/Toast.h"

TEST(ToastTest, MessagesQueueShowOneAfterAnotherAndAreLogged) {
    World world;
    Toast& toast = world.Service<Toast>();
    LogCapture log;
    EXPECT_EQ(toast.Current(), nullptr);
    toast.Show("No Video Available, Try Again Later");
    toast.Show("Second", ToastLength::Long);
    EXPECT_TRUE(log.Contains("Toast: No Video Available, Try Again Later"));
    ASSERT_NE(toast.Current(), nullptr);
    EXPECT_EQ(toast.Current()->text, "No Video Available, Try Again Later");
    // The message on screen still counts as pending, which makes two here.
    EXPECT_EQ(toast.Pending().size(), 2u);

    world.RunFor(2.05);
    ASSERT_NE(toast.Current(), nullptr);
    EXPECT_EQ(toast.Current()->text, "Second");
    world.RunFor(3.5);
    EXPECT_EQ(toast.Current(), nullptr);
    EXPECT_TRUE(toast.Pending().empty());
    EXPECT_EQ(toast.History().size(), 2u);
}
