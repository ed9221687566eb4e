// Scene changes through the content loader: deferred to the end of the frame, the new
// scene's components waking then, and kept objects surviving.
#include "platform/content/ContentFixture.hpp"

using namespace lb;
using namespace lbtest;

namespace {

// What the switcher saw; kept outside it, since it is gone once the scene changes.
struct SwitchReport {
    // Also the guard that makes the switcher ask only once.
    bool asked = false;
    std::string sceneAfterAsking, sceneInLateUpdate;
    bool sawItselfAfterAsking = false;
    bool destroyed = false;
};
// Shared by the tests in this process, so SetUp has to clear it; a leftover "asked" would stop the
// next switcher from asking.
SwitchReport g_switch;

// Asks for a scene change in its first Update, then keeps looking at the scene it is in.
struct SceneSwitcher : Behaviour {
    std::string next;
    std::string_view TypeName() const override { return "SceneSwitcher"; }
    void Load(Fields& f) override { f.Read("next", next); }
    void Update() override {
        if (g_switch.asked) return;
        g_switch.asked = true;
        SceneManager::Get().LoadScene(next);
        // Read straight after the request, in the same Update, to show that LoadScene has not yet
        // replaced the active scene.
        g_switch.sceneAfterAsking = SceneManager::Get().activeScene().name();
        g_switch.sawItselfAfterAsking = SceneManager::Get().activeScene().Find("Switcher") == &gameObject();
    }
    void LateUpdate() override { g_switch.sceneInLateUpdate = SceneManager::Get().activeScene().name(); }
    void OnDestroy() override { g_switch.destroyed = true; }
};

// Records the frame it woke in, and asks to outlive scene changes when told to.
struct Waker : Behaviour {
    bool keep = false;
    // Stays at -1 until Awake runs, because 0 is a real frame number and is the one the tests
    // expect.
    long long awokeInFrame = -1;
    std::string_view TypeName() const override { return "Waker"; }
    void Load(Fields& f) override { f.Read("keep", keep); }
    void Awake() override {
        awokeInFrame = static_cast<long long>(Engine::Current().time().frameCount());
        if (keep) SceneManager::Get().DontDestroyOnLoad(gameObject());
    }
};

// Writes a two-scene build list, Menu at index 0 and Nivel_1 at index 1, and loads only the list.
// Each test then starts Menu itself, so it can change the files first.
class ContentSceneLoading : public ContentTest {
protected:
    void SetUp() override {
        ContentTest::SetUp();
        g_switch = {};
        auto& registry = ComponentRegistry::Instance();
        // The registry is one instance shared by the tests, so a type is added only if an earlier
        // test has not done so.
        if (!registry.Has("SceneSwitcher")) registry.Add<SceneSwitcher>("SceneSwitcher");
        if (!registry.Has("Waker")) registry.Add<Waker>("Waker");
        Write("scenes/Menu.json", R"({"version": 1, "objects": [
            {"name": "Switcher", "components": [{"type": "SceneSwitcher", "next": "Nivel_1"}]},
            {"name": "AccesoFicheros", "components": [{"type": "Waker", "keep": true}]},
            {"name": "MenuOnly"}]})");
        Write("scenes/Nivel_1.json", R"({"version": 1, "objects": [
            {"name": "LevelManager", "components": [{"type": "Waker"}]}]})");
        Write("build.json", R"({"scenes": ["scenes/Menu.json", "scenes/Nivel_1.json"]})");
        std::string error;
        ASSERT_TRUE(engine.scenes().LoadBuildList((dir / "build.json").string(), error)) << error;
    }
};

TEST_F(ContentSceneLoading, LoadIsDeferredAndTheNewSceneWakesAtTheEndOfTheFrame) {
    std::string error;
    // LoadNow switches at once, unlike LoadScene, so Menu is in place before the first frame.
    ASSERT_TRUE(engine.scenes().LoadNow(0, error)) << error;
    ASSERT_NE(Probe<SceneSwitcher>("Switcher"), nullptr);

    engine.Frame(1 / 60.0f); // frame 0: the switcher asks in its Update
    EXPECT_TRUE(g_switch.asked);
    EXPECT_EQ(g_switch.sceneAfterAsking, "Menu") << "calls after LoadScene still act on the old scene";
    EXPECT_TRUE(g_switch.sawItselfAfterAsking);
    EXPECT_EQ(g_switch.sceneInLateUpdate, "Menu") << "the rest of the frame still runs the old scene";
    EXPECT_TRUE(g_switch.destroyed);

    EXPECT_EQ(scene().name(), "Nivel_1");
    // The switcher asked by name, yet the scene knows its place in the build list.
    EXPECT_EQ(scene().buildIndex(), 1);
    auto* manager = Probe<Waker>("LevelManager");
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->awokeInFrame, 0) << "woken at the end of the frame that asked";
    EXPECT_EQ(Find("MenuOnly"), nullptr);

    // The kept object is looked up in the persistent scene, since it no longer belongs to the one
    // that was replaced.
    GameObject* kept = engine.scenes().persistentScene().Find("AccesoFicheros");
    ASSERT_NE(kept, nullptr) << "an object kept across loads survives";
    // Still frame 0: the object woke with Menu and its component came through the change
    // unaltered.
    EXPECT_EQ(kept->GetComponent<Waker>()->awokeInFrame, 0);
}

TEST_F(ContentSceneLoading, AFailedLoadLeavesTheOldSceneRunning) {
    // Replaces the file after the build list was read. Menu still loads, so the damage shows only
    // when the switcher asks for Nivel_1.
    Write("scenes/Nivel_1.json",
          R"({"version": 1, "objects": [{"name": "Broken", "components": [{"type": "Nope"}]}]})");
    std::string error;
    ASSERT_TRUE(engine.scenes().LoadNow(0, error)) << error;
    engine.Frame(1 / 60.0f);
    EXPECT_EQ(scene().name(), "Menu");
    // Nobody is there to receive an error string from a deferred load, so the engine keeps the
    // message.
    EXPECT_NE(engine.loadError().find("Nivel_1.json: object \"Broken\": field \"type\""), std::string::npos)
        << engine.loadError();
    EXPECT_NE(Find("MenuOnly"), nullptr);
}

// Installs the loader from the asset folder's build.json, then again with a text where the list of
// scenes belongs, which must fail and name the field.
TEST_F(ContentSceneLoading, InstallReadsTheBuildListFromTheAssets) {
    engine.app().SetAssetDir(dir.string());
    std::string error;
    ASSERT_TRUE(InstallContentLoader(engine, &error)) << error;
    EXPECT_EQ(engine.scenes().sceneCountInBuildSettings(), 2);
    EXPECT_EQ(engine.scenes().BuildIndexByName("Nivel_1"), 1);

    Write("build.json", R"({"scenes": "Menu"})");
    EXPECT_FALSE(InstallContentLoader(engine, &error));
    EXPECT_NE(error.find("build.json: field \"scenes\""), std::string::npos) << error;
}

} // namespace
