/*
 * Adscaller_Qn requests an interstitial each time it becomes enabled, through its object or on its
 * own. When it depends on the remote switch, AdsManager::ShowDoubleAd has to be true as well. The
 * test takes it through a blocked enable, an allowed one and one that ignores the switch.
 */
#include <gtest/gtest.h>

#include "game/ads/Adscaller_Qn.h"
#include "tests/game/ads/AdsFixture.h"

namespace {

// ShowDoubleAd is static and outlives the world, so it is reset on both sides of the test.
class Adscaller_QnTest : public AdsFixture {
protected:
    Adscaller_QnTest() { AdsManager::ShowDoubleAd = false; }
    ~Adscaller_QnTest() override { AdsManager::ShowDoubleAd = false; }
};

}  // namespace

TEST_F(Adscaller_QnTest, EachEnableAsksForAnInterstitialUnlessRemoteDependentWithoutTheSwitch) {
    StartAds();
    GameObject* obj = world.CreateGameObject("Placement");
    obj->SetActive(false);
    // The object is inactive while the component is added, so the flag is in place before its
    // first enable.
    Adscaller_Qn* placement = obj->AddComponentWith<Adscaller_Qn>([](Adscaller_Qn& a) { a.isRemoteDependant = true; });

    obj->SetActive(true);
    world.RunFor(1);
    EXPECT_FALSE(ads.overlay().showing()) << "\"ShowDoubleAd\" not fetched as true";

    AdsManager::ShowDoubleAd = true;
    placement->SetEnabled(false);
    placement->SetEnabled(true);  // enabled on its own, as the level screen does
    world.RunFor(0.6);            // after the short overlay before an interstitial
    ASSERT_TRUE(ads.overlay().showing());
    EXPECT_EQ(ads.overlay().info().kind, AdUnitKind::Interstitial);
    RunUntilClosed();

    AdsManager::ShowDoubleAd = false;
    placement->isRemoteDependant = false;
    world.RunFor(0.5);  // the next interstitial loads
    obj->SetActive(false);
    obj->SetActive(true);
    world.RunFor(0.6);
    EXPECT_TRUE(ads.overlay().showing());
}
