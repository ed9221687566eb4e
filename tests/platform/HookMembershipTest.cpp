// Systems may leave a moment of the frame and behaviours a per-frame hook while they have
// nothing to do there, and join again later. Whatever happens, the calls must stay those
// of a walk in order over the members: a member joining comes back in its old place, and a
// change during the very moment being walked counts from where the walk is.
#include "platform/Engine.hpp"
#include "platform/GameObject.hpp"
#include "platform/Scene.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace lb;

namespace {

// ---- Systems ----

struct Moments : EngineSystem {
    std::string name;
    std::vector<std::string>* log;
    // Called in this system's BeforeUpdate with the frame's number.
    std::function<void(int)> act;
    int frame = 0;
    Moments(std::string n, std::vector<std::string>* l) : name(std::move(n)), log(l) {}
    void BeforeUpdate() override {
        log->push_back("B" + name);
        if (act) act(frame);
        ++frame;
    }
    void Present() override { log->push_back("P" + name); }
};

struct SystemCase {
    const char* what;
    // Given the three systems (added in order 1, 2, 3), sets up their acts; may leave
    // moments before they are added (the systems are not added yet when it runs).
    std::function<void(Moments&, Moments&, Moments&)> setup;
    std::vector<std::string> frames[3];
};

} // namespace

TEST(HookMembership, SystemsLeaveAndJoinMomentsInTheirPlace) {
    const SystemCase cases[] = {
        {"left before being added, joined later in another one's moment",
         [](Moments&, Moments& b, Moments& c) {
             b.LeaveMoment(SystemMoment::BeforeUpdate);
             c.act = [&b](int f) {
                 if (f == 1) b.JoinMoment(SystemMoment::BeforeUpdate); // b runs before c: next frame
             };
         },
         {{"B1", "B3", "P1", "P2", "P3"}, {"B1", "B3", "P1", "P2", "P3"}, {"B1", "B2", "B3", "P1", "P2", "P3"}}},
        {"leaving its own moment while it runs: the next one still runs",
         [](Moments&, Moments& b, Moments&) {
             b.act = [&b](int f) {
                 if (f == 0) b.LeaveMoment(SystemMoment::BeforeUpdate);
             };
         },
         {{"B1", "B2", "B3", "P1", "P2", "P3"}, {"B1", "B3", "P1", "P2", "P3"}, {"B1", "B3", "P1", "P2", "P3"}}},
        {"the first leaving itself, then joined by the last",
         [](Moments& a, Moments&, Moments& c) {
             a.act = [&a](int) { a.LeaveMoment(SystemMoment::BeforeUpdate); };
             c.act = [&a](int f) {
                 if (f == 1) a.JoinMoment(SystemMoment::BeforeUpdate);
             };
         },
         {{"B1", "B2", "B3", "P1", "P2", "P3"}, {"B2", "B3", "P1", "P2", "P3"}, {"B1", "B2", "B3", "P1", "P2", "P3"}}},
        {"one made to leave by an earlier one is not run; joined by an earlier one it is",
         [](Moments& a, Moments&, Moments& c) {
             a.act = [&a, &c](int f) {
                 if (f == 0) c.LeaveMoment(SystemMoment::BeforeUpdate);
                 if (f == 1) c.JoinMoment(SystemMoment::BeforeUpdate);
                 if (f == 2) a.LeaveMoment(SystemMoment::Present);
             };
         },
         {{"B1", "B2", "P1", "P2", "P3"}, {"B1", "B2", "B3", "P1", "P2", "P3"}, {"B1", "B2", "B3", "P2", "P3"}}},
        {"leaving or joining twice changes nothing more",
         [](Moments& a, Moments& b, Moments&) {
             a.act = [&b](int f) {
                 if (f == 0) {
                     b.JoinMoment(SystemMoment::BeforeUpdate);
                     b.LeaveMoment(SystemMoment::Present);
                     b.LeaveMoment(SystemMoment::Present);
                 }
                 if (f == 1) {
                     b.JoinMoment(SystemMoment::Present);
                     b.JoinMoment(SystemMoment::Present);
                 }
             };
         },
         {{"B1", "B2", "B3", "P1", "P3"}, {"B1", "B2", "B3", "P1", "P2", "P3"}, {"B1", "B2", "B3", "P1", "P2", "P3"}}},
    };
    for (const SystemCase& tc : cases) {
        SCOPED_TRACE(tc.what);
        Engine engine;
        engine.scenes().NewEmptyScene();
        std::vector<std::string> log;
        auto a = std::make_unique<Moments>("1", &log);
        auto b = std::make_unique<Moments>("2", &log);
        auto c = std::make_unique<Moments>("3", &log);
        tc.setup(*a, *b, *c);
        Moments& bRef = *b;
        engine.AddSystem(std::move(a));
        engine.AddSystem(std::move(b));
        engine.AddSystem(std::move(c));
        for (int f = 0; f < 3; ++f) {
            log.clear();
            engine.Frame(0);
            EXPECT_EQ(log, tc.frames[f]) << "frame " << f;
        }
        // A moment its type lacks cannot be joined: no call to the default reaches the log,
        // and the system stays out of the engine's fixed step.
        bRef.JoinMoment(SystemMoment::FixedStep);
        bRef.JoinMoment(SystemMoment::AfterLateUpdate);
        log.clear();
        engine.Frame(engine.time().fixedDeltaTime());
        for (const std::string& line : log) EXPECT_TRUE(line[0] == 'B' || line[0] == 'P') << line;
    }
}

