// The options' touch-layout page played as a player would: fingers (the mouse) drag and
// pinch the controls, the keys and a controller choose, move and size them, refusals show,
// every change is stored for this screen, and a level paused under it follows at once.
#include "character/DisenoTactil.hpp"
#include "content_levels/LevelRun.hpp"
#include "menus/EditorDisenoTactil.hpp"
#include "menus/MenuOpciones.hpp"
#include "platform/Input.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/RectTransform.hpp"

#include <gtest/gtest.h>

using namespace lb;

namespace {

constexpr PiezaTactil kJoy = PiezaTactil::Joystick, kShoot = PiezaTactil::Disparar, kJump = PiezaTactil::Saltar;

struct LayoutPage : ::testing::Test {
    lbtest::LevelRun run;
    MenuOpciones* options = nullptr;
    EditorDisenoTactil* page = nullptr;

    void Open(int scene) {
        ASSERT_TRUE(run.Load(scene));
        run.Frames(3);
        if (scene > 0) Key(Key::Escape); // a level: the options are in the pause menu
        for (const auto& o : run.scene().objects())
            if (auto* m = o->GetComponent<MenuOpciones>()) options = m;
        ASSERT_TRUE(options);
        options->Abrir();
        run.Frames(1);
        options->AbrirDisenoTactil();
        run.Frames(1);
        page = options->editorTactil();
        ASSERT_TRUE(page && page->abierto());
    }
    Input& in() { return run.engine.input(); }
    void Pointer(PointerPhase phase, Vector2 at, int id = 0) { in().QueuePointer({phase, at, id}); }
    // A drag of one finger in steps, one frame each.
    void Drag(Vector2 from, Vector2 to, int id = 0) {
        Pointer(PointerPhase::Press, from, id);
        run.Frames(1);
        for (int i = 1; i <= 4; ++i) {
            Pointer(PointerPhase::Move, from + (to - from) * (static_cast<float>(i) / 4), id);
            run.Frames(1);
        }
        Pointer(PointerPhase::Release, to, id);
        run.Frames(1);
    }
    void Key(lb::Key k, int frames = 1) {
        in().QueuePhysicalKey(k, true);
        run.Frames(frames);
        in().QueuePhysicalKey(k, false);
        run.Frames(1);
    }
    DisenoTactil Stored() { return DisenoTactil::Cargar(); }
    Vector2 Centre(PiezaTactil p) { return page->diseno().pieza(p).centro; }
    // The drawn control on the page and the colour of the chosen one's frame.
    ScreenRect Drawn(PiezaTactil p) {
        Transform* t = page->transform().Find(DisenoTactil::NombreObjeto(p));
        return t ? ScreenRectOf(t->gameObject()) : ScreenRect{};
    }
    Color FrameColour() {
        for (Transform* c : page->transform().children())
            if (c->gameObject().name == "Marco" && c->gameObject().activeSelf())
                return c->gameObject().GetComponent<Image>()->color;
        return {};
    }
};

TEST_F(LayoutPage, DraggingMovesAControlWhereTheFingerTakesItAndStoresIt) {
    Open(0);
    const Vector2 jump = Centre(kJump);
    // Grabbed off-centre: the control keeps the grab offset.
    Drag(jump + Vector2{40, 20}, Vector2{700, 420});
    EXPECT_EQ(page->seleccion(), kJump);
    EXPECT_EQ(Centre(kJump), (Vector2{660, 400}));
    EXPECT_EQ(Drawn(kJump), page->diseno().Rect(kJump)) << "the drawing follows";
    EXPECT_EQ(Stored(), page->diseno()) << "stored when the finger lifts";
    EXPECT_FALSE(page->mensaje().empty()) << "its way crossed the shoot button, which held it back meanwhile";

    // A press on empty ground moves nothing.
    const DisenoTactil before = page->diseno();
    Drag({640, 250}, {300, 300});
    EXPECT_EQ(page->diseno(), before);

    // The window taken to another screen: the page shows and edits that screen's layout.
    run.engine.app().SetDisplay({"Television", 3840, 2160});
    run.Frames(1);
    EXPECT_EQ(page->diseno(), DisenoTactil::PorDefecto());
    run.engine.app().SetDisplay({});
    run.Frames(1);
    EXPECT_EQ(page->diseno(), before);
}

TEST_F(LayoutPage, RefusalsAreShownInRedAndSayWhy) {
    Open(0);
    run.engine.app().SetLanguage("en");
    // Shoot dragged right onto jump: it stops against it.
    Drag(Centre(kShoot), Centre(kShoot) + Vector2{200, 0});
    EXPECT_FLOAT_EQ(page->diseno().Rect(kShoot).xMax(), page->diseno().Rect(kJump).x);
    EXPECT_EQ(page->mensaje(), "Controls cannot cover each other.");
    const Color red = FrameColour();
    EXPECT_GT(red.r, 0.9f);
    EXPECT_LT(red.g, 0.5f);
    // Into the HUD band: kept below it.
    Drag(Centre(kShoot), {640, 40});
    EXPECT_FLOAT_EQ(page->diseno().Rect(kShoot).y, DisenoTactil::kZonaHud);
    EXPECT_EQ(page->mensaje(), "Controls stay on the screen, below the top bar.");
    EXPECT_TRUE(Stored().Valido());
    // The message goes after a while; the frame is gold again.
    run.Seconds(2.5);
    EXPECT_TRUE(page->mensaje().empty());
    EXPECT_LT(FrameColour().b, 0.5f);
    EXPECT_GT(FrameColour().g, 0.7f);
}

TEST_F(LayoutPage, KeysAndAControllerChooseMoveAndSize) {
    Open(0);
    EXPECT_EQ(page->seleccion(), kJoy);
    Key(Key::Tab);
    EXPECT_EQ(page->seleccion(), kShoot);
    Key(Key::Return); // a controller's A
    EXPECT_EQ(page->seleccion(), kJump);
    const Vector2 before = Centre(kJump);
    Key(Key::Up, 30); // up, clear of shoot, with room to grow
    EXPECT_LT(Centre(kJump).y, before.y - 150);
    EXPECT_EQ(Centre(kJump).x, before.x);
    EXPECT_EQ(Stored(), page->diseno()) << "stored once the arrow is let go";
    Key(Key::Minus);
    EXPECT_EQ(page->diseno().pieza(kJump).escala, 90);
    in().NotePadButton(PadButton::RightShoulder);
    run.Frames(1);
    in().NotePadButton(PadButton::RightShoulder);
    run.Frames(1);
    EXPECT_EQ(page->diseno().pieza(kJump).escala, 110);
    EXPECT_EQ(Stored().pieza(kJump).escala, 110);
    for (int i = 0; i < 6; ++i) Key(Key::Plus);
    EXPECT_EQ(page->diseno().pieza(kJump).escala, DisenoTactil::kEscalaMax);
    EXPECT_FALSE(page->mensaje().empty()) << "the largest size says so";
    Key(Key::R);
    EXPECT_EQ(page->diseno(), DisenoTactil::PorDefecto());
    EXPECT_EQ(Stored(), DisenoTactil::PorDefecto());
}

TEST_F(LayoutPage, TwoFingersPinchTheChosenControl) {
    Open(0);
    const Vector2 c = Centre(kJoy);
    Pointer(PointerPhase::Press, c + Vector2{-40, 0}, 1);
    Pointer(PointerPhase::Press, c + Vector2{40, 0}, 2);
    run.Frames(1);
    // Apart to twice the distance, each finger in steps past the drag threshold.
    for (int i = 1; i <= 4; ++i) {
        Pointer(PointerPhase::Move, c + Vector2{-40.0f - 10 * i, 0}, 1);
        Pointer(PointerPhase::Move, c + Vector2{40.0f + 10 * i, 0}, 2);
        run.Frames(1);
    }
    Pointer(PointerPhase::Release, c + Vector2{-80, 0}, 1);
    Pointer(PointerPhase::Release, c + Vector2{80, 0}, 2);
    run.Frames(1);
    EXPECT_EQ(page->diseno().pieza(kJoy).escala, DisenoTactil::kEscalaMax) << "2x, held at the largest size";
    EXPECT_TRUE(page->diseno().Valido());
    EXPECT_EQ(Stored(), page->diseno());
}

TEST_F(LayoutPage, BackReturnsToTheOptionsAndThenLeavesThem) {
    Open(0);
    Key(Key::Escape);
    EXPECT_FALSE(page->abierto());
    EXPECT_TRUE(options->abierto()) << "one back key, one page";
    Key(Key::Escape);
    EXPECT_FALSE(options->abierto());
}

TEST_F(LayoutPage, FromThePauseTheLevelsControlsFollowAtOnce) {
    Open(1);
    EXPECT_TRUE(MenuOpciones::AlgunoAbierto());
    GameObject* stick = run.scene().Find("Joystick");
    ASSERT_TRUE(stick);
    Drag(Centre(kJoy), {500, 420});
    EXPECT_EQ(ScreenRectOf(*stick), page->diseno().Rect(kJoy));
    Key(Key::Plus);
    run.Frames(1);
    EXPECT_EQ(ScreenRectOf(*stick), page->diseno().Rect(kJoy));
    EXPECT_FLOAT_EQ(ScreenRectOf(*stick).w, 256 * 1.1f);
}

} // namespace
