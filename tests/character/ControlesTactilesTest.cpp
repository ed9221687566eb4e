#include "character/ControlesTactiles.hpp"
#include "level/LevelFixture.hpp"
#include "menus/Opciones.hpp"
#include "platform/Input.hpp"
#include "platform/ui/Canvas.hpp"

#include <gtest/gtest.h>

using namespace lb;

namespace {

struct TouchControlsShow : ::testing::Test {
    LevelFixture f;
    ControlesTactiles* controls = nullptr;
    Canvas* canvas = nullptr;
    void SetUp() override {
        f.extra = [this](Scene& s) {
            GameObject* c = s.Find("CanvasControl");
            ASSERT_TRUE(c);
            canvas = c->GetComponent<Canvas>();
            if (!canvas) canvas = c->AddComponent<Canvas>();
            controls = c->AddComponent<ControlesTactiles>();
        };
        ASSERT_TRUE(f.Load(1));
        f.Frames(1);
    }
    Input& in() { return f.engine.input(); }
};

TEST_F(TouchControlsShow, WhileTouchIsInUseAndNotAfterKeysOrAController) {
    // A computer without a touch screen starts without them.
    EXPECT_FALSE(controls->visibles());
    EXPECT_FALSE(canvas->drawn);
    in().QueuePointer({PointerPhase::Press, {100, 600}, 1});
    in().QueuePointer({PointerPhase::Release, {100, 600}, 1});
    f.Frames(1);
    EXPECT_TRUE(canvas->drawn);
    in().QueuePhysicalKey(Key::D, true);
    f.Frames(1);
    EXPECT_FALSE(canvas->drawn);
    in().QueuePhysicalKey(Key::D, false);
    in().QueuePointer({PointerPhase::Press, {640, 360}, 0}); // the mouse acts as a finger
    f.Frames(1);
    EXPECT_TRUE(canvas->drawn);
    in().NoteDevice(InputDevice::Controller);
    f.Frames(1);
    EXPECT_FALSE(canvas->drawn);
}

TEST_F(TouchControlsShow, TheOptionsCanKeepThemShownOrHidden) {
    Opciones::SetControlesTactiles(ModoTactil::Siempre);
    in().QueuePhysicalKey(Key::Space, true);
    f.Frames(1);
    EXPECT_TRUE(canvas->drawn);
    Opciones::SetControlesTactiles(ModoTactil::Nunca);
    in().QueuePointer({PointerPhase::Press, {100, 600}, 1});
    f.Frames(1);
    EXPECT_FALSE(canvas->drawn);
    Opciones::SetControlesTactiles(ModoTactil::Auto);
    f.Frames(1);
    EXPECT_TRUE(canvas->drawn); // the last device was a finger
}

} // namespace
