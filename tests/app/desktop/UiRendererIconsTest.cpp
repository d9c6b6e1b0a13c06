// Images drawn by their sprite's name: our vector icons, and the plain panel for any other name.

#include <gtest/gtest.h>
#include <imgui.h>

#include <memory>
#include <string>

#include "app/desktop/DesktopSession.h"
#include "engine/core/GameObject.h"
#include "engine/prefs/ScopedPrefStore.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "tests/app/desktop/SharedSession.h"

namespace {

// Puts one centred image of 120 by 120 on a canvas and judges what is drawn by counting vertices,
// so no pixels have to be compared. The world is new for each test, while the session is shared by
// them.
class UiRendererIconsTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        session = SharedSession(error);
        if (!session) GTEST_SKIP() << "no offscreen GL: " << error;
        session->Attach(w);
        GameObject* canvas = w.CreateGameObject("Canvas");
        canvas->AddComponent<Canvas>();
        GameObject* go = w.CreateGameObject("Picture", canvas);
        go->AddComponentWith<RectTransform>([](RectTransform& r) {
            r.anchorMin = r.anchorMax = r.pivot = {0.5f, 0.5f};
            r.sizeDelta = {120, 120};
        });
        image = go->AddComponent<Image>();
    }
    void TearDown() override {
        // The shared session outlives this test's world, so it is detached here, before the
        // fixture's members are destroyed. After a skipped set-up the pointer is null.
        if (session) session->Detach();
    }
    /// The vertices the screens drew in one frame with the image as it is set.
    int VerticesDrawn() {
        EXPECT_TRUE(session->Frame());
        // The count is read before the frame is presented and before another frame can replace the
        // draw data.
        const ImDrawData* data = ImGui::GetDrawData();
        int n = data ? data->TotalVtxCount : 0;
        session->Present();
        return n;
    }
    void Name(const std::string& sprite) {
        // An empty name takes the sprite away altogether, which is a different case from a sprite
        // whose name is unknown.
        image->sprite = sprite.empty() ? nullptr : std::make_shared<Sprite>(Sprite{sprite, "", {}});
    }

    ScopedPrefStore prefs;
    World w;
    DesktopSession* session = nullptr;
    Image* image = nullptr;
};

TEST_F(UiRendererIconsTest, AnIconNameDrawsTheIconAndAnyOtherNameThePlainImage) {
    Name("");
    const int plain = VerticesDrawn();
    // Without this, the comparison below could pass with both counts at zero.
    ASSERT_GT(plain, 0);
    Name("no-such-icon");
    EXPECT_EQ(VerticesDrawn(), plain) << "an unknown name draws the plain panel, not nothing";
    Name("icon-star");
    const int star = VerticesDrawn();
    EXPECT_GT(star, plain);
    Name("icon-horn");
    EXPECT_NE(VerticesDrawn(), star);
}

TEST_F(UiRendererIconsTest, AFilledRingDrawsItsTrackAtNothingAndMoreAsItFills) {
    image->type = ImageType::Filled;
    image->fillMethod = FillMethod::Radial360;
    Name("ui-ring");
    image->SetFillAmount(0);
    // Taken at fill 0, this count is the baseline that the half-filled ring must exceed.
    const int track = VerticesDrawn();
    EXPECT_GT(track, 0) << "an empty ring still shows where it will fill";
    image->SetFillAmount(0.5f);
    EXPECT_GT(VerticesDrawn(), track);
    // A plain radial fill draws nothing at nothing.
    Name("");
    image->SetFillAmount(0);
    // Zero for the whole frame also shows that nothing but this image adds to the counts.
    EXPECT_EQ(VerticesDrawn(), 0);
    image->SetFillAmount(0.3f);
    EXPECT_GT(VerticesDrawn(), 0);
}

}  // namespace
