#include "scenes/ScreenWidgets.h"

#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace screen_widgets {

GameObject* Widget(World& w, GameObject* parent, const std::string& name, Vector2 anchor, Vector2 pos, Vector2 size) {
    GameObject* go = w.CreateGameObject(name, parent);
    go->AddComponentWith<RectTransform>([&](RectTransform& r) {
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
        r.sizeDelta = {0, 0};
    });
    return go;
}

Image* Paint(GameObject* go, Color c, bool catchesPresses) {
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
        t.raycastTarget = false;
        if (bold) t.fontStyle = FontStyle::Bold;
    });
}

Image* FillImage(GameObject* go, Color c, FillMethod method) {
    return go->AddComponentWith<Image>([&](Image& i) {
        i.color = c;
        i.type = ImageType::Filled;
        i.fillMethod = method;
        i.fillOrigin = method == FillMethod::Horizontal ? 0 : 2;
        i.raycastTarget = false;
    });
}

}  // namespace screen_widgets
