#include "game/parking/OnBlink.h"

#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/common/Publish.h"

namespace {
constexpr const char* kOn = "On";
constexpr const char* kOff = "Off";
}  // namespace

void OnBlink::Awake() { Publish::LastOneWins(Instance, this); }

void OnBlink::Blink(GameObject* blinkObject) {
    BlinkObject = blinkObject;
    // One cycle at a time: the steps pending for the old object now serve the new one.
    CancelInvoke();
    Invoke(kOn, [this] { On(); }, delayOn);
}

void OnBlink::On() {
    Invoke(kOff, [this] { Off(); }, delayOff);
    Paint(true);
}

void OnBlink::Off() {
    Invoke(kOn, [this] { On(); }, delayOn);
    Paint(false);
}

void OnBlink::Paint(bool red) {
    GameObject* obj = BlinkObject.get();
    MeshRenderer* renderer = obj ? obj->GetComponentInChildren<MeshRenderer>() : nullptr;
    if (!renderer) return;
    if (MaterialRef material = renderer->material()) material->SetColor("_Color", red ? Color::red : Color::white);
}
