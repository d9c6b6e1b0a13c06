/*
 * Turns key, button, mouse and touch feeds into the input state that game code reads frame by
 * frame. Most setters write only a fed side, and SampleInput moves it to the side the getters
 * read, keeping the previous levels so that presses and releases show as differences. SetAxis
 * values skip that step: the axis getters look them up directly and add them to what the keys or
 * mouse give. Reset clears both sides together.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Mathf.h"

namespace {
// Indexed by the Key value, so the order must match the enum exactly. A missing entry would still
// compile and leave an empty name at the end.
constexpr std::array<std::string_view, static_cast<size_t>(Key::Count)> kKeyNames = {
    "A", "D", "S", "W", "Up", "Down", "Left", "Right", "Space", "LeftShift", "RightShift", "Escape", "Return",
    "C", "R", "H", "N", "P", "M", "B", "E", "F", "G", "I", "J", "K", "L", "O", "Q", "T", "U", "V", "X", "Y", "Z",
    "Alpha0", "Alpha1", "Alpha2", "Alpha3", "Alpha4", "Alpha5", "Alpha6", "Alpha7", "Alpha8", "Alpha9",
    "LeftControl", "RightControl", "LeftAlt", "RightAlt", "Tab", "Backspace",
    "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12"};

float Finite(float v) { return std::isfinite(v) ? v : 0.0f; }
}  // namespace

std::string_view KeyName(Key key) {
    const auto i = static_cast<size_t>(key);
    return i < kKeyNames.size() ? kKeyNames[i] : std::string_view{};
}

std::optional<Key> KeyFromName(std::string_view name) {
    for (size_t i = 0; i < kKeyNames.size(); ++i)
        if (kKeyNames[i] == name) return static_cast<Key>(i);
    return std::nullopt;
}

// ---- reading ----

float Input::KeyDirection(const SmoothedAxis& axis) const {
    // Two keys for the same side count once, so D with Right gives 1, not 2. Opposite sides
    // cancel: D with A gives 0, which SampleInput treats like no key held.
    float d = 0;
    if (GetKey(axis.positive[0]) || GetKey(axis.positive[1])) d += 1;
    if (GetKey(axis.negative[0]) || GetKey(axis.negative[1])) d -= 1;
    return d;
}

float Input::SetValue(std::string_view name) const {
    const auto it = setAxes_.find(std::string(name));
    return it != setAxes_.end() ? it->second : 0.0f;
}

float Input::GetAxis(std::string_view name) const {
    // Keys and SetAxis add up before the clamp: a full key value of 1 plus a set 0.5 reads 1,
    // while 1 plus a set -1 reads 0.
    if (name == "Horizontal") return Mathf::Clamp(horizontal_.value + SetValue(name), -1.0f, 1.0f);
    if (name == "Vertical") return Mathf::Clamp(vertical_.value + SetValue(name), -1.0f, 1.0f);
    return GetAxisRaw(name);
}

float Input::GetAxisRaw(std::string_view name) const {
    if (name == "Horizontal") return Mathf::Clamp(KeyDirection(horizontal_) + SetValue(name), -1.0f, 1.0f);
    if (name == "Vertical") return Mathf::Clamp(KeyDirection(vertical_) + SetValue(name), -1.0f, 1.0f);
    if (name == "Mouse X") return mouseDelta_.x * kMouseAxisPerPixel + SetValue(name);
    if (name == "Mouse Y") return mouseDelta_.y * kMouseAxisPerPixel + SetValue(name);
    if (name == "Mouse ScrollWheel") return scroll_ + SetValue(name);
    return SetValue(name);
}

const Input::Control* Input::FindButton(std::string_view name) const {
    // Uses find rather than operator[], so asking about an unknown name adds no entry. The pointer
    // is only good until Reset clears the map.
    const auto it = buttons_.find(std::string(name));
    return it != buttons_.end() ? &it->second : nullptr;
}

const Input::Control* Input::AliasOf(std::string_view name) const {
    if (name == "Jump") return &keys_[static_cast<size_t>(Key::Space)];
    if (name == "Submit") return &keys_[static_cast<size_t>(Key::Return)];
    if (name == "Cancel") return &keys_[static_cast<size_t>(Key::Escape)];
    if (name == "Fire1") return &mouseButtons_[0];
    return nullptr;
}

bool Input::GetButton(std::string_view name) const {
    const Control* b = FindButton(name);
    const Control* a = AliasOf(name);
    return (b && b->now) || (a && a->now);
}

bool Input::GetButtonDown(std::string_view name) const {
    // With an alias, the button is down while either is held, so a press counts
    // only when neither was held last frame.
    const Control* b = FindButton(name);
    const Control* a = AliasOf(name);
    const bool now = (b && b->now) || (a && a->now);
    const bool before = (b && b->before) || (a && a->before);
    return now && !before;
}

bool Input::GetButtonUp(std::string_view name) const {
    const Control* b = FindButton(name);
    const Control* a = AliasOf(name);
    // Mirrors GetButtonDown: letting go of Space while a fed "Jump" is still held is no release,
    // because the combined level stays true.
    const bool now = (b && b->now) || (a && a->now);
    const bool before = (b && b->before) || (a && a->before);
    return !now && before;
}

bool Input::GetKey(Key key) const {
    const auto i = static_cast<size_t>(key);
    // The range check makes Key::Count or any larger value read as up instead of indexing past the
    // array.
    return i < keys_.size() && keys_[i].now;
}
bool Input::GetKeyDown(Key key) const {
    const auto i = static_cast<size_t>(key);
    return i < keys_.size() && keys_[i].pressed();
}
bool Input::GetKeyUp(Key key) const {
    const auto i = static_cast<size_t>(key);
    return i < keys_.size() && keys_[i].released();
}
bool Input::anyKey() const {
    return std::any_of(keys_.begin(), keys_.end(), [](const Control& c) { return c.now; });
}

bool Input::GetMouseButton(int button) const {
    return button >= 0 && button < 3 && mouseButtons_[static_cast<size_t>(button)].now;
}
bool Input::GetMouseButtonDown(int button) const {
    return button >= 0 && button < 3 && mouseButtons_[static_cast<size_t>(button)].pressed();
}
bool Input::GetMouseButtonUp(int button) const {
    return button >= 0 && button < 3 && mouseButtons_[static_cast<size_t>(button)].released();
}

Touch Input::GetTouch(int index) const {
    if (index < 0 || index >= touchCount()) return Touch{};
    return touches_[static_cast<size_t>(index)];
}

// ---- feeding ----

void Input::SetAxis(std::string_view name, float value) {
    // Finite runs before the clamp, so 7 becomes 1 but infinity becomes 0.
    setAxes_[std::string(name)] = Mathf::Clamp(Finite(value), -1.0f, 1.0f);
}

// The first feed of a name creates its control, starting in the up state.
void Input::SetButton(std::string_view name, bool down) { buttons_[std::string(name)].Feed(down); }

void Input::SetKey(Key key, bool down) {
    const auto i = static_cast<size_t>(key);
    if (i < keys_.size()) keys_[i].Feed(down);
}

// A non-finite coordinate must not get in: once stored as the pointer position it would also spoil
// the delta of the following frame.
void Input::SetMousePosition(Vector2 pixels) { fedMouse_ = {Finite(pixels.x), Finite(pixels.y)}; }

void Input::SetMouseButton(int button, bool down) {
    if (button >= 0 && button < 3) mouseButtons_[static_cast<size_t>(button)].Feed(down);
}

// Adds rather than assigns, so feeds of 1 and 2 between two samples read as 3.
void Input::AddMouseScroll(float notches) { fedScroll_ += Finite(notches); }

void Input::AddTouch(int fingerId, Vector2 pixels) {
    // An entry whose finger has already lifted is passed over, so the same id going down again
    // gets a new entry.
    for (auto& t : fedTouches_)
        if (t.fingerId == fingerId && !t.ended) {
            t.position = pixels;
            t.moved = true;
            return;
        }
    fedTouches_.push_back(PendingTouch{fingerId, pixels});
}

void Input::MoveTouch(int fingerId, Vector2 pixels) {
    for (auto& t : fedTouches_)
        if (t.fingerId == fingerId && !t.ended) {
            t.position = pixels;
            t.moved = true;
        }
}

void Input::EndTouch(int fingerId) {
    for (auto& t : fedTouches_)
        if (t.fingerId == fingerId) t.ended = true;
}

void Input::Reset() {
    // Clearing the current and previous levels together is what keeps Up flags from appearing. A
    // control still physically held reads as up until it is fed down again.
    for (auto& k : keys_) k = Control{};
    for (auto& b : mouseButtons_) b = Control{};
    buttons_.clear();
    setAxes_.clear();
    horizontal_.value = 0;
    vertical_.value = 0;
    mouseDelta_ = Vector2::zero;
    fedScroll_ = 0;
    scroll_ = 0;
    fedTouches_.clear();
    touches_.clear();
}

// ---- sampling ----

void Input::SampleInput(World& world) {
    // Controls are sampled first because KeyDirection below reads their new levels.
    for (auto& k : keys_) k.Sample();
    for (auto& b : mouseButtons_) b.Sample();
    for (auto& [name, b] : buttons_) b.Sample();

    const float dt = world.time().unscaledDeltaTime();
    for (SmoothedAxis* axis : {&horizontal_, &vertical_}) {
        const float target = KeyDirection(*axis);
        float& v = axis->value;
        if (target == 0) {
            v = Mathf::MoveTowards(v, 0.0f, kGravity * dt);
        } else {
            // At 1/60 s per frame a step is 3 / 60 = 0.05. With v at 0.6 and target -1, v drops to
            // 0 and ends this same frame at -0.05.
            if (v * target < 0) v = 0;  // reversed: snap through the middle
            v = Mathf::MoveTowards(v, target, kSensitivity * dt);
        }
    }

    // The delta must be taken before mouse_ is overwritten. Moving from x 100 to 130 gives 30,
    // which "Mouse X" reads as 3.
    mouseDelta_ = fedMouse_ - mouse_;
    mouse_ = fedMouse_;
    scroll_ = fedScroll_;
    fedScroll_ = 0;

    // Touches: fingers lifted last frame are gone; the rest take their fed state.
    std::vector<Touch> next;
    // Walks the fed touches in order, and removal below keeps that order, so indexes follow the
    // order in which fingers went down.
    for (const PendingTouch& p : fedTouches_) {
        // Ended touches do not match, so an id reused after its lift was reported starts over as
        // Began instead of continuing the old touch.
        auto old = std::find_if(touches_.begin(), touches_.end(),
                                [&](const Touch& t) { return t.fingerId == p.fingerId && t.phase != TouchPhase::Ended; });
        Touch t;
        t.fingerId = p.fingerId;
        t.position = p.position;
        if (old == touches_.end()) {
            t.phase = TouchPhase::Began;
        } else {
            t.deltaPosition = p.position - old->position;
            // A lift outranks movement: a finger that moved and lifted reads Ended, with the last
            // movement still in deltaPosition.
            t.phase = p.ended ? TouchPhase::Ended : (p.moved ? TouchPhase::Moved : TouchPhase::Stationary);
        }
        next.push_back(t);
    }
    // A finger that went down and up within one frame still begins here; it ends on the next sample.
    std::erase_if(fedTouches_, [&](PendingTouch& p) {
        // Movement counts for one sample only; without a new feed the finger reads Stationary next
        // time.
        p.moved = false;
        if (!p.ended) return false;
        // For a tap fed whole between two samples, this sample reports Began and keeps the entry,
        // the next reports Ended and drops it, and the one after has no touch.
        const bool began = std::any_of(next.begin(), next.end(), [&](const Touch& t) {
            return t.fingerId == p.fingerId && t.phase == TouchPhase::Began;
        });
        return !began;
    });
    touches_ = std::move(next);
}
