#include <gtest/gtest.h>

#include "engine/core/Core.h"
#include "engine/scene/SceneManager.h"
#include "game/analytics/AdjustCustomEvent.h"
#include "game/analytics/firebasecall.h"
#include "game/menus/SoundManager.h"
#include "scenes/SceneCatalog.h"

TEST(SceneCatalogTest, ScenesAreInBuildOrderAndTheSplashServicesLiveOn) {
    World w;
    SceneManager& scenes = w.Service<SceneManager>();
    RegisterScenes(scenes);
    EXPECT_EQ(scenes.BuildIndexOf("splash"), 0);
    EXPECT_EQ(scenes.BuildIndexOf("MenuScene"), 1);
    EXPECT_EQ(scenes.BuildIndexOf("GamePlayOffroad"), 2);

    scenes.LoadScene("splash");
    w.Step();
    ASSERT_NE(firebasecall::Instance.get(), nullptr);
    ASSERT_NE(AdjustCustomEvent::Instance.get(), nullptr);
    scenes.LoadScene("MenuScene");
    w.Step();
    EXPECT_EQ(scenes.activeScene(), "MenuScene");
    EXPECT_NE(firebasecall::Instance.get(), nullptr);
    EXPECT_NE(AdjustCustomEvent::Instance.get(), nullptr);
    EXPECT_NE(SoundManager::Instance.get(), nullptr);
}
