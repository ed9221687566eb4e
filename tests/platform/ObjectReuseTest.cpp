// Destroyed prefab copies kept and reset for the next Instantiate: a reused copy must be
// what a fresh build would be, and anything that a reset could not restore is deleted.
#include "platform/content/ContentFixture.hpp"

#include <algorithm>
#include <string>
#include <vector>

using namespace lb;
using lbtest::ContentTest;

namespace {

// Where Spark callbacks write. It is null outside a running test, and Say then records nothing.
std::vector<std::string>* g_calls = nullptr;

// A reusable component with values of every kind a reset must restore, a handle to an
// object of its own copy, and state it changes while it runs.
struct Spark : Behaviour {
    using ReusableAs = Spark;
    float speed = 1;
    std::string label = "base";
    std::vector<float> numbers;
    Ref<GameObject> part;    // inside the copy
    PrefabRef next;
    int updates = 0;         // changed in play
    bool started = false;

    std::string_view TypeName() const override { return "ReuseSpark"; }
    // updates and started are not read here, so reading the prefab's data again cannot by itself
    // put them back; a reset has to return them to 0 and false another way.
    void Load(Fields& f) override {
        f.Read("speed", speed);
        f.Read("label", label);
        f.Read("numbers", numbers);
        f.Read("part", part);
        f.Read("next", next);
    }
    // The object's name is taken at the time of the call, so entries read like "Core.Awake", and a
    // renamed copy logs under its new name.
    void Say(const char* what) {
        if (g_calls) g_calls->push_back(gameObject().name + "." + what);
    }
    void Awake() override { Say("Awake"); }
    void OnEnable() override { Say("OnEnable"); }
    void Start() override {
        started = true;
        Say("Start");
    }
    // Each update moves loaded values away from the prefab. After one frame Flare's root spark has
    // speed 6 instead of 5, label "flare!" and three numbers instead of two, so play state left
    // over in a reused copy shows up in Describe.
    void Update() override {
        ++updates;
        speed += 1;
        label += "!";
        numbers.push_back(static_cast<float>(updates));
    }
    void OnDisable() override { Say("OnDisable"); }
    void OnDestroy() override { Say("OnDestroy"); }
};

// Same values, but its type never opted in to reuse.
struct Plain : Behaviour {
    std::string_view TypeName() const override { return "ReusePlain"; }
};

// Gives each test a scene holding only Anchor, two prefabs to copy, and a fresh call log. Tests
// compare copies through Describe and callback order through calls.
struct ReuseTest : ContentTest {
    std::vector<std::string> calls;
    void SetUp() override {
        ContentTest::SetUp();
        // The registry is one instance shared by the tests of a process, so only the first test to
        // get here adds the types. Both are added together, which is why asking for one is enough.
        if (!ComponentRegistry::Instance().Has("ReuseSpark")) {
            ComponentRegistry::Instance().Add<Spark>("ReuseSpark");
            ComponentRegistry::Instance().Add<Plain>("ReusePlain");
        }
        g_calls = &calls;
        std::string error;
        ASSERT_TRUE(LoadObjects(R"({"name": "Anchor"})", error)) << error;
        Prefab("Ember", R"({"name": "Ember", "components": [{"type": "ReuseSpark", "speed": 2}]})");
        // Flare gathers the states a reset must bring back: an inactive child with its own
        // position, a scaled child with a disabled spark, a reference to its own child, and a
        // reference to another prefab. It has three objects with one spark on each.
        Prefab("Flare", R"({"name": "Flare", "tag": "Fx", "layer": 3,
            "components": [{"type": "ReuseSpark", "speed": 5, "label": "flare", "numbers": [1, 2],
                            "part": "Flare/Core", "next": "Ember"}],
            "children": [{"name": "Core", "position": [1, 2], "active": false,
                          "components": [{"type": "ReuseSpark", "label": "core"}]},
                         {"name": "Tail", "scale": 2, "components": [{"type": "ReuseSpark", "enabled": false}]}]})");
    }
    void TearDown() override {
        // Cleared before the base class tears down, so a Spark callback that runs during that
        // teardown does not write into this test's vector.
        g_calls = nullptr;
        ContentTest::TearDown();
    }
    PrefabRef Get(const std::string& name) {
        auto p = PrefabLibrary::Instance().Find(name);
        EXPECT_TRUE(p) << name;
        return p;
    }
    void Frame() { engine.Frame(1 / 60.0f); }

