/*
 * Builds UI elements as small object trees: rectangles, images, texts, buttons, overlays and a
 * truck picture. Widget and Stretch create an object with its RectTransform, Paint or FillImage
 * gives it an Image, and SetIcon turns that Image into a vector icon; the larger pieces chain
 * these steps. Nothing is remembered between calls, so the returned pointer is the caller's handle
 * for later changes. Images and texts that only decorate are made not to catch presses, so a press
 * on them reaches the button or panel behind.
 */
#include "scenes/ScreenWidgets.h"

#include <algorithm>
#include <memory>

#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UiScreen.h"
#include "engine/ui/VectorIcon.h"

namespace screen_widgets {

GameObject* Widget(World& w, GameObject* parent, const std::string& name, Vector2 anchor, Vector2 pos, Vector2 size) {
    GameObject* go = w.CreateGameObject(name, parent);
    go->AddComponentWith<RectTransform>([&](RectTransform& r) {
        // One point serves as both anchors and pivot, so an element hangs from the matching corner
        // or edge of its parent. With anchor {1, 1} and pos {-4, -4}, its top-right corner lies 4
        // units inside the parent's top-right corner.
        r.anchorMin = r.anchorMax = r.pivot = anchor;
        r.anchoredPosition = pos;
        r.sizeDelta = size;
    });
    return go;
}

GameObject* Stretch(World& w, GameObject* parent, const std::string& name) {
    GameObject* go = w.CreateGameObject(name, parent);
    go->AddComponentWith<RectTransform>([](RectTransform& r) {
        r.anchorMin = {0, 0};
        r.anchorMax = {1, 1};
        // With the anchors on opposite corners, sizeDelta is added to the parent's size, so zero
        // means an exact fit that follows the parent when it resizes.
        r.sizeDelta = {0, 0};
    });
    return go;
}

Image* Paint(GameObject* go, Color c, bool catchesPresses) {
    // Each call adds an Image, so paint an object once and change the returned Image afterwards.
    return go->AddComponentWith<Image>([&](Image& i) {
        i.color = c;
        i.raycastTarget = catchesPresses;
    });
}

Text* Label(World& w, GameObject* parent, const std::string& name, const std::string& text, int size, Vector2 anchor,
            Vector2 pos, Vector2 box, TextAnchor align, bool bold, Color color) {
    GameObject* go = Widget(w, parent, name, anchor, pos, box);
    return go->AddComponentWith<Text>([&](Text& t) {
        t.text = text;
        t.fontSize = size;
        t.alignment = align;
        t.color = color;
        // A caption must not take the press meant for the button under it.
        t.raycastTarget = false;
        if (bold) t.fontStyle = FontStyle::Bold;
    });
}

Image* FillImage(GameObject* go, Color c, FillMethod method) {
    return go->AddComponentWith<Image>([&](Image& i) {
        i.color = c;
        i.type = ImageType::Filled;
        i.fillMethod = method;
        // The meaning of the origin number depends on the fill method: 0 is the left end for
        // Horizontal, 2 is the top for Radial360. Any other method passed in would also get 2.
        i.fillOrigin = method == FillMethod::Horizontal ? 0 : 2;
        i.raycastTarget = false;
        if (method == FillMethod::Radial360) SetIcon(&i, std::string(kRingIcon));
    });
}

void SetIcon(Image* img, const std::string& sprite) {
    // Each call makes a new Sprite, so changing one image's icon leaves other images alone. The
    // Image's colour is not touched, and a null `img` is ignored.
    if (img) img->sprite = std::make_shared<Sprite>(Sprite{sprite, "", {}});
}

Image* Icon(World& w, GameObject* parent, const std::string& name, const std::string& sprite, Vector2 anchor,
            Vector2 pos, Vector2 size, Color c) {
    Image* img = Paint(Widget(w, parent, name, anchor, pos, size), c, false);
    SetIcon(img, sprite);
    return img;
}

GameObject* MakeIconButton(World& w, GameObject* parent, const std::string& name, const std::string& caption,
                           const std::string& sprite, Vector2 anchor, Vector2 pos, std::function<void()> onClick,
                           Color face, Vector2 size) {
    GameObject* go = PlainButton(w, parent, name, anchor, pos, size, face);
    // An empty `onClick` is not added, so a button can be made first and given its action later
    // through OnPress.
    if (onClick) go->GetComponent<Button>()->onClick.AddListener(std::move(onClick));
    // Icon and caption centred together; the caption's width is judged from its length (bold
    // glyphs average about 0.63 of the font size), which is near enough to centre by.
    constexpr int kFont = 22;
    constexpr float kGap = 6, kInset = 10;
    // The icon keeps 10 units free above and below, up to a side of 40: a 60-high button gives 40,
    // a 44-high one 24.
    const float side = std::min(size.y - 20, 40.0f);
    const float text = static_cast<float>(caption.size()) * kFont * 0.63f;
    // Centres icon, gap and text as one group. On a 200 × 60 button, a 4-letter caption is judged
    // 55.4 wide, so the icon starts at 49.3 and the text at 95.3. A 12-letter one (166.3) would
    // start at -6.2, so the inset holds it at 10.
    const float left = std::max(kInset, (size.x - side - kGap - text) * 0.5f);
    Icon(w, go, "Icon", sprite, {0, 0.5f}, {left, 0}, {side, side});
    const float textLeft = left + side + kGap;
    // The label takes the width left over less a margin of 4, and never a negative one on a narrow
    // button.
    Label(w, go, "Label", caption, kFont, {0, 0.5f}, {textLeft, 0}, {std::max(0.0f, size.x - textLeft - 4), size.y},
          TextAnchor::MiddleLeft, true);
    return go;
}

GameObject* StarIcon(World& w, GameObject* parent, const std::string& name, Vector2 anchor, Vector2 pos, float size,
                     bool earned) {
    GameObject* star = Widget(w, parent, name, anchor, pos, {size, size});
    if (earned) {
        SetIcon(Paint(star, kGold, false), "icon-star");
        return star;
    }
    // A missed star: a dark hollow with a light edge, so it reads on dark and light panels.
    SetIcon(Paint(star, Color{0.18f, 0.19f, 0.22f, 1}, false), "icon-star");
    // Only a missed star has this child; an earned one has returned above.
    Icon(w, star, "Outline", "icon-star-outline", kCentre, {0, 0}, {size, size}, kTextDim);
    return star;
}

GameObject* PlainButton(World& w, GameObject* parent, const std::string& name, Vector2 anchor, Vector2 pos,
                        Vector2 size, Color face) {
    GameObject* go = Widget(w, parent, name, anchor, pos, size);
    // Paint's default of catching presses is needed here, as this face is the button's pressable
    // area.
    Paint(go, face);
    go->AddComponent<Button>();
    return go;
}

GameObject* VideoButton(World& w, GameObject* parent, const std::string& name, const std::string& caption,
                        Vector2 anchor, Vector2 pos, Vector2 size) {
    GameObject* b = PlainButton(w, parent, name, anchor, pos, size, kGreen);
    // On a 200-wide button the mark is centred at -72 and spans -83 to -61. The caption box, 140
    // wide and centred at 16, starts at -54, so the two stay apart.
    PlayMark(w, b, {-size.x * 0.5f + 28, 0}, 22);
    Label(w, b, "Label", caption, 22, kCentre, {16, 0}, {size.x - 60, size.y}, TextAnchor::MiddleCenter, true);
    return b;
}

GameObject* MakeButton(World& w, GameObject* parent, const std::string& name, const std::string& caption,
                       Vector2 anchor, Vector2 pos, std::function<void()> onClick, Color face, Vector2 size) {
    GameObject* go = PlainButton(w, parent, name, anchor, pos, size, face);
    if (onClick) go->GetComponent<Button>()->onClick.AddListener(std::move(onClick));
    Label(w, go, "Label", caption, 24, kCentre, {0, 0}, size, TextAnchor::MiddleCenter, true);
    return go;
}

GameObject* Overlay(World& w, GameObject* parent, const std::string& name, Vector2 window, GameObject*& body,
                    const std::string& title) {
    GameObject* panel = Stretch(w, parent, name);
    // The dim layer catches presses by default, which is what blocks the screen below while the
    // overlay is open.
    Paint(panel, kDim);
    body = Widget(w, panel, "Window", kCentre, {0, 0}, window);
    Paint(body, kWindow);
    if (!title.empty())
        Label(w, body, "Title", title, 40, {0.5f, 1}, {0, -24}, {window.x - 40, 56}, TextAnchor::MiddleCenter, true);
    // Opening the overlay means activating the returned panel, not `body`, which is merely its
    // child.
    panel->SetActive(false);
    return panel;
}

GameObject* Padlock(World& w, GameObject* parent, const std::string& name, Vector2 pos, Vector2 size, Color metal) {
    // Icons draw square: the lock takes the larger side asked for.
    const float side = std::max(size.x, size.y);
    GameObject* lock = Widget(w, parent, name, kCentre, pos, {side, side});
    SetIcon(Paint(lock, metal, false), "icon-lock");
    return lock;
}

GameObject* PlayMark(World& w, GameObject* parent, Vector2 pos, float height, Color c) {
    GameObject* mark = Widget(w, parent, "PlayMark", kCentre, pos, {height, height});
    SetIcon(Paint(mark, c, false), "icon-play");
    return mark;
}

GameObject* CheckMark(World& w, GameObject* button, const std::string& name, float size) {
    GameObject* mark = Widget(w, button, name, {1, 1}, {-4, -4}, {size, size});
    SetIcon(Paint(mark, kGold, false), "icon-check");
    mark->SetActive(false);
    return mark;
}

GameObject* Frame(World& w, GameObject* parent, const std::string& name, float thickness, Color c) {
    GameObject* frame = Stretch(w, parent, name);
    const auto bar = [&](Vector2 min, Vector2 max, Vector2 size) {
        GameObject* b = w.CreateGameObject("Edge", frame);
        b->AddComponentWith<RectTransform>([&](RectTransform& r) {
            r.anchorMin = min;
            r.anchorMax = max;
            // The pivot is the midpoint of the anchors, so each bar lies against its edge and
            // grows inward. The top bar gets pivot {0.5, 1}: it hangs `thickness` down from the
            // top edge, and its zero width delta spans the parent.
            r.pivot = {(min.x + max.x) * 0.5f, (min.y + max.y) * 0.5f};
            r.sizeDelta = size;
        });
        Paint(b, c, false);
    };
    bar({0, 1}, {1, 1}, {0, thickness});
    bar({0, 0}, {1, 0}, {0, thickness});
    bar({0, 0}, {0, 1}, {thickness, 0});
    bar({1, 0}, {1, 1}, {thickness, 0});
    return frame;
}

GameObject* CoinIcon(World& w, GameObject* parent, Vector2 anchor, Vector2 pos, float diameter) {
    GameObject* coin = Widget(w, parent, "Coin", anchor, pos, {diameter, diameter});
    SetIcon(Paint(coin, Color::white, false), "icon-coin");
    return coin;
}

void MarkScreen(GameObject* go, const std::string& screenName, GameObject* back, GameObject* firstFocus) {
    go->AddComponentWith<UiScreen>([&](UiScreen& s) {
        s.screenName = screenName;
        // The Button is looked up now, so `back` and `firstFocus` must already carry theirs when
        // this is called.
        if (back) s.back = back->GetComponent<Button>();
        if (firstFocus) s.firstFocus = firstFocus->GetComponent<Button>();
    });
}

GameObject* TankerPicture(World& w, GameObject* parent, Vector2 pos, float scale) {
    // Laid out at full size and scaled here: the widget tree places children by size, not by scale.
    const auto at = [scale](float x, float y) { return Vector2{x * scale, y * scale}; };
    // Every offset and size goes through `at`: a scale of 0.5 gives a 210 × 60 rig with the cab
    // centred at {70, 0}. Parts added later are meant to lie over earlier ones, such as the window
    // on the cab and the wheels on the chassis.
    GameObject* rig = Widget(w, parent, "Tanker", kCentre, pos, at(420, 120));
    Paint(Widget(w, rig, "Tank", kCentre, at(-60, 10), at(260, 70)), kSteelGrey, false);
    Paint(Widget(w, rig, "TankStripe", kCentre, at(-60, 8), at(260, 10)), kAccent, false);
    Paint(Widget(w, rig, "Chassis", kCentre, at(0, -32), at(400, 12)), kTyreBlack, false);
    Paint(Widget(w, rig, "Cab", kCentre, at(140, 0), at(90, 80)), kAccent, false);
    Paint(Widget(w, rig, "Window", kCentre, at(158, 16), at(40, 30)), kBand, false);
    for (const float x : {-150.0f, -110.0f, 105.0f, 160.0f}) {
        SetIcon(Paint(Widget(w, rig, "Wheel", kCentre, at(x, -44), at(38, 38)), Color::white, false), "icon-wheel");
    }
    return rig;
}

void OnPress(GameObject* button, std::function<void()> fn) {
    // A null `button`, or one without a Button, is skipped quietly. Listeners add up, so calling
    // this twice runs both functions on a press.
    if (Button* b = button ? button->GetComponent<Button>() : nullptr) b->onClick.AddListener(std::move(fn));
}

}  // namespace screen_widgets
