// Copies of a scene object built ahead of their use: until handed out nothing of one is in
// play, and the copy handed out is the copy a build at that moment would have made.
#include "platform/content/ContentFixture.hpp"

#include "platform/Log.hpp"
#include "platform/audio/AudioComponents.hpp"
#include "platform/content/JsonDocument.hpp"
#include "platform/audio/AudioSource.hpp"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

using namespace lb;
using lbtest::ContentTest;

namespace {

// Where Ahead callbacks write; null outside a running test.
std::vector<std::string>* g_calls = nullptr;
// These counters are not reset between tests, so tests compare differences. g_made - g_gone is the
// number of Ahead components alive now.
int g_made = 0, g_gone = 0, g_behindMade = 0;

// Builds ahead; tells when it is made, woken and gone, and what its reference found.
struct Ahead : Behaviour {
    using BuildsAheadAs = Ahead;
    std::string label;
    Ref<GameObject> target;

    // Counting in the constructor and destructor shows a component being built or deleted even
    // when it never wakes and so logs nothing.
    Ahead() { ++g_made; }
    ~Ahead() override { ++g_gone; }
    std::string_view TypeName() const override { return "PrepAhead"; }
    void Load(Fields& f) override {
        f.Read("label", label);
        f.Read("target", target);
    }
    void Say(const std::string& what) {
        if (g_calls) g_calls->push_back(label + "." + what);
    }
    // Logs what the reference holds at this moment, which shows that references are already
    // resolved when a copy wakes.
    void Awake() override { Say("Awake target=" + (target ? target->name : std::string("-"))); }
    void OnEnable() override { Say("OnEnable"); }
    void Start() override { Say("Start"); }
    void OnDestroy() override { Say("OnDestroy"); }
};

// A type that never said it may be built ahead.
struct Behind : Behaviour {
    // Counted apart from Ahead, so a test can tell that a component of this type was not even
    // constructed.
    Behind() { ++g_behindMade; }
    std::string_view TypeName() const override { return "PrepBehind"; }
};

// Provides Subject, the object the tests copy. It has three objects (Subject, Inner, Extra) and
// five components: four Ahead, labelled core, inner, own and extra, and one AudioSource. The
// counts 3, 4 and 5 in the tests come from this.
struct PreparedCopyTest : ContentTest {
    std::vector<std::string> calls;
    void SetUp() override {
        ContentTest::SetUp();
        RegisterAudioComponents();
        // Types stay registered for the whole process, so only the first test adds them.
        if (!ComponentRegistry::Instance().Has("PrepAhead")) {
            ComponentRegistry::Instance().Add<Ahead>("PrepAhead");
            ComponentRegistry::Instance().Add<Behind>("PrepBehind");
        }
        g_calls = &calls;
        // The instance adds components and a child of its own to its template's: a build
        // registers the template's tree first, then the instance's additions.
        Prefab("Core", R"({"name": "Core",
            "components": [{"type": "PrepAhead", "label": "core", "target": "Inner"}],
            "children": [{"name": "Inner", "position": [1, 2],
                          "components": [{"type": "PrepAhead", "label": "inner", "target": "Outside"}]}]})");
        std::string error;
        ASSERT_TRUE(LoadObjects(R"({"name": "Outside"}, {"name": "Later"},
            {"prefab": "Core", "name": "Subject", "position": [10, 0],
             "components": [{"type": "PrepAhead", "label": "own"}, {"type": "AudioSource"}],
             "children": [{"name": "Extra", "components": [{"type": "PrepAhead", "label": "extra", "target": "Later"}]}]})",
                                error))
            << error;
        Frame(); // the scene's own start
        // Forgets what Subject itself logged while waking and starting, so later entries come from
        // copies.
        calls.clear();
    }
    void TearDown() override {
        // Cleared first, so that callbacks during the base teardown do not reach this test's
        // vector.
        g_calls = nullptr;
        ContentTest::TearDown();
    }
    void Frame() { engine.Frame(1 / 60.0f); }
    GameObject& Subject() { return *Find("Subject"); }

    // What game code can see of a copy.
    static std::string Describe(GameObject& root) {
        // References are written as object paths, which shows whether a target lies inside the
        // copy: core's reads "Subject/Inner".
        std::string out;
        root.VisitHierarchy(true, [&](const GameObject& g) {
            const Vector3 p = g.transform().position();
            out += g.name + " at " + std::to_string(p.x) + "," + std::to_string(p.y) + " children=" +
                   std::to_string(g.transform().childCount()) + " components=" + std::to_string(g.components().size());
            for (Ahead* a : g.GetComponents<Ahead>())
                out += " [" + a->label + " target=" + (a->target ? ObjectPathOf(*a->target) : "-") +
                       " live=" + std::to_string(a->isActiveAndEnabled()) + "]";
            out += "\n";
            return true;
        });
        return out;
    }

    // One Instantiate, and all that it did to the scene.
    struct Made {
        GameObject* root = nullptr;
        std::string looks;
        std::vector<std::string> calls, joined, logs;
        std::size_t sources = 0;
    };
    // Runs make and records its effects on the scene, so a prepared copy and a fresh build can be
    // compared member by member. A null result leaves looks empty, and the rest is recorded as
    // usual.
    Made Watch(const std::function<GameObject*()>& make) {
        Made m;
        calls.clear();
        // Taken before make runs. New behaviours are expected at the end of the scene's list, so
        // those from this index on are the ones the call added.
        const std::size_t behaviours = scene().behaviours().size(), sources = AudioSource::All().size();
        Log::StartCapture();
        m.root = make();
        m.logs = Log::StopCapture();
        m.calls = calls;
        for (std::size_t i = behaviours; i < scene().behaviours().size(); ++i) {
            Behaviour* b = scene().behaviours()[i];
            m.joined.push_back(b->gameObject().name + ":" + std::string(b->TypeName()));
        }
        m.sources = AudioSource::All().size() - sources;
        if (m.root) m.looks = Describe(*m.root);
        return m;
    }
};

