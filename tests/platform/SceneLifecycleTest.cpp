/*
 * Records the lifecycle callbacks of components as strings and checks their order, so a missing,
 * extra or misplaced call shows up. Each Probe writes its id and the callback's name through
 * g_log, which the fixture points at its own list for the length of a test. Tests build objects,
 * then run engine frames by hand; work the engine defers, such as destruction and scene loads, is
 * visible only after the frame that carries it out. SceneLoadTest adds a loader that builds scenes
 * in code, so loading needs no files.
 */
#include "platform/Engine.hpp"
#include "platform/Scene.hpp"

#include <gtest/gtest.h>
#include <functional>

using namespace lb;

namespace {

std::vector<std::string>* g_log = nullptr;

struct Probe : Behaviour {
    explicit Probe(std::string i = "") : id(std::move(i)) {}
    std::string id;
    void Say(const std::string& what) {
        if (g_log) g_log->push_back(id + "." + what);
    }
    void Awake() override { Say("Awake"); }
    void OnEnable() override { Say("OnEnable"); }
    void Start() override { Say("Start"); }
    void FixedUpdate() override {
        // Off by default because fixed steps follow accumulated time, not frames, and would land
        // in the logs of tests that do not care about them.
        if (logFixed) Say("FixedUpdate");
    }
    bool logFixed = false;
    void Update() override {
        Say("Update");
        if (onUpdate) onUpdate();
    }
    std::function<void()> onUpdate;
    void LateUpdate() override { Say("LateUpdate"); }
    void OnDisable() override { Say("OnDisable"); }
    void OnDestroy() override { Say("OnDestroy"); }
};

struct LifecycleTest : ::testing::Test {
    // Declared before engine and so destroyed after it. TearDown also nulls g_log before either
    // goes, which keeps callbacks raised while the engine is destroyed out of the list.
    std::vector<std::string> log;
    Engine engine;
    Scene* scene = nullptr;
    void SetUp() override {
        g_log = &log;
        scene = &engine.scenes().NewEmptyScene();
    }
    void TearDown() override { g_log = nullptr; }
    Probe* Make(const std::string& id, Transform* parent = nullptr) {
        GameObject* g = scene->CreateObject(id, parent);
        return g->AddComponent<Probe>(id);
    }
    void Frame() { engine.Frame(1 / 60.0f); }
};

TEST_F(LifecycleTest, CallbacksInFrameOrder) {
    Make("a")->logFixed = true;
    Frame(); // 1/60 s: no fixed step yet
    Frame(); // 2/60 s >= 0.02 s: one fixed step
    // Awake and OnEnable come from AddComponent, before a frame has run; Start waits for the first
    // frame. The second frame shows the fixed step running ahead of Update: the 0.0333 s gathered
    // by then hold one step of 0.02 s, not two.
    EXPECT_EQ(log, (std::vector<std::string>{"a.Awake", "a.OnEnable", "a.Start", "a.Update", "a.LateUpdate",
                                             "a.FixedUpdate", "a.Update", "a.LateUpdate"}));
}

TEST_F(LifecycleTest, InactiveObjectsGetNoCallbacksUntilActivated) {
    GameObject* g = scene->CreateObject("a");
    g->SetActive(false);
    g->AddComponent<Probe>("a");
    Frame();
    EXPECT_TRUE(log.empty());
    g->SetActive(true);
    Frame();
    EXPECT_EQ(log, (std::vector<std::string>{"a.Awake", "a.OnEnable", "a.Start", "a.Update", "a.LateUpdate"}));
    log.clear();
    g->SetActive(false);
    EXPECT_EQ(log, (std::vector<std::string>{"a.OnDisable"}));
}

TEST_F(LifecycleTest, ParentDeactivationReachesChildren) {
    Probe* parent = Make("p");
    Make("c", &parent->transform());
    log.clear();
    // Only the parent is switched off, yet the child gets its OnDisable right after it and Find no
    // longer returns it.
    parent->gameObject().SetActive(false);
    EXPECT_EQ(log, (std::vector<std::string>{"p.OnDisable", "c.OnDisable"}));
    EXPECT_EQ(scene->Find("c"), nullptr);
}

TEST_F(LifecycleTest, BuildBatchWakesAfterEveryComponentExists) {
    scene->BeginBuild();
    Make("a");
    Make("b");
    EXPECT_TRUE(log.empty());
    scene->EndBuild();
    // Waking goes component by component: a gets both calls before b gets its first, rather than
    // both Awakes running before both OnEnables.
    EXPECT_EQ(log, (std::vector<std::string>{"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable"}));
}

TEST_F(LifecycleTest, DestructionIsDeferredToTheEndOfTheFrame) {
    Probe* a = Make("a");
    Make("child", &a->transform());
    Frame();
    log.clear();
    Ref<Probe> ref(a);
    scene->Destroy(a->gameObject());
    EXPECT_TRUE(ref);
    // The request leaves everything in place until the next frame ends: the reference still holds
    // and both objects are listed, the child included, which goes with its parent.
    EXPECT_EQ(scene->objects().size(), 2u);
    Frame();
    // The frame still updated nothing destroyed: components are torn down at its end.
    EXPECT_EQ(log, (std::vector<std::string>{"a.Update", "child.Update", "a.LateUpdate", "child.LateUpdate",
                                             "a.OnDisable", "a.OnDestroy", "child.OnDisable", "child.OnDestroy"}));
    EXPECT_FALSE(ref);
    EXPECT_TRUE(scene->objects().empty());
}

TEST_F(LifecycleTest, AComponentDestroyedAloneLeavesItsObjectAtTheEndOfTheFrame) {
    Probe* a = Make("a");
    Probe* extra = a->gameObject().AddComponent<Probe>("x");
    Probe* b = Make("b");
    Probe* doomed = b->gameObject().AddComponent<Probe>("y");
    Frame();
    log.clear();
    scene->Destroy(*extra);
    scene->Destroy(b->gameObject());
    scene->Destroy(*doomed); // on an object that goes whole anyway
    Frame();
    EXPECT_EQ(a->gameObject().components().size(), 2u); // its transform and a
    EXPECT_EQ(a->gameObject().GetComponent<Probe>(), a);
    EXPECT_EQ(scene->objects().size(), 1u);
    log.clear();
    Frame();
    EXPECT_EQ(log, (std::vector<std::string>{"a.Update", "a.LateUpdate"}));
}

// What an Update does to components later in the same pass is seen by that pass, as in a
// plain walk over the scene's components: enabled ones update, disabled or destroyed-now
// ones do not, destroyed ones finish the frame, new ones wait for the next frame. Each case runs a few frames so the engine's
// per-hook lists are built before the change and rebuilt after it.
TEST_F(LifecycleTest, ChangesMadeDuringAnUpdatePassReachTheRestOfThatPass) {
    struct Case {
        const char* name;
        std::function<void(Probe& b, Probe& c)> act; // done by a's Update in the third frame
        std::vector<std::string> third, fourth;      // the Update calls logged in those frames
    };
    const std::vector<Case> cases = {
        {"nothing", [](Probe&, Probe&) {}, {"a", "c"}, {"a", "c"}},
        {"enable b", [](Probe& b, Probe&) { b.SetEnabled(true); }, {"a", "b", "c"}, {"a", "b", "c"}},
        {"activate b", [](Probe& b, Probe&) { b.gameObject().SetActive(true); }, {"a", "b", "c"}, {"a", "b", "c"}},
        {"disable c", [](Probe&, Probe& c) { c.SetEnabled(false); }, {"a"}, {"a"}},
        {"destroy c", [](Probe&, Probe& c) { c.gameObject().scene().Destroy(c.gameObject()); }, {"a", "c"}, {"a"}},
        {"destroy c now", [](Probe&, Probe& c) { c.gameObject().scene().DestroyImmediate(c.gameObject()); }, {"a"}, {"a"}},
        {"create d", [](Probe& b, Probe&) { b.gameObject().scene().CreateObject("d")->template AddComponent<Probe>("d"); },
         {"a", "c"}, {"a", "c", "d"}},
    };
    for (const Case& tc : cases) {
        SCOPED_TRACE(tc.name);
        Engine fresh;
        Scene& sc = fresh.scenes().NewEmptyScene();
        auto make = [&](const char* id) { return sc.CreateObject(id)->AddComponent<Probe>(id); };
        Probe* a = make("a");
        Probe* b = make("b");
        Probe* c = make("c");
        b->SetEnabled(false);
        // Here the component is enabled and its object inactive, so SetActive in act is the one
        // change that lets b update.
        if (std::string(tc.name) == "activate b") {
            b->SetEnabled(true);
            b->gameObject().SetActive(false);
        }
        int frame = 0;
        // Captures frame by reference, and the loop below counts with that same variable, so act
        // fires once, in the third frame (index 2).
        a->onUpdate = [&] {
            if (frame == 2) tc.act(*b, *c);
        };
        std::vector<std::vector<std::string>> updates;
        for (frame = 0; frame < 4; ++frame) {
            log.clear();
            fresh.Frame(1 / 60.0f);
            std::vector<std::string> u;
            // Keeps the ids of plain Update calls. ".Update" is 7 characters, so "a.Update" yields
            // "a", while "a.LateUpdate" ends in "eUpdate" and fails on the dot. The size test
            // comes first because size() - 7 is unsigned and would wrap on a shorter line.
            for (const std::string& line : log)
                if (line.size() > 7 && line.compare(line.size() - 7, 7, ".Update") == 0) u.push_back(line.substr(0, line.size() - 7));
            updates.push_back(u);
        }
        EXPECT_EQ(updates[1], (std::vector<std::string>{"a", "c"}));
        EXPECT_EQ(updates[2], tc.third);
        EXPECT_EQ(updates[3], tc.fourth);
    }
}

TEST_F(LifecycleTest, LookupsByNameTagAndPath) {
    Probe* root = Make("CanvasInfo");
    Probe* bar = Make("BarraVida", &root->transform());
    bar->gameObject().tag = "Bar";
    EXPECT_EQ(scene->Find("BarraVida"), &bar->gameObject());
    EXPECT_EQ(scene->Find("CanvasInfo/BarraVida"), &bar->gameObject());
    EXPECT_EQ(scene->FindWithTag("Bar"), &bar->gameObject());
    EXPECT_EQ(root->transform().Find("BarraVida"), &bar->transform());
    EXPECT_EQ(root->transform().Find("Missing/X"), nullptr);
    bar->gameObject().SetActive(false);
    EXPECT_EQ(scene->Find("BarraVida"), nullptr);               // finds active objects only
    EXPECT_EQ(root->transform().Find("BarraVida"), &bar->transform()); // child paths see inactive ones
}

TEST_F(LifecycleTest, MessagesAndDelayedCallsByName) {
    Probe* a = Make("a");
    int jumps = 0;
    a->RegisterMethod("Saltar", [&] { ++jumps; });
    EXPECT_TRUE(a->gameObject().SendMessage("Saltar"));
    EXPECT_FALSE(a->gameObject().SendMessage("Volar"));
    a->Invoke("Saltar", 0.1f);
    // Five frames make 0.083 s, short of the 0.1 s delay, so jumps still holds the one from
    // SendMessage. The sixth reaches 0.1 s and fires the call, which is then no longer pending.
    for (int i = 0; i < 5; ++i) Frame();
    EXPECT_EQ(jumps, 1);
    Frame();
    EXPECT_EQ(jumps, 2);
    EXPECT_FALSE(a->IsInvoking("Saltar"));
}

TEST_F(LifecycleTest, AMethodThatRegistersOthersWhileItRunsKeepsItsOwnState) {
    Probe* a = Make("a");
    std::vector<std::string> said;
    // Registering moves the method list; the running method's captures must survive it.
    const std::string words = "a text long enough to live on the heap, not inside the string";
    // words is captured by value and read again after the forty registrations, and the captured a
    // is read in each of them, so the callable must stay alive until it returns.
    a->RegisterMethod("Crecer", [a, words, &said] {
        for (int i = 0; i < 40; ++i) a->RegisterMethod("m" + std::to_string(i), [] {});
        said.push_back(words);
    });
    EXPECT_TRUE(a->CallMethod("Crecer"));
    EXPECT_TRUE(a->CallMethod("m39"));
    EXPECT_EQ(said, std::vector<std::string>{words});
}

struct Spawner : Behaviour {
    std::vector<std::string>* out = nullptr;
    // Never suspends: co_return is what makes it a coroutine, and it ends inside StartRoutine
    // while Inner is still waiting. out must be set before either routine starts.
    Routine Co() {
        out->push_back("outer-1");
        StartRoutine(Inner());
        out->push_back("outer-2");
        co_return;
    }
    Routine Inner() {
        out->push_back("inner-1");
        co_await WaitFrame{};
        out->push_back("inner-2");
    }
};

TEST_F(LifecycleTest, RoutineStartedInsideAnotherRunsItsFirstStepAtOnce) {
    auto* s = scene->CreateObject("s")->AddComponent<Spawner>();
    s->out = &log;
    s->StartRoutine(s->Co());
    EXPECT_EQ(log, (std::vector<std::string>{"outer-1", "inner-1", "outer-2"}));
    Frame();
    EXPECT_EQ(log.back(), "inner-2");
}

// Scenes by build index through a loader that builds them in code.
struct SceneLoadTest : LifecycleTest {
    void SetUp() override {
        // Runs first so that g_log is set by the time the loader's Probes wake.
        LifecycleTest::SetUp();
        engine.scenes().SetBuildList({"scenes/Menu.json", "scenes/Nivel_1.json"});
        engine.scenes().SetLoader([this](const std::string& path, Scene& s, std::string& error) {
            if (path.find("Broken") != std::string::npos) {
                error = path + ": object \"X\": field \"y\": broken";
                return false;
            }
            GameObject* g = s.CreateObject("Root" + SceneManager::NameFromPath(path));
            g->AddComponent<Probe>(g->name);
            return true;
        });
        std::string error;
        ASSERT_TRUE(engine.scenes().LoadNow(0, error)) << error;
        // scene still points at the empty scene the base made, which LoadNow has replaced as the
        // active one, so it is set again.
        scene = &engine.scenes().activeScene();
    }
};

TEST_F(SceneLoadTest, LoadIsDeferredAndCallsAfterItActOnTheOldScene) {
    EXPECT_EQ(engine.scenes().activeScene().name(), "Menu");
    EXPECT_EQ(engine.scenes().activeScene().buildIndex(), 0);
    Frame();
    log.clear();
    engine.scenes().LoadScene(1);
    EXPECT_EQ(engine.scenes().activeScene().name(), "Menu");
    EXPECT_NE(engine.scenes().activeScene().Find("RootMenu"), nullptr);
    Frame();
    EXPECT_EQ(engine.scenes().activeScene().name(), "Nivel_1");
    EXPECT_EQ(engine.scenes().activeScene().buildIndex(), 1);
    // The old scene finishes its frame and is torn down before the new one wakes. RootNivel_1 has
    // no Start or Update yet, since those wait for the next frame.
    EXPECT_EQ(log, (std::vector<std::string>{"RootMenu.Update", "RootMenu.LateUpdate", "RootMenu.OnDisable",
                                             "RootMenu.OnDestroy", "RootNivel_1.Awake", "RootNivel_1.OnEnable"}));
}

TEST_F(SceneLoadTest, SurvivorsKeepLivingAcrossLoads) {
    GameObject* keep = engine.scenes().activeScene().CreateObject("AccesoFicheros");
    keep->AddComponent<Probe>("keep");
    // Moves the object to the persistent scene without replacing it, so the pointer stays good
    // across the load.
    engine.scenes().DontDestroyOnLoad(*keep);
    engine.scenes().LoadScene(1);
    Frame();
    EXPECT_EQ(engine.scenes().persistentScene().Find("AccesoFicheros"), keep);
    log.clear();
    Frame();
    EXPECT_NE(std::find(log.begin(), log.end(), "keep.Update"), log.end());
}

TEST_F(SceneLoadTest, BrokenSceneKeepsTheOldOneAndReportsTheError) {
    // Index 1 now names a path the loader refuses. The load is tried during the frame, and the
    // loader's own text comes out through loadError.
    engine.scenes().SetBuildList({"scenes/Menu.json", "scenes/Broken.json"});
    engine.scenes().LoadScene(1);
    Frame();
    EXPECT_EQ(engine.scenes().activeScene().name(), "Menu");
    EXPECT_NE(engine.loadError().find("field \"y\""), std::string::npos);
}

TEST_F(SceneLoadTest, TimeSinceLevelLoadRestartsWithEachScene) {
    for (int i = 0; i < 30; ++i) Frame();
    EXPECT_NEAR(engine.time().timeSinceLevelLoad(), 0.5, 1e-4);
    engine.scenes().LoadScene(1);
    Frame();
    // The load comes at the end of the frame, so that frame's 1/60 s belongs to the old scene and
    // the timer reads zero, not 0.0167.
    EXPECT_NEAR(engine.time().timeSinceLevelLoad(), 0.0, 1e-4);
}

} // namespace

