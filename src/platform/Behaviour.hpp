#pragma once
// Base of every game component. The engine calls the hooks below at fixed moments of the
// frame (see Engine.hpp for the order). Hooks run on the single game thread; they may
// create, move and destroy objects, since structural changes are deferred to the end of
// the frame.
#include "platform/Component.hpp"
#include "platform/Routine.hpp"

#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace lb {

class Collider2D;
struct Collision2D;
struct PointerEvent;

class Behaviour : public Component {
public:
    Behaviour() = default;
    Behaviour(const Behaviour&) = default;
    // A reused component is reset by assignment from a pristine copy: what the engine
    // learned about its type (the hooks it lacks) and its place in the scene stay.
    Behaviour& operator=(const Behaviour& o);
    ~Behaviour() override;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool e);
    // Enabled, on an object active in the hierarchy, and awake.
    bool isActiveAndEnabled() const { return live_; }
    Behaviour* AsBehaviour() final { return this; }

    // ---- Engine hooks ----
    // Once, when the object is first active (right after creation, or at the first
    // activation). Find collaborators here; others may not have started yet.
    virtual void Awake() {}
    // Each time the component becomes enabled on an active object.
    virtual void OnEnable() {}
    // Once, before the first FixedUpdate/Update after the component became live.
    virtual void Start() {}
    // Every physics step (0.02 s of game time), before the physics world steps.
    // The defaults of these three tell the engine that the component has nothing to do
    // there, and it stops calling them: overrides must not call them.
    virtual void FixedUpdate() { MarkIdle(kIdleFixedUpdate); }
    // Every rendered frame.
    virtual void Update() { MarkIdle(kIdleUpdate); }
    // Every frame after routines resumed; the camera follows here.
    virtual void LateUpdate() { MarkIdle(kIdleLateUpdate); }
    virtual void OnDisable() {}
    // When the object or component is removed at the end of the frame, or its scene unloads.
    virtual void OnDestroy() {}
    // Contact events, delivered after the physics step that produced them, once per entry.
    virtual void OnTriggerEnter2D(Collider2D&) {}
    virtual void OnTriggerExit2D(Collider2D&) {}
    virtual void OnCollisionEnter2D(Collision2D&) {}
    virtual void OnCollisionExit2D(Collision2D&) {}
    // A renderer on this object became visible to / hidden from the camera. The defaults
    // only tell the render system that nothing reacted, so overrides must not call them.
    virtual void OnBecameVisible();
    virtual void OnBecameInvisible();
    // Set by the two defaults above; the render system clears and reads it.
    static bool& VisibilityEventUnhandled();
    // Whether this component overrides either callback above. Known from its type where it
    // is made (GameObject::AddComponent, the component registry; a copy keeps it), so the
    // render system knows which objects have their visibility watched without calling
    // anything: headless, only renderers on such objects are looked at.
    bool reactsToVisibility() const { return reactsToVisibility_; }
    template <class T>
    static constexpr bool kReactsToVisibility =
        !std::is_same_v<decltype(&T::OnBecameVisible), void (Behaviour::*)()> ||
        !std::is_same_v<decltype(&T::OnBecameInvisible), void (Behaviour::*)()>;
    // Records on a component just made what its type T overrides.
    template <class T> static void NoteType(T& made) {
        if constexpr (std::is_base_of_v<Behaviour, T>) {
            if constexpr (kReactsToVisibility<T>) made.MarkReactsToVisibility();
            made.hookCalls_ = &kHookCallsOf<T>;
            made.idle_ |= kHookCallsOf<T>.lacks;
        }
    }
    // How the engine calls the per-frame hooks (0 FixedUpdate, 1 Update, 2 LateUpdate) of a
    // component, and which of them its type lacks. For a type known where the component is
    // made, each call goes straight to the type's own override: the frame loop reaches it
    // from its hook list alone, without first loading the component's virtual table.
    struct HookCalls {
        void (*call[3])(Behaviour&);
        unsigned char lacks; // idle bits of the hooks the type does not override
    };
    const HookCalls& hookCalls() const { return *hookCalls_; }
    // Changes whenever a reacting component is made, marked or destroyed.
    static unsigned visibilityReactorChanges() { return reactorChanges_; }
    // For components made where their type is not known: marks this one as reacting.
    void MarkReactsToVisibility() {
        if (reactsToVisibility_) return;
        reactsToVisibility_ = true;
        ++reactorChanges_;
    }
    // UI pointer events on this object's rect (delivered before Update). Down, up, click
    // and drag go to the nearest object, from the one under the pointer up through its
    // parents, that has a component overriding that handler; the defaults only tell the
    // event system that nothing handled the event, so overrides must not call them.
    // Enter and exit go to the object under the pointer and to each of its parents.
    virtual void OnPointerDown(const PointerEvent&);
    virtual void OnPointerUp(const PointerEvent&);
    virtual void OnPointerClick(const PointerEvent&);
    virtual void OnPointerEnter(const PointerEvent&) {}
    virtual void OnPointerExit(const PointerEvent&) {}
    virtual void OnBeginDrag(const PointerEvent&);
    virtual void OnDrag(const PointerEvent&);
    virtual void OnEndDrag(const PointerEvent&);
    // Sent to the object the event system selects or deselects.
    virtual void OnSelect() {}
    virtual void OnDeselect() {}
    // Set by the default pointer handlers above; the event system clears and reads it.
    static bool& PointerEventUnhandled();

    // ---- Leaving a per-frame hook ----
    // A component with nothing to do in one of its hooks for a while (nothing changed since
    // it last worked) may leave that hook: the engine stops calling it there until it joins
    // again, and then calls it in its old place in the order. Only the component decides;
    // it must join again (from another hook, a callback or whoever changes what it
    // watches) before it has work. Within a pass of that hook it takes effect as in a walk
    // of the behaviours in order: one leaving is not called later in the pass, one joining
    // after the behaviour being called is.
    enum class FrameHook : unsigned char { FixedUpdate, Update, LateUpdate };
    void LeaveHook(FrameHook h);
    void JoinHook(FrameHook h);
    bool InHook(FrameHook h) const { return !(away_ & HookIdleBit(static_cast<int>(h))); }

    // ---- Timed routines ----
    // Runs the routine's first step inside this call; it goes on across frames until it
    // ends or this component's object is deactivated or destroyed.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle& handle);
    void StopAllRoutines();

    // ---- Named methods, messages and delayed calls ----
    using Method = std::function<void(const std::any&)>;
    void RegisterMethod(std::string name, std::function<void()> fn);
    void RegisterMethod(std::string name, Method fn);
    // Calls the named method if this component has one; returns whether it had one.
    bool CallMethod(std::string_view name, const std::any& arg = {});
    // Calls the named method after the given seconds of game time.
    void Invoke(std::string name, float seconds);
    void CancelInvoke();
    bool IsInvoking(std::string_view name) const;

