/*
 * Pins down how a stored mode text leads to a GameMode and a row of rules, and what each row
 * answers. The first tests call the lookup functions directly. The next ones turn whole rows into
 * maps of text, to compare them with a table and with each other. The last suite stores a text,
 * builds a gameplay scene and checks that the level manager plays by the row this text selects.
 */
#include "game/common/GameMode.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <string_view>

#include "tests/game/level_play/LevelPlayScene.h"

namespace {

using namespace std::string_view_literals;

TEST(GameModeTest, StoredNamesReadBackAsTheirModeByteForByte) {
    struct Case {
        GameMode mode;
        std::string_view stored;
    };
    // The spellings are stored data, "challange" included: after a rename, a text saved under the
    // old name would no longer match.
    for (const Case& c : {Case{GameMode::Challange, "challange"sv}, Case{GameMode::Parking, "ParkingMode"sv},
                          Case{GameMode::Free, "free"sv}}) {
        SCOPED_TRACE(std::string(c.stored));
        // As a view, so a stray byte after the name would count.
        EXPECT_EQ(std::string_view(ModeName(c.mode)), c.stored);
        // An empty optional never equals a mode, so this also demands that the name was found.
        EXPECT_EQ(FindGameMode(c.stored), c.mode);
        EXPECT_EQ(ParseGameMode(ModeName(c.mode)), c.mode);
        // Compared by address: the text must lead to the very same row, not just to one with equal
        // answers.
        EXPECT_EQ(&RulesOfStored(c.stored), &RulesOf(c.mode));
    }
}

TEST(GameModeTest, TextNamingNoModePlaysAsTheObjectiveModeButIsToldApart) {
    // Near misses of every name: a stored mode is matched exactly, as the game always compared it.
    for (std::string_view text : {""sv, "challenge"sv, "Challange"sv, "CHALLANGE"sv, "parking"sv, "Parking"sv,
                                  "parkingmode"sv, "Free"sv, " free"sv, "free "sv, "free\0"sv, "freeroam"sv, "1"sv}) {
        // The byte count tells apart texts that may print alike: "free" has 4 bytes, while
        // "free\0" has 5 because the sv literal keeps the embedded zero.
        SCOPED_TRACE("\"" + std::string(text) + "\" (" + std::to_string(text.size()) + " bytes)");
        EXPECT_FALSE(FindGameMode(text).has_value());
        // ParseGameMode gives no sign that nothing matched. Only the empty result of FindGameMode
        // or the address of the row shows it.
        EXPECT_EQ(ParseGameMode(text), GameMode::Challange);
        EXPECT_EQ(&RulesOfStored(text), &kUnknownModeRules);
    }
}

/// Every answer of a rules row as text, by the name of its question.
std::map<std::string, std::string> Answers(const ModeRules& r) {
    auto yes = [](bool b) { return std::string(b ? "yes" : "no"); };
    // Text lets flags, numbers and names share one map. A field added to ModeRules is tested only
    // once it is listed here too.
    return {
        {"mode", ModeName(r.mode)},
        {"environment", r.environment},
        {"levelContent", r.levelContent},
        {"levelCount", std::to_string(r.levelCount)},
        {"levelList", std::to_string(r.levelList)},
        {"hasLevelList", yes(r.hasLevelList())},
        {"analyticsPrefix", r.analyticsPrefix},
        {"banksCoinsAtOnce", yes(r.banksCoinsAtOnce)},
        {"showsResetButton", yes(r.showsResetButton)},
        {"hasLevelTimer", yes(r.hasLevelTimer)},
        {"hasFreeRoamClock", yes(r.hasFreeRoamClock)},
        {"showsRouteOnMap", yes(r.showsRouteOnMap)},
        {"showsMapAndSpeedometer", yes(r.showsMapAndSpeedometer)},
        {"showsFreeRoamObjective", yes(r.showsFreeRoamObjective)},
        {"playsLevelEndAnimation", yes(r.playsLevelEndAnimation)},
        {"playsFirstLevelCouplingCutScene", yes(r.playsFirstLevelCouplingCutScene)},
        {"showroomPlaysCameraMove", yes(r.showroomPlaysCameraMove)},
        {"objectiveContent", yes(r.objectiveContent)},
        {"needsParkingSpot", yes(r.needsParkingSpot)},
        {"widensSteering", yes(r.widensSteering)},
    };
}

TEST(GameModeTest, EachModesRulesAnswerAsTheGamePlaysIt) {
    // One question with the expected answer of each mode, written the way Answers writes it.
    struct Row {
        const char* question;
        const char* objective;
        const char* parking;
        const char* freeRoam;
    };
    const Row rows[] = {
        {"mode", "challange", "ParkingMode", "free"},
        {"environment", "offroad", "parking", "offroad"},
        {"levelContent", "levels/challange/", "levels/parking/", "levels/free.json"},
        {"levelCount", "25", "40", "1"},
        {"levelList", "0", "1", "-1"},  // "selectMode"; free roam has no list
        {"hasLevelList", "yes", "yes", "no"},
        {"analyticsPrefix", "CareerMode_", "ParkingMode_", "FreeMode_"},
        {"banksCoinsAtOnce", "no", "no", "yes"},  // free roam has no result screen to bank them
        {"showsResetButton", "yes", "no", "no"},
        {"hasLevelTimer", "yes", "yes", "no"},
        {"hasFreeRoamClock", "no", "no", "yes"},
        {"showsRouteOnMap", "yes", "no", "no"},
        {"showsMapAndSpeedometer", "yes", "no", "yes"},
        {"showsFreeRoamObjective", "no", "no", "yes"},
        {"playsLevelEndAnimation", "yes", "no", "yes"},
        {"playsFirstLevelCouplingCutScene", "yes", "no", "no"},
        {"showroomPlaysCameraMove", "yes", "no", "yes"},
        {"objectiveContent", "yes", "no", "no"},
        {"needsParkingSpot", "no", "yes", "no"},
        {"widensSteering", "no", "yes", "no"},
    };
    // The order follows the columns of Row: 0 is the objective mode, 1 parking, 2 free roam.
    const std::map<std::string, std::string> answers[] = {
        Answers(RulesOf(GameMode::Challange)), Answers(RulesOf(GameMode::Parking)), Answers(RulesOf(GameMode::Free))};
    // This catches a question that Answers lists and the table lacks. The opposite case, a row
    // whose question Answers does not know, makes at() throw below.
    for (const auto& a : answers) ASSERT_EQ(a.size(), std::size(rows)) << "a question without a row here";
    for (const Row& row : rows) {
        SCOPED_TRACE(row.question);
        EXPECT_EQ(answers[0].at(row.question), row.objective);
        EXPECT_EQ(answers[1].at(row.question), row.parking);
        EXPECT_EQ(answers[2].at(row.question), row.freeRoam);
    }
}

TEST(GameModeTest, AnUnknownStoredModeDiffersFromTheObjectiveModeOnlyWhereTheGameAskedForChallangeByName) {
    const auto objective = Answers(RulesOf(GameMode::Challange));
    const auto unknown = Answers(kUnknownModeRules);
    std::map<std::string, std::string> differences;
    // Collects the unknown row's answer wherever the two rows disagree. For example,
    // objectiveContent is "yes" for the objective mode and "no" here, so "no" is entered.
    // Comparing the whole map afterwards fails on an extra difference as well as on a missing one.
    for (const auto& [question, answer] : unknown)
        if (objective.at(question) != answer) differences[question] = answer;
    const std::map<std::string, std::string> expected = {{"playsFirstLevelCouplingCutScene", "no"},
                                                         {"objectiveContent", "no"}};
    EXPECT_EQ(differences, expected);
}

// ---- in a level ----

struct StoredCase {
    const char* stored;
    GameMode mode;
    // Held apart from the mode because the mode alone does not settle it: "xyz" gives Challange
    // but plays by kUnknownModeRules.
    const ModeRules* rules;
    // Whether the parking environment and the parking list are the ones expected to be active.
    bool parking;
};

// LevelPlayScene is already a gtest fixture, so only the parameter interface is added.
// TestWithParam would bring in a second Test base.
class StoredModeLevelTest : public level_play_test::LevelPlayScene,
                            public ::testing::WithParamInterface<StoredCase> {};

TEST_P(StoredModeLevelTest, TheLevelManagerKeepsTheStoredTextAndPlaysByItsRules) {
    const StoredCase& c = GetParam();
    // Must come before MakeManager, where the manager wakes and reads the stored choice. Levels
    // count from 1, so level 2 is index 1 in the lists below.
    Choose(c.stored, 2);
    std::vector<GameObject*> levels, parking;
    // LevelContent returns inactive objects, so one found active later was switched on by the
    // manager.
    for (int i = 1; i <= 2; ++i) levels.push_back(LevelContent("Level" + std::to_string(i), true));
    for (int i = 1; i <= 2; ++i) parking.push_back(LevelContent("Parking" + std::to_string(i), true));
    MakeUi();
    // The lists are passed by value, so the local ones can still be used in the checks.
    MakeManager(levels, parking);

    // The text is kept as stored even when it names no mode: "xyz" stays "xyz" while mode()
    // answers Challange.
    EXPECT_EQ(manager->gameMode(), c.stored);
    EXPECT_EQ(manager->mode(), c.mode);
    EXPECT_EQ(&manager->rules(), c.rules);
    EXPECT_EQ(parkingEnv->activeSelf(), c.parking);
    EXPECT_EQ(offRoad->activeSelf(), !c.parking);
    EXPECT_TRUE((c.parking ? parking : levels)[1]->activeSelf()) << "level 2 of its list";
    EXPECT_FALSE((c.parking ? levels : parking)[1]->activeSelf());
}

// A text naming no mode (a damaged store, another version) plays the objective list.
INSTANTIATE_TEST_SUITE_P(
    Stored, StoredModeLevelTest,
    ::testing::Values(StoredCase{"ParkingMode", GameMode::Parking, &RulesOf(GameMode::Parking), true},
                      StoredCase{"challange", GameMode::Challange, &RulesOf(GameMode::Challange), false},
                      StoredCase{"xyz", GameMode::Challange, &kUnknownModeRules, false},
                      StoredCase{"", GameMode::Challange, &kUnknownModeRules, false}));

}  // namespace
