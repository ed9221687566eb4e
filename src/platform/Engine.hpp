#pragma once
// The frame loop and the services every component reaches. One Engine exists at a time;
// Engine::Current() is it.
//
// One frame, on one thread:
//  1. input events of the frame are applied;
//  2. fixed steps while the accumulated scaled time allows (0.02 s each): Start for new
//     components, every FixedUpdate, then the systems' FixedStep (Box2D step, then contact
//     events);
//  3. UI pointer events, Start for new components, every Update;
//  4. routines waiting on game seconds or one frame, and due delayed calls;
//  5. every LateUpdate, then visibility changes and rendering;
//  6. routines waiting for the end of the frame;
//  7. destroyed objects are removed and a requested scene load replaces the scene.
#include "platform/EngineSystem.hpp"
#include "platform/Input.hpp"
#include "platform/NotificationCenter.hpp"
#include "platform/RoutineScheduler.hpp"
#include "platform/SceneManager.hpp"
#include "platform/Time.hpp"

#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

namespace lb {

class PhysicsWorld;
class Scene;
class App;

class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Current();
    static bool HasCurrent();

    Time& time() { return time_; }
    Input& input() { return input_; }
    NotificationCenter& notifications() { return notifications_; }
    RoutineScheduler& routines() { return routines_; }
    SceneManager& scenes() { return scenes_; }
    PhysicsWorld& physics() { return *physics_; }
    App& app() { return *app_; }
    std::mt19937& random() { return random_; }
    void Seed(std::uint32_t seed) { random_.seed(seed); }
    // Distinct for every engine made in this process: state kept for "the whole run" outside
    // the engine tells a new run from the old one by it (an address may be reused).
    std::uint64_t runId() const { return runId_; }
    // State kept outside any engine for "the whole run" (a process-wide switch, a
    // singleton's progress) names here how it starts afresh; every new engine calls these
    // first, so a run made after another in one process starts as in a process of its own.
    static void OnNewRun(void (*reset)());

    // Systems run in the order added; the physics world is always first. Each moment of
    // the frame calls only the systems whose type overrides its hook, straight to the
    // override when the system is exactly of type T.
    template <class T> T& AddSystem(std::unique_ptr<T> s) {
        T& added = *s;
        const SystemCalls& calls = typeid(added) == typeid(T) ? kSystemCallsOf<T> : kVirtualSystemCalls;
        AddSystem(std::unique_ptr<EngineSystem>(std::move(s)), calls);
        return added;
    }
    // The first system of that type. Systems are only ever added while the engine lives, so
    // a system found stays the answer: it is remembered per type and engine run.
    template <class T> T* FindSystem() const {
        static std::uint64_t run = 0;
        static T* found = nullptr;
        if (found && run == runId_ && !tearingDown_) return found;
        for (const auto& s : systems_)
            if (auto* t = dynamic_cast<T*>(s.get())) {
                run = runId_;
                found = t;
                return t;
            }
        return nullptr;
    }

    // Runs one frame of `unscaledDelta` real seconds.
    void Frame(float unscaledDelta);
    // Wall-clock cost of the last frame: everything up to and including LateUpdate, then
    // visibility, drawing and presenting.
    struct FrameCost {
        double updateMs = 0, drawMs = 0;
    };
    const FrameCost& lastFrameCost() const { return cost_; }
    // Off by default: the clock reads are a measurable share of a fast headless frame.
    void MeasureFrameCost(bool on) {
        measureCost_ = on;
        if (!on) cost_ = {};
    }
    // Last error of a deferred scene load (the old scene stays); empty when none.
    const std::string& loadError() const { return loadError_; }