TEST_F(PreparedCopyTest, APreparedCopyIsOutOfPlayUntilHandedOutThenItIsTheCopyABuildThenMakes) {
    const std::size_t objects = scene().objects().size(), behaviours = scene().behaviours().size(),
                      sources = AudioSource::All().size();
    // Read just before PrepareCopy, so that the difference counts only the components of the
    // prepared copy.
    const int made = g_made;
    Log::StartCapture();
    const std::uint64_t id = scene().PrepareCopy(Subject());
    EXPECT_TRUE(Log::StopCapture().empty()) << "a reference that finds nothing is told when the copy is used";
    ASSERT_NE(id, 0u);
    EXPECT_EQ(g_made - made, 4) << "built now";
    EXPECT_TRUE(calls.empty()) << "never woken";
    EXPECT_EQ(scene().objects().size(), objects);
    EXPECT_EQ(scene().behaviours().size(), behaviours);
    EXPECT_EQ(AudioSource::All().size(), sources) << "its sound source has left the list it joined when made";
    const std::vector<const GameObject*> kept = scene().KeptObjects();
    // Subject, Inner and Extra.
    ASSERT_EQ(kept.size(), 3u);
    Frame();
    EXPECT_TRUE(calls.empty()) << "nor played by a frame";

    // The scene changes before the copy is used: what its references find must be what the
    // scene holds then, as for a build at that moment.
    scene().Destroy(*Find("Outside"));
    // Later is destroyed here and created again below as a different object of the same name,
    // while Outside stays gone. A reference resolved during PrepareCopy would now hold a dead
    // handle, so it has to be looked up when the copy is handed out.
    scene().Destroy(*Find("Later"));
    Frame();
    scene().CreateObject("Later");

    // The first call passes the id and should hand out the prepared copy; the second passes none
    // and builds one now. Both get the same original and position, so their records must agree.
    const Made prepared = Watch([&] { return scene().Instantiate(id, Subject(), {3, 4, 0}, Quaternion{}); });
    const Made fresh = Watch([&] { return scene().Instantiate(Subject(), {3, 4, 0}, Quaternion{}); });
    ASSERT_TRUE(prepared.root && fresh.root);
    // KeptObjects lists the copy's root first, which makes this pointer comparison a test of
    // identity.
    EXPECT_EQ(prepared.root, kept.front()) << "the prepared copy is the one handed out";
    EXPECT_TRUE(scene().KeptObjects().empty());
    EXPECT_EQ(prepared.looks, fresh.looks);
    EXPECT_NE(prepared.looks.find("[extra target=Later"), std::string::npos) << prepared.looks;
    EXPECT_NE(prepared.looks.find("[inner target=-"), std::string::npos) << prepared.looks;
    EXPECT_NE(prepared.looks.find("[core target=Subject/Inner "), std::string::npos) << "its own: " << prepared.looks;
    EXPECT_EQ(prepared.calls, fresh.calls) << "woken in the order a build wakes them";
    EXPECT_EQ(prepared.calls.front(), "core.Awake target=Inner");
    EXPECT_EQ(prepared.joined, fresh.joined) << "the scene's list in build order (the instance's own after its template's)";
    // Four Ahead components and the AudioSource.
    EXPECT_EQ(prepared.joined.size(), 5u);
    EXPECT_EQ(prepared.logs, fresh.logs);
    // Only inner's reference to Outside is reported: Later exists again by name, so extra finds
    // it.
    ASSERT_EQ(prepared.logs.size(), 1u);
    EXPECT_NE(prepared.logs[0].find("no object \"Outside\""), std::string::npos) << prepared.logs[0];
    EXPECT_EQ(prepared.sources, 1u);
    EXPECT_EQ(fresh.sources, 1u);
    EXPECT_EQ(prepared.root->source(), Subject().source()) << "copies again like the original";

    calls.clear();
    Frame();
    // One from the prepared copy and one from the fresh one. Subject started during SetUp and does
    // not start again.
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "own.Start"), 2) << "both start on the next frame";
}