    // What game code can see of a copy: every object's values and every spark's fields.
    static std::string Describe(GameObject& root) {
        // Builds plain text so that two copies can be compared in one step and a mismatch can be
        // read in the failure message. Positions are local, so the root's line also depends on
        // where the copy was placed.
        std::string out;
        root.VisitHierarchy(true, [&](const GameObject& g) {
            const Transform& t = g.transform();
            out += g.name + " tag=" + g.tag + " layer=" + std::to_string(int(g.layer)) +
                   " active=" + std::to_string(g.activeSelf()) + std::to_string(g.activeInHierarchy()) +
                   " parent=" + (t.parent() ? t.parent()->gameObject().name : "-") +
                   " children=" + std::to_string(t.childCount()) + " local=" + std::to_string(t.localPosition().x) +
                   "," + std::to_string(t.localPosition().y) + " scale=" + std::to_string(t.localScale().x) +
                   " components=" + std::to_string(g.components().size());
            for (Spark* s : g.GetComponents<Spark>()) {
                out += " [spark speed=" + std::to_string(s->speed) + " label=" + s->label +
                       " numbers=" + std::to_string(s->numbers.size()) + " part=" +
                       (s->part ? s->part->name : "-") + " next=" + (s->next ? s->next->name() : "-") +
                       " enabled=" + std::to_string(s->enabled()) + " live=" + std::to_string(s->isActiveAndEnabled()) +
                       " updates=" + std::to_string(s->updates) + " started=" + std::to_string(s->started) + "]";
            }
            out += "\n";
            return true;
        });
        return out;
    }
};

// Takes one copy through its whole cycle: build, play, destroy, keep, reuse. The fresh description
// and calls are recorded before the first frame, so they hold neither updates nor a Start, and the
// reused copy is compared at that same point.
TEST_F(ReuseTest, ADestroyedCopyComesBackAsAFreshOne) {
    const PrefabRef flare = Get("Flare");
    GameObject* first = scene().Instantiate(*flare, {0, 0, 0}, Quaternion{});
    ASSERT_TRUE(first);
    const std::string fresh = Describe(*first);
    const std::vector<std::string> freshCalls = calls;
    Frame();
    Frame();
    // Play changes it: values, position, name, tag, activity and a handle inside it.
    first->name = "Renamed";
    first->tag = "Other";
    // Core is inactive in the prefab, so waking it here checks that the reset also restores
    // activity.
    first->transform().Find("Core")->gameObject().SetActive(true);
    first->transform().Find("Tail")->SetLocalPosition({9, 9, 0});
    Ref<GameObject> held(first);
    Ref<GameObject> heldCore(&first->transform().Find("Core")->gameObject());
    // Makes sure play really changed the copy; without that, the equality tested after the reuse
    // would prove nothing.
    ASSERT_NE(Describe(*first), fresh);

    scene().Destroy(*first);
    EXPECT_TRUE(held) << "still there until the frame ends";
    calls.clear();
    Frame();
    EXPECT_FALSE(held) << "handles see a destroyed object, as before";
    EXPECT_FALSE(heldCore);
    EXPECT_EQ(scene().KeptForReuse(*flare), 1u);
    EXPECT_EQ(scene().Find("Renamed"), nullptr);
    // The one object left is Anchor.
    EXPECT_EQ(scene().objects().size(), 1u) << "a kept copy is not among the scene's objects";

    // Drops what the frame logged while destroying the copy, leaving only the calls of the next
    // Instantiate to compare with freshCalls.
    calls.clear();
    GameObject* again = scene().Instantiate(*flare, {4, 5, 0}, Quaternion{});
    ASSERT_EQ(again, first) << "the kept copy is the one reused";
    EXPECT_EQ(scene().KeptForReuse(*flare), 0u);
    EXPECT_EQ(again->transform().position().x, 4);
    // Describe includes the root's position, and the fresh copy stood at the origin while this one
    // was placed at (4, 5).
    again->transform().SetPosition({0, 0, 0});
    EXPECT_EQ(Describe(*again), fresh);
    EXPECT_EQ(calls, freshCalls) << "Awake and OnEnable again, in the same order";
    // The reused copy has the address held was made from, so a handle that checked nothing but the
    // pointer would be valid again here.
    EXPECT_FALSE(held) << "an old handle does not come back to life with the reuse";
    Spark* spark = again->GetComponent<Spark>();
    ASSERT_TRUE(spark->part) << "a reference inside the copy points at its own object again";
    EXPECT_EQ(&spark->part->transform(), again->transform().Find("Core"));
    EXPECT_EQ(scene().Find("Flare"), again);
    Frame();
    EXPECT_TRUE(spark->started);
    // The copy had two updates in its earlier life; 1 shows the count began again from 0 and did
    // not go on to 3.
    EXPECT_EQ(spark->updates, 1);
}