    // Starts components that became live and have not started yet.
    void RunPendingStarts();
    // Called by the SceneManager around a scene change.
    void SceneUnloading(Scene& s);
    void SceneLoaded(Scene& s);

private:
    // A system's hooks: 0 FixedStep, 1 BeforeUpdate, 2 AfterLateUpdate, 3 Present (null
    // where its type keeps the default, which does nothing).
    using SystemCall = void (*)(EngineSystem&, float);
    struct SystemCalls {
        SystemCall call[4];
    };
    template <class T, int kHook> static void CallSystem(EngineSystem& s, float dt) {
        if constexpr (kHook == 0) static_cast<T&>(s).T::FixedStep(dt);
        else if constexpr (kHook == 1) static_cast<T&>(s).T::BeforeUpdate();
        else if constexpr (kHook == 2) static_cast<T&>(s).T::AfterLateUpdate();
        else static_cast<T&>(s).T::Present();
    }
    template <class T> static constexpr bool kSystemLacks(int hook) {
        if (hook == 0) return std::is_same_v<decltype(&T::FixedStep), void (EngineSystem::*)(float)>;
        if (hook == 1) return std::is_same_v<decltype(&T::BeforeUpdate), void (EngineSystem::*)()>;
        if (hook == 2) return std::is_same_v<decltype(&T::AfterLateUpdate), void (EngineSystem::*)()>;
        return std::is_same_v<decltype(&T::Present), void (EngineSystem::*)()>;
    }
    template <class T, int kHook> static constexpr SystemCall OwnSystemCall() {
        if constexpr (kSystemLacks<T>(kHook)) return nullptr;
        else return &CallSystem<T, kHook>;
    }
    template <class T>
    static constexpr SystemCalls kSystemCallsOf = {
        {OwnSystemCall<T, 0>(), OwnSystemCall<T, 1>(), OwnSystemCall<T, 2>(), OwnSystemCall<T, 3>()}};
    static const SystemCalls kVirtualSystemCalls;
    void AddSystem(std::unique_ptr<EngineSystem> s, const SystemCalls& calls);
    struct SystemHook {
        SystemCall call;
        EngineSystem* system;
        std::size_t rank; // its index in systems_
    };
    // Index loops: a system added during a hook runs in that same loop, as it is the last;
    // one joining or leaving the running moment moves the index with the entries.
    void RunSystems(int hook, float dt) {
        const std::vector<SystemHook>& list = systemHooks_[hook];
        runningMoment_ = hook;
        for (systemAt_ = 0; systemAt_ < list.size(); ++systemAt_) list[systemAt_].call(*list[systemAt_].system, dt);
        runningMoment_ = -1;
    }
    friend class EngineSystem;
    void SetSystemMoment(EngineSystem& s, int moment, bool in);
    std::vector<SystemHook> systemHooks_[4];
    std::vector<const SystemCalls*> systemCalls_; // beside systems_
    int runningMoment_ = -1;
    std::size_t systemAt_ = 0;

    void ForEachBehaviour(void (*fn)(Behaviour&), unsigned char skipIdle = 0);
    // One of the per-frame hooks (0 FixedUpdate, 1 Update, 2 LateUpdate) over each scene's
    // list of the live behaviours that may have it (see Scene::BeginHookPass).
    template <int kHook> void RunHook();
    void EndOfFrame();

    Time time_;
    Input input_;
    NotificationCenter notifications_;
    RoutineScheduler routines_{time_};
    SceneManager scenes_;
    std::unique_ptr<App> app_;
    PhysicsWorld* physics_ = nullptr; // owned by systems_
    std::vector<std::unique_ptr<EngineSystem>> systems_;
    std::mt19937 random_{12345u};
    std::string loadError_;
    FrameCost cost_;
    bool measureCost_ = false;
    Engine* previous_ = nullptr;
    std::uint64_t runId_ = 0;
    bool tearingDown_ = false; // systems are being destroyed: nothing found is kept
};

// Uniform random numbers from the engine's seeded generator (deterministic runs).
namespace Random {
float Range(float minInclusive, float maxInclusive);
int Range(int minInclusive, int maxExclusive);
float Value();
} // namespace Random

} // namespace lb