// Puts four originals that cannot be prepared through the same steps: PrepareCopy must return 0
// and leave no trace, and an ordinary Instantiate must then behave as if it had not been asked.
TEST_F(PreparedCopyTest, WhatCannotBeBuiltAheadIsNotBuiltAndIsCopiedAsBefore) {
    std::string error;
    ASSERT_TRUE(LoadObjects(R"({"name": "Mixed", "components": [{"type": "PrepAhead", "label": "mixed"},
                                                                  {"type": "PrepBehind"}]})",
                            error))
        << error;
    Frame();
    calls.clear();
    // Data the library would refuse (a misspelt field), copied all the same.
    const JsonDocumentRef doc = LoadJsonDocument(
        Write("broken.json", R"({"name": "Broken", "components": [{"type": "PrepAhead", "colour": 3}]})"));
    GameObject* broken = scene().CreateObject("BrokenHolder");
    // The source is set by hand, so this data reaches the copy without passing through the prefab
    // library.
    broken->SetSource(std::make_shared<DataPrefab>("Broken", doc, &doc->root));
    // Counts how often the coded template runs; PrepareCopy must not run it.
    int coded = 0;
    GameObject* code = scene().CreateObject("CodeHolder");
    code->SetSource(std::make_shared<CodePrefab>("Code", [&coded](Scene& s) {
        ++coded;
        return s.CreateObject("Code");
    }));
    GameObject* bare = scene().CreateObject("Bare");

    struct Case {
        const char* what;
        GameObject* original;
        std::size_t logged; // by the copy made afterwards, as by any build now
    };
    const Case cases[] = {
        {"a type that never allowed it", Find("Mixed"), 0},
        {"a content error", broken, 1},
        {"a template built in code", code, 0},
        {"no template at all", bare, 1},
    };
    for (const Case& c : cases) {
        const std::size_t objects = scene().objects().size(), behaviours = scene().behaviours().size();
        // The number of living Ahead components is compared, not the number made, because a
        // refused copy may be partly built as long as it is deleted again.
        const int behindMade = g_behindMade, alive = g_made - g_gone, codedBefore = coded;
        Log::StartCapture();
        // 0 stands for "nothing prepared".
        EXPECT_EQ(scene().PrepareCopy(*c.original), 0u) << c.what;
        EXPECT_TRUE(Log::StopCapture().empty()) << c.what;
        EXPECT_EQ(g_behindMade, behindMade) << c.what << ": refused before it was made";
        EXPECT_EQ(coded, codedBefore) << c.what;
        Frame();
        EXPECT_EQ(scene().objects().size(), objects) << c.what;
        EXPECT_EQ(scene().behaviours().size(), behaviours) << c.what;
        EXPECT_TRUE(calls.empty()) << c.what;
        EXPECT_TRUE(scene().KeptObjects().empty()) << c.what;
        EXPECT_EQ(g_made - g_gone, alive) << c.what << ": whatever was made of it is gone again";

        Log::StartCapture();
        // Passing id 0 on to Instantiate gives an ordinary build, so a caller can hand over
        // PrepareCopy's result without checking it.
        GameObject* copy = scene().Instantiate(0, *c.original, {}, Quaternion{});
        EXPECT_EQ(Log::StopCapture().size(), c.logged) << c.what;
        // The originals with broken data and with no template give null and one log line; the
        // other two give a copy and log nothing.
        EXPECT_EQ(copy != nullptr, c.original != broken && c.original != bare) << c.what;
        // Lets the copy just made start now, then drops its entries, so the next case begins with
        // an empty log.
        Frame();
        calls.clear();
    }
    EXPECT_EQ(coded, 1) << "built when asked for, not ahead";
}