TEST_F(ReuseTest, ReusedCopiesJoinTheSceneListsInBuildOrder) {
    const PrefabRef flare = Get("Flare");
    // Flattens the scene's behaviour list and then its object list into names, so a changed order
    // in either gives a different vector.
    auto typesAndNames = [&] {
        std::vector<std::string> out;
        for (Behaviour* b : scene().behaviours()) out.push_back(b->gameObject().name);
        for (const auto& o : scene().objects()) out.push_back("obj:" + o->name);
        return out;
    };
    GameObject* a = scene().Instantiate(*flare, {}, Quaternion{});
    scene().Instantiate(*Get("Ember"), {}, Quaternion{});
    const auto freshOrder = typesAndNames();
    // The two copies are put away in separate frames, then taken out again in the original order.
    // Their places in the lists must follow the Instantiate calls, not the time they were put
    // away.
    scene().Destroy(*a);
    Frame();
    scene().Destroy(*scene().Find("Ember"));
    Frame();
    ASSERT_EQ(scene().KeptForReuse(*flare), 1u);
    scene().Instantiate(*flare, {}, Quaternion{});
    scene().Instantiate(*Get("Ember"), {}, Quaternion{});
    EXPECT_EQ(typesAndNames(), freshOrder);
}

// What play may do to a copy before it is destroyed; each makes it other than its prefab,
// so it is deleted rather than kept.
TEST_F(ReuseTest, ChangedCopiesAreDeletedNotKept) {
    // One way of altering a copy. The scene is passed along because creating and destroying
    // objects goes through it.
    struct Case {
        const char* what;
        std::function<void(GameObject& root, Scene& scene)> change;
    };
    const Case cases[] = {
        {"a child moved out", [](GameObject& root, Scene&) { root.transform().Find("Core")->SetParent(nullptr); }},
        {"a foreign child", [](GameObject& root, Scene& s) { s.CreateObject("Foreign", &root.transform()); }},
        {"a component added", [](GameObject& root, Scene&) { root.AddComponent<Spark>(); }},
        {"a component removed",
         [](GameObject& root, Scene& s) { s.Destroy(*root.transform().Find("Tail")->gameObject().GetComponent<Spark>()); }},
        {"a child destroyed first",
         [](GameObject& root, Scene& s) { s.Destroy(root.transform().Find("Tail")->gameObject()); }},
        {"children reordered", [](GameObject& root, Scene&) {
             // Detaching Core and attaching it again leaves the same children in another order,
             // Tail before Core. A check that only compared which children are present would not
             // notice.
             Transform* core = root.transform().Find("Core");
             core->SetParent(nullptr);
             core->SetParent(&root.transform());
         }},
    };
    const PrefabRef flare = Get("Flare");
    for (const Case& c : cases) {
        GameObject* g = scene().Instantiate(*flare, {}, Quaternion{});
        // Lets the copy start and play before it is altered.
        Frame();
        c.change(*g, scene());
        // Carries out what the change asked for, such as a deferred Destroy of Tail, so the root
        // is destroyed in the next step as a copy that is already different.
        Frame();
        scene().Destroy(*g);
        Frame();
        EXPECT_EQ(scene().KeptForReuse(*flare), 0u) << c.what;
        // Core is such a survivor in the first case: moved out of the copy, it is no longer under
        // the root that was destroyed.
        for (const auto& o : scene().objects()) // whatever survived goes, so cases stay apart
            if (o->name != "Anchor") scene().Destroy(*o);
        Frame();
    }
}

