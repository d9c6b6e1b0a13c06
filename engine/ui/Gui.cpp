/*
 * Collects label commands in call order until the next input step empties the list.
 */
#include "engine/ui/Gui.h"

void Gui::Label(Rect rect, std::string text, GuiStyle style) {
    labels_.push_back(GuiLabel{rect, std::move(text), style});
}

void Gui::SampleInput(World& /*world*/) { labels_.clear(); }
