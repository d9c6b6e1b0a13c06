/*
 * Checks how unset references are found and reported. Components list their missing fields in
 * Validate, CheckWiring turns these into lines with scene, object path, type and field, and
 * ReportWiring also logs them in the current report style. That style is shared by the whole
 * program, so a test that changes it must put it back.
 */
#include <gtest/gtest.h>

#include "engine/core/Core.h"
#include "engine/core/WiringCheck.h"

namespace {

// The test program reports every unset reference as a warning, as a debug build does, whatever
// the build type: a scene test that builds a scene then sees its warnings.
const bool kWarnInTests = (SetWiringReportStyle(WiringReport::Warn), true);

class Hooked : public Component {
public:
    Ref<GameObject> target;
    Ref<GameObject> other;
    void Validate(std::vector<std::string>& missing) const override {
        Require(missing, "target", target);
        Require(missing, "other", other);
    }
};

class Listed : public Component {
public:
    std::vector<GameObject*> items;
    // Adds a single entry for the list, whether it is empty or holds a null.
    void Validate(std::vector<std::string>& missing) const override { RequireEach(missing, "items", items); }
};

/// Restores the report style a test changed.
struct StyleScope {
    // Saved on construction, so the scope must be created before the first SetWiringReportStyle of
    // a test.
    WiringReport saved = WiringReportStyle();
    ~StyleScope() { SetWiringReportStyle(saved); }
};

}  // namespace

TEST(WiringCheckTest, NamesSceneObjectPathTypeAndFieldOfEveryUnsetReferenceInactiveObjectsIncluded) {
    ASSERT_TRUE(kWarnInTests);
    World w;
    GameObject* canvas = w.CreateGameObject("Canvas");
    GameObject* menu = w.CreateGameObject("PauseMenu", canvas);
    // Switched off to show that inactive objects are checked too, and reported by their full path.
    menu->SetActive(false);
    Hooked* hooked = menu->AddComponent<Hooked>();
    hooked->other = canvas;
    GameObject* list = w.CreateGameObject("List");
    Listed* listed = list->AddComponent<Listed>();
    // One null among set items is enough for the list to be reported.
    listed->items = {canvas, nullptr};
    w.CreateGameObject("Plain")->AddComponent<Hooked>()->target = canvas;

    const std::vector<std::string> lines = CheckWiring(w, "GamePlayOffroad");
    EXPECT_EQ(lines, (std::vector<std::string>{"GamePlayOffroad: Canvas/PauseMenu: Hooked.target is unset",
                                               "GamePlayOffroad: List: Listed.items is unset",
                                               "GamePlayOffroad: Plain: Hooked.other is unset"}));

    // Set and non-empty lists pass; an empty list does not.
    hooked->target = canvas;
    listed->items = {canvas};
    // A reference to an inactive object counts as set.
    w.Find("Plain")->GetComponent<Hooked>()->other = menu;
    EXPECT_TRUE(CheckWiring(w, "x").empty());
    listed->items.clear();
    EXPECT_EQ(CheckWiring(w, "x").size(), 1u);
}

TEST(WiringCheckTest, WarnLogsEveryLineAndQuietNamesEachFieldOnceAsInfo) {
    StyleScope scope;
    World w;
    w.CreateGameObject("A")->AddComponent<Hooked>()->other = w.CreateGameObject("B");
    w.CreateGameObject("C")->AddComponent<Hooked>()->other = w.CreateGameObject("D");

    SetWiringReportStyle(WiringReport::Warn);
    {
        // The inner block ends this capture before the quiet part starts its own.
        LogCapture log;
        EXPECT_EQ(ReportWiring(w, "splash").size(), 2u);
        EXPECT_TRUE(log.Contains(LogLevel::Warning, "splash: A: Hooked.target is unset"));
        EXPECT_TRUE(log.Contains(LogLevel::Warning, "splash: C: Hooked.target is unset"));
    }
    SetWiringReportStyle(WiringReport::Quiet);
    LogCapture log;
    EXPECT_EQ(ReportWiring(w, "splash").size(), 2u);  // the game still learns of both
    ReportWiring(w, "MenuScene");
    // Two reports with two findings each give one line, because quiet style logs by type and field
    // and leaves out scene and object. The earlier warnings for the same field do not hold it
    // back.
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].level, LogLevel::Info);
    EXPECT_EQ(log.Lines()[0].text, "wiring: Hooked.target is unset");
}