// Follows a prepared copy to each of its ends: handed out and destroyed, dropped by its owner,
// made stale by a new template, and left over when the scene goes. In the first three, the number
// of Ahead components deleted is 4, one prepared copy's worth.
TEST_F(PreparedCopyTest, APreparedCopyIsUsedOnceAndGoesWithItsOwnerOrScene) {
    // Handed out, then destroyed: deleted like any copy, and its id builds afresh.
    std::uint64_t id = scene().PrepareCopy(Subject());
    GameObject* copy = scene().Instantiate(id, Subject(), {}, Quaternion{});
    ASSERT_TRUE(copy);
    Ref<GameObject> handle(copy);
    int gone = g_gone;
    scene().Destroy(*copy);
    Frame();
    EXPECT_FALSE(handle);
    EXPECT_EQ(g_gone - gone, 4);
    // Ahead allows building ahead but does not declare ReusableAs, so a destroyed copy is deleted
    // and not stored for another Instantiate.
    EXPECT_EQ(scene().KeptForReuse(*Subject().source()), 0u);
    int made = g_made;
    ASSERT_TRUE(scene().Instantiate(id, Subject(), {}, Quaternion{}));
    EXPECT_EQ(g_made - made, 4) << "used once: asked again, a new copy is built";

    // Dropped by its owner: deleted at once, never having woken.
    id = scene().PrepareCopy(Subject());
    calls.clear();
    gone = g_gone;
    scene().DropPrepared(id);
    // Checked without running a frame: unlike Destroy, DropPrepared does not wait for the end of
    // one.
    EXPECT_EQ(g_gone - gone, 4);
    EXPECT_TRUE(calls.empty()) << "no OnDestroy for what never woke";
    EXPECT_TRUE(scene().KeptObjects().empty());
    made = g_made;
    EXPECT_TRUE(scene().Instantiate(id, Subject(), {}, Quaternion{}));
    // An id whose copy was dropped is no error; Instantiate builds a new copy instead.
    EXPECT_EQ(g_made - made, 4);

    // The original given another template meanwhile: copied from that one.
    id = scene().PrepareCopy(Subject());
    Prefab("Other", R"({"name": "Other", "components": [{"type": "PrepAhead", "label": "other"}]})");
    GameObject& subject = Subject();
    const PrefabRef before = subject.source();
    // The prepared copy was built from the earlier template and no longer matches its original.
    subject.SetSource(PrefabLibrary::Instance().Find("Other"));
    gone = g_gone;
    GameObject* other = scene().Instantiate(id, subject, {}, Quaternion{});
    ASSERT_TRUE(other);
    EXPECT_EQ(other->name, "Other");
    EXPECT_EQ(g_gone - gone, 4) << "the stale copy is dropped";
    // Puts the template back, so the last part prepares a copy of the usual four components again.
    subject.SetSource(before);

    // Left unused when the scene goes: deleted with it, never woken.
    scene().PrepareCopy(Subject());
    Frame();
    calls.clear();
    gone = g_gone;
    std::string error;
    ASSERT_TRUE(LoadObjects(R"({"name": "Next"})", error)) << error;
    // Worked through: Subject and two copies of it hold 4 each and Other's copy holds 1, so 13 are
    // in play. With the unused prepared copy 17 are deleted, and 17 - 4 = 13 log OnDestroy.
    EXPECT_EQ(std::count_if(calls.begin(), calls.end(),
                            [](const std::string& c) { return c.find("OnDestroy") != std::string::npos; }),
              g_gone - gone - 4)
        << "only what was in play was told it is destroyed";
    // Confirms that at least a prepared copy's worth of components was deleted along with the old
    // scene.
    EXPECT_GE(g_gone - gone, 4);
}

} // namespace