namespace {

// ---- Behaviours ----

struct Member : Behaviour {
    std::string name;
    std::vector<std::string>* log = nullptr;
    // Called in this behaviour's Update with the frame's number.
    std::function<void(int)> act;
    void Update() override {
        log->push_back("U" + name);
        if (act) act(static_cast<int>(Engine::Current().time().frameCount()));
    }
    void LateUpdate() override { log->push_back("L" + name); }
};

using Members = std::vector<Member*>; // A B C D E, in scene order
constexpr auto kUpdate = Behaviour::FrameHook::Update;
constexpr auto kLate = Behaviour::FrameHook::LateUpdate;

struct MemberCase {
    const char* what;
    std::function<void(Members&)> setup;
    // Update calls per frame (LateUpdate calls, when given, per frame too).
    std::vector<std::string> updates[4];
    std::vector<std::string> lates[4];
};

} // namespace

TEST(HookMembership, BehavioursLeaveAndJoinHooksInTheirPlace) {
    const std::vector<std::string> all = {"UA", "UB", "UC", "UD", "UE"};
    const std::vector<std::string> allLate = {"LA", "LB", "LC", "LD", "LE"};
    const MemberCase cases[] = {
        {"leaving its own hook, then joined again by an earlier one",
         [](Members& m) {
             m[2]->act = [c = m[2]](int f) {
                 if (f == 0) c->LeaveHook(kUpdate);
             };
             m[0]->act = [c = m[2]](int f) {
                 if (f == 2) c->JoinHook(kUpdate); // C comes after A: called in this pass
             };
         },
         {all, {"UA", "UB", "UD", "UE"}, all, all},
         {allLate, allLate, allLate, allLate}},
        {"made to leave by an earlier one, joined by a later one",
         [](Members& m) {
             m[1]->act = [d = m[3]](int f) {
                 if (f == 0) d->LeaveHook(kUpdate);
             };
             m[4]->act = [d = m[3]](int f) {
                 if (f == 1) d->JoinHook(kUpdate); // D was passed already: next frame
             };
         },
         {{"UA", "UB", "UC", "UE"}, {"UA", "UB", "UC", "UE"}, all, all},
         {allLate, allLate, allLate, allLate}},
        {"a hook left while disabled stays left when enabled again",
         [](Members& m) {
             m[0]->act = [b = m[1]](int f) {
                 if (f == 0) {
                     b->SetEnabled(false);
                     b->LeaveHook(kUpdate);
                 }
                 if (f == 1) b->SetEnabled(true);
                 if (f == 2) b->JoinHook(kUpdate);
             };
         },
         {{"UA", "UC", "UD", "UE"}, {"UA", "UC", "UD", "UE"}, all, all},
         {{"LA", "LC", "LD", "LE"}, allLate, allLate, allLate}},
        {"left and joined again before its turn, or twice: called once, in place",
         [](Members& m) {
             m[0]->act = [c = m[2], e = m[4]](int f) {
                 if (f != 0) return;
                 c->LeaveHook(kUpdate);
                 c->JoinHook(kUpdate);
                 c->JoinHook(kUpdate);
                 e->LeaveHook(kLate);
                 e->LeaveHook(kLate);
             };
             m[3]->act = [e = m[4]](int f) {
                 if (f == 2) e->JoinHook(kLate);
             };
         },
         {all, all, all, all},
         {{"LA", "LB", "LC", "LD"}, {"LA", "LB", "LC", "LD"}, allLate, allLate}},
        {"destroyed while it is away",
         [](Members& m) {
             m[0]->act = [c = m[2]](int f) {
                 if (f == 0) c->LeaveHook(kUpdate);
                 if (f == 1) c->gameObject().scene().Destroy(c->gameObject());
             };
         },
         {{"UA", "UB", "UD", "UE"}, {"UA", "UB", "UD", "UE"}, {"UA", "UB", "UD", "UE"}, {"UA", "UB", "UD", "UE"}},
         {allLate, allLate, {"LA", "LB", "LD", "LE"}, {"LA", "LB", "LD", "LE"}}},
    };
    for (const MemberCase& tc : cases) {
        SCOPED_TRACE(tc.what);
        Engine engine;
        Scene& scene = engine.scenes().NewEmptyScene();
        std::vector<std::string> log;
        Members m;
        for (const char* n : {"A", "B", "C", "D", "E"}) {
            Member* b = scene.CreateObject(n)->AddComponent<Member>();
            b->name = n;
            b->log = &log;
            m.push_back(b);
        }
        tc.setup(m);
        for (int f = 0; f < 4; ++f) {
            log.clear();
            engine.Frame(0);
            std::vector<std::string> updates, lates;
            for (const std::string& line : log) (line[0] == 'U' ? updates : lates).push_back(line);
            EXPECT_EQ(updates, tc.updates[f]) << "frame " << f;
            EXPECT_EQ(lates, tc.lates[f]) << "frame " << f;
        }
    }
}

// A hook left before the component is live is not entered when it wakes.
TEST(HookMembership, AComponentLeavingBeforeItWakesIsNotCalledUntilItJoins) {
    Engine engine;
    Scene& scene = engine.scenes().NewEmptyScene();
    std::vector<std::string> log;
    GameObject* g = scene.CreateObject("later");
    g->SetActive(false);
    Member* b = g->AddComponent<Member>();
    b->name = "X";
    b->log = &log;
    b->LeaveHook(kLate);
    EXPECT_FALSE(b->InHook(kLate));
    EXPECT_TRUE(b->InHook(kUpdate));
    g->SetActive(true);
    engine.Frame(0);
    EXPECT_EQ(log, (std::vector<std::string>{"UX"}));
    b->JoinHook(kLate);
    log.clear();
    engine.Frame(0);
    EXPECT_EQ(log, (std::vector<std::string>{"UX", "LX"}));
}
