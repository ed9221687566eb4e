// A loaded scene's components that wait under inactive objects make room for their first
// use right after the load (so a panel first opened in play allocates nothing); those
// already woken, and the values of all, are left as they are.
#include "platform/content/ContentFixture.hpp"

#include <string>

using namespace lb;
using lbtest::ContentTest;

namespace {

// Counts the calls to its two hooks, so the test can tell whether room was made, how often and in
// what order. The test loads one component in each state (active, under an inactive parent,
// disabled), reads the counters, then activates the parent and runs a frame.
struct Roomy : Behaviour {
    std::string label = "base";
    int reserves = 0, awakes = 0;
    bool reservedBeforeAwake = false;
    std::string_view TypeName() const override { return "WaitRoomy"; }
    void Load(Fields& f) override { f.Read("label", label); }
    void ReserveForPlay() override { ++reserves; }
    void Awake() override {
        ++awakes;
        // Taken at the moment of waking, since the final counts alone could not show which call
        // came first.
        reservedBeforeAwake = reserves > 0;
    }
};

struct WaitingComponentsTest : ContentTest {
    void SetUp() override {
        ContentTest::SetUp();
        // The registry outlives a single test, so the name is added only if absent.
        if (!ComponentRegistry::Instance().Has("WaitRoomy")) ComponentRegistry::Instance().Add<Roomy>("WaitRoomy");
    }
    Roomy* At(const std::string& name) {
        for (const auto& o : scene().objects())
            if (o->name == name) return o->GetComponent<Roomy>();
        return nullptr;
    }
};

TEST_F(WaitingComponentsTest, OnlyWhatHasNotWokenMakesRoomAndOnlyOnce) {
    std::string error;
    // Text is not inactive itself: only its parent Panel keeps it waiting.
    ASSERT_TRUE(LoadObjects(R"({"name": "Shown", "components": [{"type": "WaitRoomy", "label": "shown"}]},
        {"name": "Panel", "active": false, "children": [
            {"name": "Text", "components": [{"type": "WaitRoomy", "label": "text"}]}]},
        {"name": "Off", "components": [{"type": "WaitRoomy", "label": "off", "enabled": false}]})",
                            error))
        << error;
    Roomy* shown = At("Shown");
    Roomy* text = At("Text");
    Roomy* off = At("Off");
    ASSERT_TRUE(shown && text && off);
    EXPECT_EQ(shown->reserves, 0) << "woken with the scene: its first use is over";
    EXPECT_EQ(off->reserves, 0) << "a disabled component wakes all the same";
    EXPECT_EQ(text->reserves, 1);
    EXPECT_EQ(text->awakes, 0);
    EXPECT_EQ(text->label, "text") << "values stay as loaded";

    // Panel carries no Roomy, so At cannot reach it.
    for (const auto& o : scene().objects())
        if (o->name == "Panel") o->SetActive(true);
    // Awake is checked only after this frame, so it may run in SetActive or here.
    engine.Frame(1 / 60.0f);
    EXPECT_EQ(text->awakes, 1);
    EXPECT_TRUE(text->reservedBeforeAwake);
    EXPECT_EQ(text->reserves, 1) << "not again in play";
}

} // namespace