// Mixed holds one component whose type does not declare ReusableAs, and that rules out the whole
// copy. Pointing refers to Anchor, an object of the scene and not of the copy.
TEST_F(ReuseTest, PrefabsThatCannotBeResetAreNeverKept) {
    Prefab("Mixed", R"({"name": "Mixed", "components": [{"type": "ReuseSpark"}, {"type": "ReusePlain"}]})");
    Prefab("Pointing", R"({"name": "Pointing", "components": [{"type": "ReuseSpark", "part": "Anchor"}]})");
    for (const char* name : {"Mixed", "Pointing"}) {
        const PrefabRef p = Get(name);
        GameObject* g = scene().Instantiate(*p, {}, Quaternion{});
        ASSERT_TRUE(g) << name;
        scene().Destroy(*g);
        Frame();
        EXPECT_EQ(scene().KeptForReuse(*p), 0u) << name;
        // WarmReuse returns how many copies it built, so 0 means such a prefab is turned down
        // before use as well as after it.
        EXPECT_EQ(scene().WarmReuse(*p, 2), 0) << name;
    }
}

TEST_F(ReuseTest, WarmingBuildsUnwokenCopiesOfWhatCanSpawn) {
    const PrefabRef flare = Get("Flare"), ember = Get("Ember");
    const std::size_t objects = scene().objects().size(), behaviours = scene().behaviours().size();
    // Warming follows the prefab references in the data: Flare's "next" names Ember, so asking for
    // two gives 2 + 2 = 4 copies.
    EXPECT_EQ(scene().WarmReuse(*flare, 2), 4) << "two of it and two of the prefab it names";
    EXPECT_EQ(scene().KeptForReuse(*flare), 2u);
    EXPECT_EQ(scene().KeptForReuse(*ember), 2u);
    EXPECT_TRUE(calls.empty()) << "warm copies never wake";
    EXPECT_EQ(scene().objects().size(), objects);
    EXPECT_EQ(scene().behaviours().size(), behaviours);
    EXPECT_EQ(scene().Find("Flare"), nullptr);
    // The argument is a level to fill up to, not a number to add: two of each are already kept, so
    // nothing is built.
    EXPECT_EQ(scene().WarmReuse(*flare, 2), 0) << "already warm";

    GameObject* g = scene().Instantiate(*flare, {}, Quaternion{});
    ASSERT_TRUE(g);
    // The log was empty until this Instantiate, so its first entry shows the warm copy waking now,
    // root first.
    EXPECT_EQ(calls.front(), "Flare.Awake");
    Frame();
    EXPECT_TRUE(g->GetComponent<Spark>()->started);
    // Two were warm and one was handed out.
    EXPECT_EQ(scene().KeptForReuse(*flare), 1u);
}

// No test code calls WarmReuse here: loading a scene whose component names Flare warms Flare and,
// through it, Ember, four of each by default.
TEST_F(ReuseTest, ASceneWarmsWhatItsComponentsCanSpawn) {
    std::string error;
    ASSERT_TRUE(LoadObjects(R"({"name": "Gun", "components": [{"type": "ContentProbe", "bullet": "Flare"}]})", error))
        << error;
    EXPECT_EQ(scene().KeptForReuse(*Get("Flare")), 4u);
    EXPECT_EQ(scene().KeptForReuse(*Get("Ember")), 4u);

    // Six out at once in play: the next scene warms six.
    std::vector<GameObject*> out;
    // Four of these come from the warm copies and two have to be built. Once destroyed, the six
    // are kept together.
    for (int i = 0; i < 6; ++i) out.push_back(scene().Instantiate(*Get("Flare"), {}, Quaternion{}));
    for (GameObject* g : out) scene().Destroy(*g);
    Frame();
    EXPECT_EQ(scene().KeptForReuse(*Get("Flare")), 6u);
    ASSERT_TRUE(LoadObjects(R"({"name": "Gun", "components": [{"type": "ContentProbe", "bullet": "Flare"}]})", error))
        << error;
    // The highest number of Flares in use at once carries over to the next load and raises its
    // warm count from 4 to 6. Ember was not spawned in play and stays at the default.
    EXPECT_EQ(scene().KeptForReuse(*Get("Flare")), 6u);
    EXPECT_EQ(scene().KeptForReuse(*Get("Ember")), 4u);
}

