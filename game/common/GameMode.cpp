/*
 * Turns stored mode names into modes and rules by scanning kModeRules, with separate fallbacks for
 * text that names no mode.
 */
#include "game/common/GameMode.h"

std::optional<GameMode> FindGameMode(std::string_view name) {
    for (const ModeRules& rules : kModeRules)
        if (name == ModeName(rules.mode)) return rules.mode;
    return std::nullopt;
}

GameMode ParseGameMode(std::string_view stored) { return FindGameMode(stored).value_or(GameMode::Challange); }

// Asks FindGameMode because ParseGameMode would turn unknown text into Challange and so give it
// the full objective rules.
const ModeRules& RulesOfStored(std::string_view stored) {
    const std::optional<GameMode> mode = FindGameMode(stored);
    return mode ? RulesOf(*mode) : kUnknownModeRules;
}

// RulesOf indexes the table by the enum.
static_assert(RulesOf(GameMode::Challange).mode == GameMode::Challange);
static_assert(RulesOf(GameMode::Parking).mode == GameMode::Parking);
static_assert(RulesOf(GameMode::Free).mode == GameMode::Free);
