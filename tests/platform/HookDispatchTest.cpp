// The per-frame hooks reach behaviours as a plain walk over the scene's behaviours would:
// in scene order, each one that is live when the walk reaches it, whatever the hooks before
// it enabled, disabled, destroyed or created. The engine keeps lists per hook instead of
// walking; these tests hold it to the walk while behaviours change liveness in the hooks.
#include "platform/Engine.hpp"
#include "platform/Scene.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

using namespace lb;

namespace {

enum HookKind { kFixed, kUpdate, kLate };

struct Call {
    int frame;
    HookKind hook;
    int id;
    std::vector<char> liveAtEntry, liveAtExit; // every probe's isActiveAndEnabled, by id
};

struct Script;

// Probes of three kinds: all hooks, Update only, and none (the defaults, found idle).
struct Probe : Behaviour {
    Script* script = nullptr;
    int id = -1;
    void Hook(HookKind h);
    ~Probe() override;
};
struct AllHooks : Probe {
    void FixedUpdate() override { Hook(kFixed); }
    void Update() override { Hook(kUpdate); }
    void LateUpdate() override { Hook(kLate); }
};
struct UpdateOnly : Probe {
    void Update() override { Hook(kUpdate); }
};
struct NoHooks : Probe {};

struct Script {
    Engine& engine;
    Scene& scene;
    std::mt19937 rng;
    std::vector<Probe*> probes; // by id; entries stay after destruction (never dereferenced then)
    std::vector<char> gone;     // destroyed at some end of frame
    std::vector<bool> hasHook[3];
    std::vector<Call> calls;
    bool acting = true;

    Script(Engine& e, Scene& s, unsigned seed) : engine(e), scene(s), rng(seed) {}
    ~Script() { // the engine outlives the script: its probes must not report to it then
        for (std::size_t i = 0; i < probes.size(); ++i)
            if (!gone[i]) probes[i]->script = nullptr;
    }

    std::vector<char> Snapshot() const {
        std::vector<char> live(probes.size(), 0);
        for (std::size_t i = 0; i < probes.size(); ++i)
            live[i] = !gone[i] && probes[i]->isActiveAndEnabled();
        return live;
    }

    Probe* Add(GameObject& g, int kind) {
        Probe* p = nullptr;
        // The id is set before AddComponent, which wakes the probe at once.
        const int id = static_cast<int>(probes.size());
        probes.push_back(nullptr);
        gone.push_back(0);
        for (auto& h : hasHook) h.push_back(kind == 0 || (kind == 1 && &h == &hasHook[kUpdate]));
        if (kind == 0) p = g.AddComponent<AllHooks>();
        else if (kind == 1) p = g.AddComponent<UpdateOnly>();
        else p = g.AddComponent<NoHooks>();
        p->script = this;
        p->id = id;
        probes[static_cast<std::size_t>(id)] = p;
        return p;
    }

    Probe* Pick() {
        // Never the first probe: it opens every pass, so each pass shows its starting state.
        for (int tries = 0; tries < 8; ++tries) {
            const std::size_t i = 1 + rng() % (probes.size() - 1);
            if (!gone[i]) return probes[i];
        }
        return nullptr;
    }

    void Act() {
        if (!acting || rng() % 3 != 0) return;
        Probe* p = Pick();
        if (!p) return;
        switch (rng() % 6) {
        case 0:
        case 1: p->SetEnabled(!p->enabled()); break;
        case 2: p->gameObject().SetActive(!p->gameObject().activeSelf()); break;
        case 3:
            if (!p->gameObject().DestroyRequested() && rng() % 2 == 0) scene.Destroy(p->gameObject());
            break;
        case 4:
            if (probes.size() < 80) {
                // A child of a live probe's object now and then, so deactivation cascades.
                Transform* parent = rng() % 2 == 0 && !p->gameObject().DestroyRequested() ? &p->transform() : nullptr;
                GameObject* g = scene.CreateObject("made", parent);
                Add(*g, static_cast<int>(rng() % 3));
            }
            break;
        case 5:
            if (probes.size() < 80 && !p->gameObject().DestroyRequested())
                Add(p->gameObject(), static_cast<int>(rng() % 3));
            break;
        }
    }
};

// Not OnDestroy: a probe that never woke (under an inactive parent) gets none.
Probe::~Probe() {
    if (script) script->gone[static_cast<std::size_t>(id)] = 1;
}

void Probe::Hook(HookKind h) {
    Call c{static_cast<int>(script->engine.time().frameCount()), h, id, script->Snapshot(), {}};
    script->Act();
    c.liveAtExit = script->Snapshot();
    script->calls.push_back(std::move(c));
}

// Checks each pass (a frame and a hook) against the walk: the calls go up in scene order,
// reach only probes live on entry that existed when the pass began, and no probe that has
// the hook and was live when the walk passed it was left out.
void CheckPasses(const Script& s) {
    std::map<std::pair<int, int>, std::vector<const Call*>> passes;
    for (const Call& c : s.calls) passes[{c.frame, c.hook}].push_back(&c);
    ASSERT_GT(passes.size(), 100u);
    for (const auto& [key, calls] : passes) {
        SCOPED_TRACE("frame " + std::to_string(key.first) + " hook " + std::to_string(key.second));
        ASSERT_EQ(calls.front()->id, 0) << "the first probe opens every pass";
        const std::size_t existing = calls.front()->liveAtEntry.size();
        for (std::size_t j = 0; j < calls.size(); ++j) {
            const Call& c = *calls[j];
            ASSERT_LT(static_cast<std::size_t>(c.id), existing) << "created during the pass";
            EXPECT_TRUE(c.liveAtEntry[static_cast<std::size_t>(c.id)]) << "probe " << c.id << " not live";
            if (j > 0) {
                ASSERT_GT(c.id, calls[j - 1]->id) << "out of scene order";
            }
            // Probes between this call and the next were passed over: not live then.
            const std::size_t next = j + 1 < calls.size() ? static_cast<std::size_t>(calls[j + 1]->id) : existing;
            for (std::size_t p = static_cast<std::size_t>(c.id) + 1; p < next; ++p)
                if (s.hasHook[key.second][p]) {
                    EXPECT_FALSE(c.liveAtExit[p]) << "probe " << p << " was live and left out after " << c.id;
                }
        }
    }
}

} // namespace