// A prefab file may state its own warm count. The larger of that and the default applies: 12 stays
// 12, while 1 becomes 4.
TEST_F(ReuseTest, APrefabsWarmCountIsKeptReadyFromTheLoad) {
    // A burst of twelve, far above the default few.
    Write("prefabs/Burst.json", R"({"version": 1, "warm": 12, "root":
        {"name": "Burst", "components": [{"type": "ReuseSpark", "next": "Ember"}]}})");
    Write("prefabs/Few.json", R"({"version": 1, "warm": 1, "root":
        {"name": "Few", "components": [{"type": "ReuseSpark"}]}})");
    std::string error;
    ASSERT_TRUE(LoadObjects(R"({"name": "Gun", "components": [{"type": "ContentProbe", "bullet": "Burst"}]},
                               {"name": "Pistol", "components": [{"type": "ContentProbe", "bullet": "Few"}]})",
                            error))
        << error;
    const PrefabRef burst = Get("Burst");
    EXPECT_EQ(scene().KeptForReuse(*burst), 12u);
    EXPECT_EQ(scene().KeptForReuse(*Get("Ember")), 4u) << "what it spawns asks nothing: the default";
    EXPECT_EQ(scene().KeptForReuse(*Get("Few")), 4u) << "never fewer than the default";

    // The whole burst in one frame of the first play takes warm copies: none is built.
    std::vector<GameObject*> out;
    for (int i = 0; i < 12; ++i) {
        out.push_back(scene().Instantiate(*burst, {}, Quaternion{}));
        // Counts the kept copies down from 11 after the first Instantiate to 0 after the twelfth,
        // so each call took exactly one from the store.
        EXPECT_EQ(scene().KeptForReuse(*burst), static_cast<std::size_t>(11 - i));
    }
    Frame();
    for (GameObject* g : out) {
        ASSERT_TRUE(g);
        EXPECT_TRUE(g->GetComponent<Spark>()->started);
    }
    for (GameObject* g : out) scene().Destroy(*g);
    Frame();
    // The twelve go back into the store, ready for another burst of the same size.
    EXPECT_EQ(scene().KeptForReuse(*burst), 12u);
}

TEST_F(ReuseTest, AWarmCountThatIsNotACountOfCopiesIsAContentError) {
    // -1 and 257 lie just outside the allowed 0 to 256, 2.5 is not whole, and the last two are not
    // numbers. A null is refused too, not treated as if the field were left out.
    for (const char* bad : {"-1", "257", "2.5", "\"many\"", "null"}) {
        // Bad.json is rewritten under the same name in each pass, so the library is emptied first
        // and an earlier reading cannot answer for the new content.
        PrefabLibrary::Instance().Clear();
        Write("prefabs/Bad.json", std::string(R"({"version": 1, "warm": )") + bad +
                                      R"(, "root": {"name": "Bad", "components": [{"type": "ReuseSpark"}]}})");
        std::string error;
        EXPECT_FALSE(LoadObjects(R"({"name": "Gun", "components": [{"type": "ContentProbe", "bullet": "Bad"}]})", error))
            << bad;
        EXPECT_NE(error.find("Bad.json: field \"warm\": expected a whole number of copies from 0 to 256"),
                  std::string::npos)
            << bad << ": " << error;
    }
}

} // namespace