// The scenes flush in turn at the end of a frame: what the active scene's teardown destroys
// in the persistent one (already flushed) goes at the end of the next frame, even when that
// frame asks for nothing more; and a destroy asked between frames goes at the next end.
TEST_F(LifecycleTest, DestroysAskedDuringOrBetweenFlushesAreDoneAtTheNextEnd) {
    struct Takes : Behaviour {
        GameObject* other = nullptr;
        // Asks for a destroy in another scene from inside a flush, so the request arrives after
        // that scene has had its turn.
        void OnDestroy() override { other->scene().Destroy(*other); }
    };
    Scene& persistent = engine.scenes().persistentScene();
    GameObject* kept = persistent.CreateObject("kept");
    Ref<GameObject> keptRef(kept);
    GameObject* dying = scene->CreateObject("dying");
    dying->AddComponent<Takes>()->other = kept;
    Frame();
    scene->Destroy(*dying);
    Frame();
    EXPECT_TRUE(scene->objects().empty());
    EXPECT_TRUE(keptRef) << "flushed before the request";
    // No new request is made before this frame, so the leftover must be remembered from the last
    // one.
    Frame();
    EXPECT_FALSE(keptRef);
    EXPECT_TRUE(persistent.objects().empty());

    Probe* p = Make("p");
    // Quiet frames first, so the flush has had nothing to do when the request arrives between
    // frames.
    Frame();
    Frame();
    log.clear();
    scene->Destroy(p->gameObject());
    Frame();
    EXPECT_EQ(log, (std::vector<std::string>{"p.Update", "p.LateUpdate", "p.OnDisable", "p.OnDestroy"}));
    EXPECT_TRUE(scene->objects().empty());
}