TEST(HookDispatch, HooksFollowTheSceneWalkWhileHooksChangeWhoIsLive) {
    for (unsigned seed : {1u, 7u, 42u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        Engine engine;
        Scene& scene = engine.scenes().NewEmptyScene();
        Script s(engine, scene, seed);
        s.Add(*scene.CreateObject("first"), 0);
        for (int i = 1; i < 24; ++i) {
            GameObject* g = scene.CreateObject("p" + std::to_string(i), i % 5 == 0 ? &s.probes[1]->transform() : nullptr);
            s.Add(*g, i % 3);
        }
        // One fixed step per frame, so each frame has one pass of every hook.
        const float step = engine.time().fixedDeltaTime();
        for (int f = 0; f < 150; ++f) {
            engine.Frame(step);
            // Now and then everything comes back, so the lists also grow in the middle.
            if (f % 40 == 39)
                for (std::size_t i = 0; i < s.probes.size(); ++i)
                    if (!s.gone[i]) {
                        s.probes[i]->SetEnabled(true);
                        s.probes[i]->gameObject().SetActive(true);
                    }
        }
        CheckPasses(s);
        EXPECT_GT(s.calls.size(), 1000u);
    }
}

// An object destroyed at once inside a hook leaves the scene's list during the pass: the
// rest of the pass goes on from where the walk was in the list as it began.
TEST(HookDispatch, ADestructionAtOnceInAHookKeepsTheWalkInPlace) {
    struct Named : Behaviour {
        std::vector<std::string>* log = nullptr;
        std::function<void()> act;
        void Update() override {
            log->push_back(name());
            if (act) std::exchange(act, nullptr)();
        }
    };
    struct Case {
        const char* name;
        const char* destroyer;
        const char* victim;
        std::vector<std::string> pass; // the Update calls of the frame it happens in
    };
    // The plain walk is by index: removing an earlier entry shifts the list under it, so the
    // one right after the destroyer is passed over; removing a later one does not.
    const std::vector<Case> cases = {
        {"earlier one", "c", "a", {"a", "b", "c", "e"}},
        {"itself", "c", "c", {"a", "b", "c", "e"}},
        {"later one", "b", "d", {"a", "b", "c", "e"}},
    };
    for (const Case& tc : cases) {
        SCOPED_TRACE(tc.name);
        Engine engine;
        Scene& scene = engine.scenes().NewEmptyScene();
        std::vector<std::string> log;
        std::map<std::string, Named*> by;
        for (const char* n : {"a", "b", "c", "d", "e"}) {
            by[n] = scene.CreateObject(n)->AddComponent<Named>();
            by[n]->log = &log;
        }
        engine.Frame(1 / 60.0f);
        log.clear();
        GameObject* victim = &by[tc.victim]->gameObject();
        by[tc.destroyer]->act = [&scene, victim] { scene.DestroyImmediate(*victim); };
        engine.Frame(1 / 60.0f);
        EXPECT_EQ(log, tc.pass);
        log.clear();
        engine.Frame(1 / 60.0f);
        std::vector<std::string> after = {"a", "b", "c", "d", "e"};
        std::erase(after, std::string(tc.victim));
        EXPECT_EQ(log, after);
    }
}

namespace {

// Behaviours of a small hierarchy, each hook saying whose override ran.
struct Logged : Behaviour {
    std::vector<std::string>* log = nullptr;
    void Say(const char* what) { log->push_back(what); }
};
struct UpdatesOnly : Logged {
    void Update() override { Say("UpdatesOnly.Update"); }
};
// Inherits the Update above and adds its own late update.
struct AlsoLate : UpdatesOnly {
    void LateUpdate() override { Say("AlsoLate.LateUpdate"); }
};
// Replaces the inherited Update.
struct OwnUpdate : UpdatesOnly {
    void Update() override { Say("OwnUpdate.Update"); }
    void FixedUpdate() override { Say("OwnUpdate.FixedUpdate"); }
};
struct Silent : Logged {};

} // namespace

// Each behaviour gets exactly the hooks its type overrides, through the most derived
// override, however it was made: by type, or attached where its type is not known.
TEST(HookDispatch, EachHookReachesTheMostDerivedOverride) {
    struct Case {
        const char* name;
        std::function<Behaviour*(GameObject&)> make;
        std::vector<std::string> frame; // one frame with one fixed step
    };
    const auto attached = [](std::unique_ptr<Logged> b) {
        return [b = std::shared_ptr<std::unique_ptr<Logged>>(new std::unique_ptr<Logged>(std::move(b)))](GameObject& g) {
            return static_cast<Behaviour*>(g.Attach(std::move(*b)));
        };
    };
    const std::vector<Case> cases = {
        {"own type", [](GameObject& g) -> Behaviour* { return g.AddComponent<UpdatesOnly>(); }, {"UpdatesOnly.Update"}},
        {"inherited update", [](GameObject& g) -> Behaviour* { return g.AddComponent<AlsoLate>(); },
         {"UpdatesOnly.Update", "AlsoLate.LateUpdate"}},
        {"replaced update", [](GameObject& g) -> Behaviour* { return g.AddComponent<OwnUpdate>(); },
         {"OwnUpdate.FixedUpdate", "OwnUpdate.Update"}},
        {"no hooks", [](GameObject& g) -> Behaviour* { return g.AddComponent<Silent>(); }, {}},
        {"attached, type unknown", attached(std::make_unique<OwnUpdate>()), {"OwnUpdate.FixedUpdate", "OwnUpdate.Update"}},
        {"attached, inherited", attached(std::make_unique<AlsoLate>()), {"UpdatesOnly.Update", "AlsoLate.LateUpdate"}},
    };
    for (const Case& tc : cases) {
        SCOPED_TRACE(tc.name);
        Engine engine;
        Scene& scene = engine.scenes().NewEmptyScene();
        std::vector<std::string> log;
        GameObject* g = scene.CreateObject("o");
        auto* b = static_cast<Logged*>(tc.make(*g));
        b->log = &log;
        const float step = engine.time().fixedDeltaTime();
        for (int f = 0; f < 3; ++f) {
            log.clear();
            engine.Frame(step);
            EXPECT_EQ(log, tc.frame) << "frame " << f;
        }
        // Off and on again: the same hooks come back, in the same order.
        b->SetEnabled(false);
        log.clear();
        engine.Frame(step);
        EXPECT_TRUE(log.empty());
        b->SetEnabled(true);
        engine.Frame(step);
        EXPECT_EQ(log, tc.frame);
    }
}

namespace {

struct SystemLog {
    std::vector<std::string> lines;
};
struct StepsOnly : EngineSystem {
    SystemLog* log;
    explicit StepsOnly(SystemLog* l) : log(l) {}
    void FixedStep(float dt) override { log->lines.push_back("steps " + std::to_string(static_cast<int>(dt * 1000))); }
};
struct Draws : EngineSystem {
    SystemLog* log;
    std::function<void()> onBefore;
    explicit Draws(SystemLog* l) : log(l) {}
    void BeforeUpdate() override {
        log->lines.push_back("draws before");
        if (onBefore) std::exchange(onBefore, nullptr)();
    }
    void AfterLateUpdate() override { log->lines.push_back("draws after"); }
    void Present() override { log->lines.push_back("draws present"); }
};
// Known to the engine only as a plain system: its overrides must still run.
struct DrawsMore : Draws {
    using Draws::Draws;
    void Present() override { log->lines.push_back("more present"); }
};

} // namespace

// Systems run at each moment in the order they were added, those that keep a default left
// out; one added during a hook runs in that same moment, as the last.
TEST(HookDispatch, SystemsRunTheirOwnHooksInTheOrderAdded) {
    Engine engine;
    engine.scenes().NewEmptyScene();
    SystemLog log;
    auto& draws = engine.AddSystem(std::make_unique<Draws>(&log));
    engine.AddSystem(std::make_unique<StepsOnly>(&log));
    engine.AddSystem(std::unique_ptr<EngineSystem>(std::make_unique<DrawsMore>(&log)));
    draws.onBefore = [&] { engine.AddSystem(std::make_unique<Draws>(&log)); };
    engine.Frame(engine.time().fixedDeltaTime());
    const std::vector<std::string> first = {"steps 20",    "draws before", "draws before", "draws before",
                                            "draws after", "draws after",  "draws after",  "draws present",
                                            "more present", "draws present"};
    EXPECT_EQ(log.lines, first);
    log.lines.clear();
    engine.Frame(0); // no fixed step in this one
    const std::vector<std::string> second = {"draws before", "draws before", "draws before", "draws after",
                                             "draws after",  "draws after",  "draws present", "more present",
                                             "draws present"};
    EXPECT_EQ(log.lines, second);
}
