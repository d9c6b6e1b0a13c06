/*
 * Passes a component's requests on to its object and world. Delayed calls and routines are filed
 * under `this`, which lets them be cancelled per component. Whatever goes through gameObject_
 * needs Attach to have set it, so it can't be used in a constructor or in the configure step of
 * AddComponentWith.
 */
#include "engine/core/Component.h"

#include <cxxabi.h>

#include <typeinfo>

#include <cstdlib>
#include <memory>

#include "engine/core/Log.h"

Transform& Component::transform() const { return gameObject_->transform(); }
Time& Component::time() const { return world().time(); }
Random& Component::random() const { return world().random(); }
const std::string& Component::name() const { return gameObject_->name; }
const std::string& Component::tag() const { return gameObject_->tag; }
bool Component::CompareTag(std::string_view t) const { return gameObject_->tag == t; }

// Demangles the runtime type and cuts everything up to the last "::", so game::Spinner gives
// Spinner. Template names stay whole, since their last "::" may lie inside the arguments.
std::string Component::TypeName() const {
    const char* mangled = typeid(*this).name();
    int status = 0;
    // __cxa_demangle returns a malloc'd buffer, hence std::free as the deleter.
    std::unique_ptr<char, void (*)(void*)> readable(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    std::string full = status == 0 && readable ? std::string(readable.get()) : std::string(mangled);
    // Log lines name the class, not the namespace or function it was declared in.
    if (full.find('<') == std::string::npos)
        if (const auto colons = full.rfind("::"); colons != std::string::npos) full.erase(0, colons + 2);
    return full;
}

// enabled_ is the wanted setting and enabledState_ tells whether OnEnable has run. On an inactive
// object only enabled_ changes, and RefreshActive acts on it at the next activation.
void Component::SetEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    if (destroying_) return;
    if (on) {
        // While an object is being activated, an earlier component may enable one that isn't awake
        // yet. The awoken_ test leaves that OnEnable to RefreshActive, which runs it after Awake.
        if (gameObject_->activeInHierarchy() && awoken_ && !enabledState_) gameObject_->EnableComponent(this);
    } else if (enabledState_) {
        gameObject_->DisableComponent(this);
    }
}

void Component::Invoke(std::string invokeName, std::function<void()> fn, float seconds) {
    world().ScheduleCall(this, std::move(invokeName), std::move(fn), seconds, 0);
}

void Component::InvokeRepeating(std::string invokeName, std::function<void()> fn, float seconds, float repeatRate) {
    world().ScheduleCall(this, std::move(invokeName), std::move(fn), seconds, repeatRate);
}

void Component::CancelInvoke() { world().CancelCalls(this, {}, true); }
void Component::CancelInvoke(std::string_view invokeName) { world().CancelCalls(this, invokeName, false); }
bool Component::IsInvoking() const { return world().HasCalls(this, {}, true); }
bool Component::IsInvoking(std::string_view invokeName) const { return world().HasCalls(this, invokeName, false); }

Coroutine Component::StartCoroutine(Routine routine) { return StartCoroutine(std::string{}, std::move(routine)); }

Coroutine Component::StartCoroutine(std::string routineName, Routine routine) {
    // Only the object's state counts here: a disabled component on an active object may still
    // start routines.
    if (destroying_ || !gameObject_->activeInHierarchy()) {
        Log::Error("Coroutine couldn't be started because the game object '" + gameObject_->name + "' is inactive");
        return {};
    }
    return world().routines().Start(this, std::move(routine), std::move(routineName));
}

void Component::StopCoroutine(const Coroutine& routine) { world().routines().Stop(routine); }
void Component::StopCoroutine(std::string_view routineName) { world().routines().Stop(this, routineName); }
void Component::StopAllCoroutines() { world().routines().StopAll(this); }
