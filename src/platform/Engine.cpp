#include "platform/Engine.hpp"

#include "platform/App.hpp"
#include "platform/Behaviour.hpp"
#include "platform/EngineSystem.hpp"
#include "platform/PhysicsWorld.hpp"
#include "platform/Scene.hpp"

#include <algorithm>
#include <cassert>
#include <chrono>

namespace lb {

namespace {
Engine* g_current = nullptr;
std::uint64_t g_runs = 0;

std::vector<void (*)()>& NewRunResets() {
    static std::vector<void (*)()> resets;
    return resets;
}
} // namespace

void Engine::OnNewRun(void (*reset)()) { NewRunResets().push_back(reset); }

Engine::Engine() : app_(std::make_unique<App>()), runId_(++g_runs) {
    for (void (*reset)() : NewRunResets()) reset();
    previous_ = g_current;
    g_current = this;
    physics_ = &AddSystem(std::make_unique<PhysicsWorld>());
}

Engine::~Engine() {
    // Scenes go first: their components' OnDestroy may still reach the engine's services.
    scenes_.Shutdown();
    routines_.Clear();
    tearingDown_ = true;
    for (auto& list : systemHooks_) list.clear();
    for (auto& sys : systems_) sys->engine_ = nullptr;
    systems_.clear();
    systemCalls_.clear();
    g_current = previous_;
}

Engine& Engine::Current() {
    assert(g_current && "no Engine is running");
    return *g_current;
}

bool Engine::HasCurrent() { return g_current != nullptr; }

const Engine::SystemCalls Engine::kVirtualSystemCalls = {{
    [](EngineSystem& s, float dt) { s.FixedStep(dt); },
    [](EngineSystem& s, float) { s.BeforeUpdate(); },
    [](EngineSystem& s, float) { s.AfterLateUpdate(); },
    [](EngineSystem& s, float) { s.Present(); },
}};

void Engine::AddSystem(std::unique_ptr<EngineSystem> s, const SystemCalls& calls) {
    s->engine_ = this;
    for (int h = 0; h < 4; ++h)
        if (calls.call[h] && !(s->away_ & (1u << h))) systemHooks_[h].push_back({calls.call[h], s.get(), systems_.size()});
    systems_.push_back(std::move(s));
    systemCalls_.push_back(&calls);
}

void Engine::SetSystemMoment(EngineSystem& s, int moment, bool in) {
    std::size_t rank = 0;
    while (rank < systems_.size() && systems_[rank].get() != &s) ++rank;
    if (rank == systems_.size()) return;
    const SystemCall call = systemCalls_[rank]->call[moment];
    if (!call) return; // its type has nothing to do there
    std::vector<SystemHook>& list = systemHooks_[moment];
    auto at = std::find_if(list.begin(), list.end(), [rank](const SystemHook& h) { return h.rank >= rank; });
    const std::size_t pos = static_cast<std::size_t>(at - list.begin());
    const bool running = runningMoment_ == moment;
    if (in) {
        if (at != list.end() && at->rank == rank) return;
        list.insert(at, {call, &s, rank});
        // Joined before the running one: already passed in this walk.
        if (running && pos <= systemAt_) ++systemAt_;
    } else {
        if (at == list.end() || at->rank != rank) return;
        list.erase(at);
        // The next one moves into the freed place: the loop's step must land on it.
        if (running && pos <= systemAt_) --systemAt_;
    }
}

void EngineSystem::LeaveMoment(SystemMoment m) {
    away_ |= Bit(m);
    if (engine_) engine_->SetSystemMoment(*this, static_cast<int>(m), false);
}

void EngineSystem::JoinMoment(SystemMoment m) {
    away_ &= static_cast<unsigned char>(~Bit(m));
    if (engine_) engine_->SetSystemMoment(*this, static_cast<int>(m), true);
}

void Engine::SceneUnloading(Scene& s) {
    for (auto& sys : systems_) sys->OnSceneUnloading(s);
}

void Engine::SceneLoaded(Scene& s) {
    time_.levelLoadTime_ = time_.time_;
    // A loaded scene starts its fixed steps in step with its first frame: a level plays the
    // same input the same way however it was reached (from the menu or started directly).
    time_.accumulator_ = 0;
    for (auto& sys : systems_) sys->OnSceneLoaded(s);
}

void Engine::ForEachBehaviour(void (*fn)(Behaviour&), unsigned char skipIdle) {
    // Index loops over a size taken first: components created during the pass wait for the
    // next one; destroyed ones stay in the list (not live) until the end of the frame.
    for (Scene* s : {&scenes_.persistentScene(), scenes_.hasActiveScene() ? &scenes_.activeScene() : nullptr}) {
        if (!s) continue;
        const auto& list = s->behaviours();
        const size_t n = list.size();
        for (size_t i = 0; i < n && i < list.size(); ++i) {
            Behaviour* b = list[i];
            if (b->live_ && !(b->idle_ & skipIdle)) fn(*b);
        }
    }
}

namespace {
template <int kHook> inline void CallHook(Behaviour& b) {
    if constexpr (kHook == 0) b.FixedUpdate();
    else if constexpr (kHook == 1) b.Update();
    else b.LateUpdate();
}
} // namespace

template <int kHook> void Engine::RunHook() {
    constexpr unsigned char idle = Behaviour::HookIdleBit(kHook);
    for (int k = 0; k < 2; ++k) {
        Scene* s = k == 0 ? &scenes_.persistentScene() : scenes_.hasActiveScene() ? &scenes_.activeScene() : nullptr;
        if (!s) continue;
        const std::vector<Scene::HookEntry>& list = s->BeginHookPass(kHook);
        // The list stands for a walk of the scene's list while no behaviour leaves it or
        // changes liveness; once one does (a callback enables, disables or destroys
        // something), the walk goes on over the scene's list itself from where it was, with
        // the same rules: components created during the pass wait for the next one,
        // destroyed ones stay (not live) until the end of the frame.
        const std::vector<Behaviour*>& all = s->behaviours();
        const std::size_t n = all.size(), count = list.size();
        const std::uint64_t removed = s->behavioursRemoved();
        const unsigned live = Behaviour::liveChanges_;
        // Entries are not idle: the list drops those found idle before each pass, and a
        // behaviour is found idle only by its own call.
        for (std::size_t e = 0; e < count; ++e) {
            const Scene::HookEntry entry = list[e];
            // The behaviours lie apart in memory: start loading the next ones' while this runs.
            if (e + 2 < count) __builtin_prefetch(list[e + 2].behaviour);
            entry.call(*entry.behaviour);
            if (s->behavioursRemoved() == removed && Behaviour::liveChanges_ == live) [[likely]]
                continue;
            for (std::size_t i = s->IndexAtPassStart(entry.order) + 1; i < n && i < all.size(); ++i) {
                Behaviour* r = all[i];
                if (r->live_ && !(r->skipped() & idle)) CallHook<kHook>(*r);
            }
            break;
        }
        s->EndHookPass();
    }
}

void Engine::RunPendingStarts() {
    // Most calls find nothing to start: the walk only happens after something became live.
    if (!Behaviour::startsPending_) return;
    Behaviour::startsPending_ = false;
    ForEachBehaviour([](Behaviour& b) {
        if (!b.started_) {
            b.started_ = true;
            b.Start();
        }
    });
}

void Engine::Frame(float unscaledDelta) {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = measureCost_ ? Clock::now() : Clock::time_point{};
    input_.BeginFrame();

    time_.unscaledDeltaTime_ = unscaledDelta;
    time_.unscaledTime_ += unscaledDelta;
    time_.deltaTime_ = unscaledDelta * time_.effectiveTimeScale();
    time_.time_ += time_.deltaTime_;
    time_.accumulator_ += time_.deltaTime_;

    RunPendingStarts();
    // A small tolerance keeps 50 steps in each second of 60 frames despite rounding.
    constexpr double kEps = 1e-7;
    while (time_.accumulator_ + kEps >= time_.fixedDeltaTime_ && time_.fixedDeltaTime_ > 0) {
        time_.accumulator_ -= time_.fixedDeltaTime_;
        time_.fixedTime_ += time_.fixedDeltaTime_;
        time_.inFixedStep_ = true;
        RunHook<0>();
        RunSystems(0, time_.fixedDeltaTime_);
        time_.inFixedStep_ = false;
        RunPendingStarts();
    }

    RunSystems(1, 0);
    RunPendingStarts();
    RunHook<1>();

    routines_.ResumeFrame();

    RunHook<2>();
    const Clock::time_point updated = measureCost_ ? Clock::now() : Clock::time_point{};
    RunSystems(2, 0);
    RunSystems(3, 0);
    if (measureCost_) {
        const auto drawn = Clock::now();
        cost_.updateMs = std::chrono::duration<double, std::milli>(updated - start).count();
        cost_.drawMs = std::chrono::duration<double, std::milli>(drawn - updated).count();
    }

    routines_.ResumeEndOfFrame();
    EndOfFrame();
    ++time_.frameCount_;
}

void Engine::EndOfFrame() {
    scenes_.persistentScene().FlushDestroyed();
    if (scenes_.hasActiveScene()) scenes_.activeScene().FlushDestroyed();
    loadError_.clear();
    if (scenes_.loadPending()) scenes_.ApplyPendingLoad(loadError_);
}

namespace Random {
float Range(float lo, float hi) {
    std::uniform_real_distribution<float> d(lo, hi);
    return d(Engine::Current().random());
}
int Range(int lo, int hiExclusive) {
    if (hiExclusive <= lo) return lo;
    std::uniform_int_distribution<int> d(lo, hiExclusive - 1);
    return d(Engine::Current().random());
}
float Value() { return Range(0.0f, 1.0f); }
} // namespace Random

} // namespace lb