private:
    friend class GameObject;
    friend class Scene;
    friend class Engine;
    friend class ObjectReuse;
    void RefreshLive();

    bool enabled_ = true;
    bool reactsToVisibility_ = false;
    static unsigned reactorChanges_;
    bool awoken_ = false;
    bool started_ = false;
    bool live_ = false;
    static constexpr unsigned char kIdleFixedUpdate = 1, kIdleUpdate = 2, kIdleLateUpdate = 4;
    // The idle bit of hook 0 FixedUpdate, 1 Update, 2 LateUpdate.
    static constexpr unsigned char HookIdleBit(int hook) { return static_cast<unsigned char>(1u << hook); }
    unsigned char idle_ = 0; // hooks found not overridden
    unsigned char away_ = 0; // hooks left (LeaveHook), same bits
    // Hooks this behaviour is not called for: lacking or left.
    unsigned char skipped() const { return idle_ | away_; }
    void MarkIdle(unsigned char hook) {
        idle_ |= hook;
        ++idleFound_[hook >> 1]; // bits 1, 2, 4 -> 0, 1, 2
    }
    // Counts hooks found idle per hook, so the scenes' hook lists know when to drop them.
    static unsigned idleFound_[3];
    // Calls through the virtual table: for components whose type was not noted.
    static const HookCalls kVirtualHookCalls;
    template <class T> static constexpr bool kLacksHook(int hook) {
        if (hook == 0) return std::is_same_v<decltype(&T::FixedUpdate), void (Behaviour::*)()>;
        if (hook == 1) return std::is_same_v<decltype(&T::Update), void (Behaviour::*)()>;
        return std::is_same_v<decltype(&T::LateUpdate), void (Behaviour::*)()>;
    }
    // A qualified call: T is the exact type of the components it is recorded on.
    template <class T, int kHook> static void CallOwn(Behaviour& b) {
        if constexpr (kHook == 0) static_cast<T&>(b).T::FixedUpdate();
        else if constexpr (kHook == 1) static_cast<T&>(b).T::Update();
        else static_cast<T&>(b).T::LateUpdate();
    }
    template <class T, int kHook> static constexpr void (*OwnCall())(Behaviour&) {
        if constexpr (kLacksHook<T>(kHook)) return nullptr;
        else return &CallOwn<T, kHook>;
    }
    template <class T>
    static constexpr HookCalls kHookCallsOf = {
        {OwnCall<T, 0>(), OwnCall<T, 1>(), OwnCall<T, 2>()},
        static_cast<unsigned char>((kLacksHook<T>(0) ? kIdleFixedUpdate : 0) | (kLacksHook<T>(1) ? kIdleUpdate : 0) |
                                   (kLacksHook<T>(2) ? kIdleLateUpdate : 0))};
    const HookCalls* hookCalls_ = &kVirtualHookCalls;
    // Rank in the scene's behaviours(): grows with each entry, so it orders the hook lists.
    std::uint64_t order_ = 0;
    // Counts changes of live_ on any behaviour, and hooks left or joined during a pass of
    // theirs: the lists are built from who is live and in the hook.
    static unsigned liveChanges_;
    // Some component became live and has not started: the engine looks for it.
    static bool startsPending_;
    // Shared, so a call holds its method alive without copying it (a copy of a wrapped
    // std::function allocates) while the method registers others and moves the list.
    std::vector<std::pair<std::string, std::shared_ptr<const Method>>> methods_;
};

} // namespace lb
