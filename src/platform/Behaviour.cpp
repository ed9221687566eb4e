/*
 * Keeps each behaviour's live state and hook membership, and tells its scene when either changes
 * so the per-frame call lists can follow. Routines and delayed calls are passed to the current
 * engine, while named methods are kept and looked up on the component itself. The default event
 * handlers only raise shared flags, which the dispatcher must clear before a call and read after
 * it.
 */
#include "platform/Behaviour.hpp"

#include "platform/Engine.hpp"
#include "platform/GameObject.hpp"
#include "platform/Scene.hpp"

namespace lb {

Behaviour::~Behaviour() {
    if (reactsToVisibility_) ++reactorChanges_;
}

unsigned Behaviour::reactorChanges_ = 0;

// idle_, hookCalls_, reactsToVisibility_ and order_ are left out on purpose: they belong to this
// component's type and place, not to the values being reset. The copied method list shares its
// callables with the source.
Behaviour& Behaviour::operator=(const Behaviour& o) {
    Component::operator=(o);
    enabled_ = o.enabled_;
    awoken_ = o.awoken_;
    started_ = o.started_;
    live_ = o.live_;
    away_ = o.away_;
    methods_ = o.methods_;
    return *this;
}

bool& Behaviour::PointerEventUnhandled() {
    static bool unhandled = false;
    return unhandled;
}
bool& Behaviour::VisibilityEventUnhandled() {
    static bool unhandled = false;
    return unhandled;
}

void Behaviour::OnBecameVisible() { VisibilityEventUnhandled() = true; }
void Behaviour::OnBecameInvisible() { VisibilityEventUnhandled() = true; }

void Behaviour::OnPointerDown(const PointerEvent&) { PointerEventUnhandled() = true; }
void Behaviour::OnPointerUp(const PointerEvent&) { PointerEventUnhandled() = true; }
void Behaviour::OnPointerClick(const PointerEvent&) { PointerEventUnhandled() = true; }
void Behaviour::OnBeginDrag(const PointerEvent&) { PointerEventUnhandled() = true; }
void Behaviour::OnDrag(const PointerEvent&) { PointerEventUnhandled() = true; }
void Behaviour::OnEndDrag(const PointerEvent&) { PointerEventUnhandled() = true; }

// Nothing is marked as lacking, so each hook is called at first; a base default that gets reached
// then sets its own idle bit.
const Behaviour::HookCalls Behaviour::kVirtualHookCalls = {
    {[](Behaviour& b) { b.FixedUpdate(); }, [](Behaviour& b) { b.Update(); }, [](Behaviour& b) { b.LateUpdate(); }},
    0};

bool Behaviour::startsPending_ = false;
unsigned Behaviour::idleFound_[3] = {0, 0, 0};
unsigned Behaviour::liveChanges_ = 0;

void Behaviour::SetEnabled(bool e) {
    if (enabled_ == e) return;
    enabled_ = e;
    RefreshLive();
}

// Must run after a change to any of the four inputs below. Calls that leave the result unchanged
// return early, so OnEnable and OnDisable alternate.
void Behaviour::RefreshLive() {
    const bool live = enabled_ && awoken_ && gameObject().activeInHierarchy() && !DestroyRequested();
    if (live == live_) return;
    // Stored before the scene and the callbacks run, so code they reach already sees the new
    // state, and a nested RefreshLive does not repeat the transition.
    live_ = live;
    ++liveChanges_;
    gameObject().scene().HookLiveChanged(*this);
    // Raised before OnEnable; a behaviour enabled again after starting needs no second Start.
    if (live && !started_) startsPending_ = true;
    if (live) OnEnable();
    else OnDisable();
}

// Leaving twice has no further effect. A hook the type lacks is in no list, so only its away_ bit
// changes.
void Behaviour::LeaveHook(FrameHook h) {
    const unsigned char bit = HookIdleBit(static_cast<int>(h));
    if (away_ & bit) return;
    away_ |= bit;
    // Not live: in no list, and it joins the lists as the bits say when it becomes live.
    if (live_ && !(idle_ & bit)) gameObject().scene().HookMembershipChanged(*this, static_cast<int>(h));
}

void Behaviour::JoinHook(FrameHook h) {
    const unsigned char bit = HookIdleBit(static_cast<int>(h));
    if (!(away_ & bit)) return;
    // With Update and LateUpdate left, away_ is 6; joining Update gives 6 & ~2 = 4, so LateUpdate
    // stays left.
    away_ = static_cast<unsigned char>(away_ & ~bit);
    if (live_ && !(idle_ & bit)) gameObject().scene().HookMembershipChanged(*this, static_cast<int>(h));
}

RoutineHandle Behaviour::StartRoutine(Routine routine) {
    // An inactive object cannot start routines, as deactivating one stops them.
    if (!gameObject().activeInHierarchy()) return {};
    return Engine::Current().routines().Start(*this, std::move(routine));
}

void Behaviour::StopRoutine(RoutineHandle& handle) {
    Engine::Current().routines().Stop(handle);
    handle = {};
}

// Does nothing when no engine is current, unlike the other routine calls here, which need one.
void Behaviour::StopAllRoutines() {
    if (Engine::HasCurrent()) Engine::Current().routines().StopAll(*this);
}

void Behaviour::RegisterMethod(std::string name, std::function<void()> fn) {
    RegisterMethod(std::move(name), Method([fn = std::move(fn)](const std::any&) { fn(); }));
}

// Names are not checked for duplicates: CallMethod runs the earliest entry of a name.
void Behaviour::RegisterMethod(std::string name, Method fn) {
    methods_.emplace_back(std::move(name), std::make_shared<const Method>(std::move(fn)));
}

bool Behaviour::CallMethod(std::string_view name, const std::any& arg) {
    for (auto& [n, fn] : methods_) {
        if (n == name) {
            const std::shared_ptr<const Method> held = fn; // the list may move during the call
            (*held)(arg);
            // Returning at once matters: the call may have reallocated methods_, leaving the
            // loop's references dangling.
            return true;
        }
    }
    return false;
}

void Behaviour::Invoke(std::string name, float seconds) {
    Engine::Current().routines().Invoke(*this, std::move(name), seconds);
}

void Behaviour::CancelInvoke() { Engine::Current().routines().CancelInvoke(*this); }

bool Behaviour::IsInvoking(std::string_view name) const {
    return Engine::Current().routines().IsInvoking(*this, name);
}

} // namespace lb
