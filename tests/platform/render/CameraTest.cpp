/*
 * Checks the camera on a bare Engine with an empty scene, so only coordinates and camera lookup
 * are tested and no picture is drawn. One test converts fixed points between world and screen in
 * both directions. The others change tags, enabled flags, active flags and lifetimes, and ask
 * Camera::main() after the changes. The last of them runs a script of steps that build on each
 * other and compares main() with a plain search through the cameras.
 */
#include "platform/Engine.hpp"
#include "platform/GameObject.hpp"
#include "platform/Scene.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/Renderer.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace lb {
namespace {

class RenderCameraTest : public ::testing::Test {
protected:
    // The scene belongs to engine_, so scene_ is valid only as long as the fixture. Googletest
    // builds a new fixture for each test, so no camera is carried over from one to the next.
    void SetUp() override { scene_ = &engine_.scenes().NewEmptyScene("Cam"); }
    // The size is half the height of the view in world units: 5 shows 10 units from bottom to top.
    Camera* MakeCamera(const char* tag, Vector3 at, float size) {
        GameObject* g = scene_->CreateObject("Camera");
        g->tag = tag;
        g->transform().SetPosition(at);
        auto* c = g->AddComponent<Camera>();
        c->orthographicSize = size;
        return c;
    }
    Engine engine_;
    Scene* scene_ = nullptr;
};

// A pair of matching points, read in both directions. World z plays no part in the comparison;
// screen y grows downwards.
struct ConversionCase {
    Vector3 world;
    Vector2 screen;
};

TEST_F(RenderCameraTest, WorldAndScreenConvertBothWays) {
    // Centred on (10, 5), half height 5: 72 logical pixels per unit, 8.89 units each side.
    Camera* cam = MakeCamera("MainCamera", {10, 5, -10}, 5);
    // The last row by hand: (11, 4) is one unit right of and one below the centre, so x = 640 + 72
    // = 712 and y = 360 + 72 = 432.
    const ConversionCase cases[] = {
        {{10, 5, 0}, {640, 360}},
        {{10, 10, 0}, {640, 0}},          // top edge: y up in the world, down on screen
        {{10, 0, 0}, {640, 720}},         // bottom edge
        {{10 - 5 * 16.0f / 9, 10, 0}, {0, 0}}, // top-left corner
        {{10 + 5 * 16.0f / 9, 0, 0}, {1280, 720}},
        {{11, 4, 0}, {712, 432}},
    };
    for (const auto& c : cases) {
        const Vector2 s = cam->WorldToScreenPoint(c.world);
        EXPECT_NEAR(s.x, c.screen.x, 1e-3f) << c.world.x << "," << c.world.y;
        EXPECT_NEAR(s.y, c.screen.y, 1e-3f) << c.world.x << "," << c.world.y;
        // Starts from the table's screen point and not from s, so two opposite errors in the
        // conversions can't cancel out.
        const Vector3 w = cam->ScreenToWorldPoint(c.screen);
        EXPECT_NEAR(w.x, c.world.x, 1e-4f);
        EXPECT_NEAR(w.y, c.world.y, 1e-4f);
    }
    EXPECT_NEAR(cam->unitsPerPixel(), 10.0f / 720, 1e-7f);
    const WorldRect v = cam->ViewRect();
    // Half the width is 5 * 16 / 9 = 8.89 units, which puts the left edge at about 1.11.
    EXPECT_NEAR(v.minX, 10 - 80.0f / 9, 1e-4f);
    EXPECT_NEAR(v.maxY, 10, 1e-5f);
}

// Creation order decides between equal candidates: other is made first, then a, then b. The order
// of the changes matters, as each expectation relies on the state left by those before it.
TEST_F(RenderCameraTest, MainIsTheFirstLiveCameraTaggedMainCamera) {
    EXPECT_EQ(Camera::main(), nullptr);
    Camera* other = MakeCamera("Untagged", {0, 0, 0}, 5);
    EXPECT_EQ(Camera::main(), nullptr);
    Camera* a = MakeCamera("MainCamera", {0, 0, 0}, 5);
    Camera* b = MakeCamera("MainCamera", {0, 0, 0}, 5);
    EXPECT_EQ(Camera::main(), a);
    a->SetEnabled(false);
    EXPECT_EQ(Camera::main(), b);
    // With a disabled and b's object inactive, both still carry the tag, but neither counts as
    // live.
    b->gameObject().SetActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
    a->SetEnabled(true);
    EXPECT_EQ(Camera::main(), a);
    // The tag is read every time: a camera retagged either way counts at once, and only
    // the exact tag does.
    other->gameObject().tag = "MainCamera";
    // Now other wins over a because it was created earlier, though it was tagged later.
    EXPECT_EQ(Camera::main(), other);
    other->gameObject().tag = "MainCameraB";
    EXPECT_EQ(Camera::main(), a);
    a->gameObject().tag = "Untagged";
    EXPECT_EQ(Camera::main(), nullptr);
    a->gameObject().tag = "MainCamera";
    // Nothing can take over here: b is still inactive and other is tagged "MainCameraB".
    scene_->DestroyImmediate(a->gameObject());
    EXPECT_EQ(Camera::main(), nullptr);
}

// Asked after every change (and again at once): main() gives what a look at every camera
// in creation order gives, whatever was asked before.
TEST_F(RenderCameraTest, MainFollowsEveryChangeOfEveryCamera) {
    GameObject* rig = scene_->CreateObject("Rig");
    std::vector<Camera*> cams;
    // Each camera hangs under the rig, so switching the rig off takes all of them out of the
    // running at once.
    const auto add = [&](const char* tag) {
        Camera* c = MakeCamera(tag, {0, 0, -10}, 5);
        c->transform().SetParent(&rig->transform());
        cams.push_back(c);
        return c;
    };
    // The reference answer, found without any memory of earlier calls. It needs cams to stay in
    // creation order and to hold no destroyed camera, which is why the destroying steps also erase
    // their entry.
    const auto expected = [&]() -> Camera* {
        for (Camera* c : cams)
            if (c->isActiveAndEnabled() && c->gameObject().tag == "MainCamera" && &c->gameObject().scene() == scene_) return c;
        return nullptr;
    };
    add("Untagged");
    add("MainCamera");
    add("MainCamera");
    struct Step {
        const char* what;
        std::function<void()> act;
    };
    // Lives outside the steps because one step starts the second engine and the next one stops it.
    std::unique_ptr<Engine> inner;
    const std::vector<Step> steps = {
        {"as made", [] {}},
        {"the first retagged", [&] { cams[0]->gameObject().tag = "MainCamera"; }},
        {"the first untagged again", [&] { cams[0]->gameObject().tag = "Player"; }},
        {"the found one retagged", [&] { cams[1]->gameObject().tag = "Untagged"; }},
        {"the next one disabled", [&] { cams[2]->SetEnabled(false); }},
        {"the next one enabled", [&] { cams[2]->SetEnabled(true); }},
        {"the one retagged tagged back", [&] { cams[1]->gameObject().tag = "MainCamera"; }},
        {"the found one's object deactivated", [&] { cams[1]->gameObject().SetActive(false); }},
        {"their parent deactivated", [&] { rig->SetActive(false); }},
        {"their parent activated", [&] { rig->SetActive(true); }},
        {"the found one destroyed at the frame's end", [&] {
             // Destroy takes effect at the end of the frame, so a frame is run before main() is
             // asked. The camera left with the tag is on an inactive object, so the answer is
             // null.
             scene_->Destroy(cams[2]->gameObject());
             engine_.Frame(1 / 60.0f);
             cams.erase(cams.begin() + 2);
         }},
        {"none left tagged", [&] {
             cams[1]->gameObject().SetActive(true);
             cams[1]->gameObject().tag = "Untagged";
         }},
        {"a new one made", [&] { add("MainCamera"); }},
        // Same length, one letter off at either end.
        {"its tag's last letter changed", [&] { cams.back()->gameObject().tag = "MainCamerA"; }},
        {"its tag's first letter changed", [&] { cams.back()->gameObject().tag = "mainCamera"; }},
        {"its tag put right", [&] { cams.back()->gameObject().tag = "MainCamera"; }},
        {"another engine runs", [&] { inner = std::make_unique<Engine>(); }},
        {"it stops", [&] { inner.reset(); }},
        {"the first tagged while the found one stands", [&] { cams[0]->gameObject().tag = "MainCamera"; }},
        {"the found one destroyed at once", [&] {
             // The pointer is kept before erasing, since erasing moves the other cameras down one
             // place. The camera from "a new one made" is then the answer.
             Camera* gone = cams[0];
             cams.erase(cams.begin());
             scene_->DestroyImmediate(gone->gameObject());
         }},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.act();
        // expected() knows only this fixture's cameras and would still name one, so null is
        // checked directly while the second engine exists.
        if (inner) {
            EXPECT_EQ(Camera::main(), nullptr) << "a camera of an engine not running";
            continue;
        }
        EXPECT_EQ(Camera::main(), expected());
        EXPECT_EQ(Camera::main(), expected());
    }
}

} // namespace
} // namespace lb
