// The scene references each result-screen component cannot do its job without:
// an unwired one names them all, and only them.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Core.h"
#include "engine/prefs/ScopedPrefStore.h"
#include "engine/ui/Text.h"
#include "game/level_play/outcome/FailContinueTimer.h"
#include "game/level_play/outcome/LevelCompleteScript.h"
#include "game/level_play/outcome/MoneyCounterAdd.h"
#include "game/level_play/outcome/MoneyCounterFail.h"
#include "game/level_play/outcome/ReviweFail.h"
#include "game/level_play/outcome/StarActive.h"
#include "game/level_play/outcome/UIManagerObject.h"

namespace {

// Builds a T with no reference set and returns the names its Validate adds to the list. The prefs
// store is declared before the world, so it is still there while the world is torn down.
template <class T>
std::vector<std::string> MissingOfABare() {
    ScopedPrefStore prefs;
    World w;
    GameObject* go = w.CreateGameObject("Unwired");
    go->SetActive(false);  // wiring is checked on the built scene, before anything runs
    std::vector<std::string> missing;
    go->AddComponent<T>()->Validate(missing);
    return missing;
}

TEST(RequiredReferencesTest, AnUnwiredComponentNamesWhatTheGameplaySceneMustSet) {
    using Names = std::vector<std::string>;
    // The vectors are compared element by element, so the names must come in the order Validate
    // adds them; a new required reference needs its place in the list here too.
    EXPECT_EQ(MissingOfABare<UIManagerObject>(),
              (Names{"pauseMenu", "levelCompleteMenu", "timeUpDialog", "levelFailMenu", "ObjectivePanel",
                     "objectiveText", "freeRevivePanel", "ReviewPanel", "Loading", "DialogShow", "dialogText",
                     "landslidingImage", "resetBtn", "levelFailText", "LevelCompleteConfiti", "cameraShutter",
                     "AllControlsbuttons", "CutSceneObject", "speedoMeter", "MapCanvas", "arrow", "stering", "tild"}));
    EXPECT_EQ(MissingOfABare<FailContinueTimer>(),
              (Names{"FillerBar", "CounterText", "Missedtext", "Button_", "buttons"}));
    EXPECT_EQ(MissingOfABare<ReviweFail>(), (Names{"fillngBar", "textLose", "buttonVieo", "FailPanel"}));
    EXPECT_EQ(MissingOfABare<LevelCompleteScript>(),
              (Names{"timetocompleteLevel", "nextbutton", "restartButton", "LOADING"}));
    EXPECT_EQ(MissingOfABare<MoneyCounterAdd>(),
              (Names{"rewradMoneyText", "AllButton", "startsObj", "DoubleRewardBtn"}));
    EXPECT_EQ(MissingOfABare<MoneyCounterFail>(), (Names{"rewradMoneyText", "AllButton"}));
    EXPECT_EQ(MissingOfABare<StarActive>(), (Names{"Star"}));
}

// The fail screen's counter needs three texts: coins, balance and time. A list that is too short,
// or long enough but with an unset entry, is reported once under the list's name, not once per
// text.
TEST(RequiredReferencesTest, ACoinCounterNeedsATextForEveryFigure) {
    ScopedPrefStore prefs;
    World w;
    GameObject* screen = w.CreateGameObject("levelFailMenu");
    screen->SetActive(false);
    MoneyCounterFail* counter = screen->AddComponent<MoneyCounterFail>();
    // AllButton is wired from the start, so the only name left to be missing is the text list's.
    counter->AllButton = w.CreateGameObject("AllButton", screen);
    auto text = [&](const char* name) { return Ref<Text>(w.CreateGameObject(name, screen)->AddComponent<Text>()); };
    counter->rewradMoneyText = {text("CoinsText"), text("BalanceText")};
    std::vector<std::string> missing;
    counter->Validate(missing);
    EXPECT_EQ(missing, std::vector<std::string>{"rewradMoneyText"}) << "the time played has no text";
    counter->rewradMoneyText.push_back(Ref<Text>());
    // Validate appends to the list it is given, so the list is emptied before each new check.
    missing.clear();
    counter->Validate(missing);
    EXPECT_EQ(missing, std::vector<std::string>{"rewradMoneyText"}) << "an unset text";
    // Filling the third slot in place gives three set texts, and the complaint goes away.
    counter->rewradMoneyText.back() = text("TimeText");
    missing.clear();
    counter->Validate(missing);
    EXPECT_TRUE(missing.empty());
}

}  // namespace
