#pragma once
// Immediate-mode drawing for debug overlays: components call Label() from
// Update or LateUpdate each frame they want it shown; the front end draws the
// frame's commands after the frame. The list is cleared at the start of each
// frame's input step, so a label not drawn again disappears.
// Coordinates are pixels from the top-left corner of the screen.

#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/render/Color.h"
#include "engine/ui/Rect.h"
#include "engine/ui/TextAnchor.h"

struct GuiStyle {
    /// Pixels; 0 uses the default size.
    int fontSize = 0;
    Color textColor = Color::white;
    TextAnchor alignment = TextAnchor::UpperLeft;
};

struct GuiLabel {
    Rect rect;
    std::string text;
    GuiStyle style;
};

class Gui : public WorldService, public WorldSystem {
public:
    explicit Gui(World& /*world*/) {}

    void Label(Rect rect, std::string text, GuiStyle style = {});
    /// This frame's labels, in the order drawn.
    const std::vector<GuiLabel>& labels() const { return labels_; }

    void SampleInput(World& world) override;

private:
    std::vector<GuiLabel> labels_;
};
