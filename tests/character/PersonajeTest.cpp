#include "character/AnimacionBtnSalto.hpp"
#include "character/BotonesControl.hpp"
#include "character/Btns_Der_izq.hpp"
#include "character/EfectoParallax.hpp"
#include "character/Personaje.hpp"
#include "character/SeguimientoPer.hpp"
#include "level/LevelFixture.hpp"
#include "level/LevelManager.hpp"
#include "platform/anim/Animator.hpp"
#include "platform/physics/BoxCollider2D.hpp"
#include "platform/physics/PolygonCollider2D.hpp"
#include "platform/physics/LayerMask.hpp"
#include "platform/physics/Rigidbody2D.hpp"
#include "platform/render/ScrollingBackground.hpp"
#include "platform/Log.hpp"
#include "platform/ui/EventSystem.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Joystick.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/Text.hpp"
#include "platform/ui/PointerEvent.hpp"

#include <gtest/gtest.h>

#include <cmath>

using namespace lb;

namespace {

struct PersonajeTest : ::testing::Test {
    LevelFixture f;
    void SetUp() override {
        ASSERT_TRUE(f.Load(1));
        f.Seconds(0.5f); // settle on the ground
    }
    void Key(Key k, bool down) { f.engine.input().QueueKey(k, down); }
    float Vx() { return f.body().velocity().x; }
    float Vy() { return f.body().velocity().y; }
};

TEST_F(PersonajeTest, StandsOnFlatGroundWithTheSensingLines) {
    Personaje& p = f.hero();
    EXPECT_TRUE(p.ctlSuelo);
    EXPECT_TRUE(p.rayoSueloLargo);
    EXPECT_TRUE(p.rayoSueloCorto);
    EXPECT_FALSE(p.rayoEspalda);
    EXPECT_FALSE(p.rayoCuestas);
    EXPECT_TRUE(f.lm().animatorPer->GetBool("enSuelo"));
    // The feet (3.6 below the pivot) stand at the ground's top or a little inside its edge.
    EXPECT_NEAR(f.heroObject().transform().position().y, 2.875f, 0.2f);
}

TEST_F(PersonajeTest, RunsUpToTheSpeedCapAndTurnsWithTheStick) {
    // The cap holds the speed at 20 in each physics step; the step's own push (1000 per
    // 60 fps frame, 1.2 frames a step: 1200 / 5 * 0.02 = 4.8) is what the body carries
    // between steps.
    f.joystick().SetInput({1, 0});
    f.Seconds(1);
    EXPECT_NEAR(Vx(), 24.8f, 1e-3);
    EXPECT_NEAR(f.lm().animatorPer->GetFloat("velocidadX"), 24.8f, 1e-3);
    f.joystick().SetInput({-1, 0});
    f.Frames(1);
    EXPECT_FALSE(f.hero().HaciaDerecha());
    EXPECT_TRUE(f.heroObject().transform().FacesLeft());
    f.Seconds(1);
    EXPECT_NEAR(Vx(), -24.8f, 1e-3);
    // Legs keep their depths facing either way.
    for (GameObject* leg : {f.hero().Pierna_Der.get(), f.hero().Pierna_Izq.get()}) ASSERT_NE(leg, nullptr);
    EXPECT_EQ(f.hero().Pierna_Der->transform().position().z, 1.0f);
    EXPECT_EQ(f.hero().Pierna_Izq->transform().position().z, 2.0f);
    // Releasing the stick stops the slide at the next physics step.
    f.joystick().SetInput({0, 0});
    f.Frames(3);
    EXPECT_EQ(Vx(), 0.0f);
}

TEST_F(PersonajeTest, JumpThenOneAirJumpThenNothingUntilLanding) {
    f.hero().Saltar();
    EXPECT_FLOAT_EQ(Vy(), 100.0f);
    f.Seconds(0.2f);
    EXPECT_FALSE(f.hero().ctlSuelo);
    f.hero().Saltar();
    EXPECT_FLOAT_EQ(Vy(), 75.0f);
    EXPECT_TRUE(f.hero().dobleSalto);
    f.Frames(1);
    EXPECT_EQ(f.lm().animatorPer->CurrentStateName(), "BreathingPlayerBones");
    const float before = Vy();
    f.hero().Saltar();
    EXPECT_FLOAT_EQ(Vy(), before);
    f.Seconds(2.5f);
    EXPECT_TRUE(f.hero().ctlSuelo);
    EXPECT_FALSE(f.hero().dobleSalto);
}

TEST_F(PersonajeTest, KeyboardDrivesTheJoystickVector) {
    Joystick& j = f.joystick();
    Key(Key::A, true);
    f.Frames(1);
    EXPECT_EQ(j.input.x, -1.0f);
    Key(Key::D, true);
    f.Frames(1);
    EXPECT_EQ(j.input.x, 1.0f); // D while A is held
    Key(Key::A, false);
    f.Frames(1);
    EXPECT_EQ(j.input.x, 1.0f); // releasing A does not stop a rightward input
    Key(Key::D, false);
    f.Frames(1);
    EXPECT_EQ(j.input.x, 0.0f);
    Key(Key::Space, true);
    f.Frames(1);
    EXPECT_GT(Vy(), 50.0f);
}

TEST_F(PersonajeTest, ShootKeyMakesAShotAtTheMuzzle) {
    int shots = 0;
    f.hero().disparo = std::make_shared<CodePrefab>("Shot", [&shots](Scene& s) {
        ++shots;
        return s.CreateObject("Shot");
    });
    Key(Key::J, true);
    f.Frames(1);
    Key(Key::J, false);
    f.Frames(1);
    EXPECT_EQ(shots, 1); // once per press, not per frame held
    GameObject* shot = f.scene().Find("Shot");
    ASSERT_NE(shot, nullptr);
    EXPECT_NEAR(shot->transform().position().x, f.hero().salidaDisparo->position().x, 1e-4);
}

TEST_F(PersonajeTest, HeldStillWhileRevivingAndZeroedWhenNotAlive) {
    f.lm().reviviendo = true;
    f.joystick().SetInput({1, 0});
    f.Seconds(0.5f);
    EXPECT_EQ(Vx(), 0.0f);
    EXPECT_TRUE(f.lm().animatorPer->GetBool("enSuelo"));
    EXPECT_TRUE(f.hero().ctlSuelo);
    f.lm().reviviendo = false;
    f.lm().vivo = false;
    f.body().AddForce({5000, 0});
    f.Seconds(0.1f);
    EXPECT_EQ(Vx(), 0.0f);
}

// Grounded flag from the five lines: a table of line results and the expected outcome.
TEST(PersonajeSensing, GroundedTable) {
    struct Case {
        const char* what;
        bool largo, corto, espalda, cuesta, before, expected;
    };
    const Case cases[] = {
        {"flat ground", true, true, false, false, false, true},
        {"back to a wall, short missing", true, false, true, false, true, false},
        {"up a slope: long and slope", true, false, false, true, false, true},
        {"ledge: only the long line keeps", true, false, false, false, true, true},
        {"ledge: only the long line keeps false", true, false, false, false, false, false},
        {"in the air", false, false, false, false, true, false},
        {"short alone rescues", false, true, true, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LevelFixture f;
        ASSERT_TRUE(f.Load(1));
        Scene& s = f.scene();
        Personaje& p = f.hero();
        // Place small ground pieces exactly where the wanted lines run, far from the floor.
        const float x = 500, y = 500;
        auto piece = [&](Vector2 a, Vector2 b) {
            LevelFixture::Ground(s, "Probe", (a + b) * 0.5f, {std::fabs(b.x - a.x) + 0.02f, 0.1f});
        };
        if (c.largo) piece({x - 1.0f, y - 3.6f}, {x + 0.2f, y - 3.6f});
        if (c.corto) piece({x - 0.6f, y - 2.95f}, {x - 0.3f, y - 2.95f});
        if (c.espalda) piece({x - 1.45f, y - 1.5f}, {x - 1.25f, y - 1.5f});
        if (c.cuesta) piece({x + 0.6f, y - 2.8f}, {x + 0.9f, y - 2.8f});
        f.Frames(1); // the new colliders join the world at the next step
        f.Frames(1);
        p.posPerX = x;
        p.posPerY = y;
        p.ctlSuelo = c.before;
        p.CrearRayo();
        EXPECT_EQ(static_cast<bool>(p.rayoSueloLargo), c.largo);
        EXPECT_EQ(static_cast<bool>(p.rayoSueloCorto), c.corto);
        EXPECT_EQ(static_cast<bool>(p.rayoEspalda), c.espalda);
        EXPECT_EQ(static_cast<bool>(p.rayoCuestas), c.cuesta);
        EXPECT_EQ(p.ctlSuelo, c.expected);
    }
}

TEST_F(PersonajeTest, SlopeLineLowersTheRunForce) {
    // A step ahead of the character at slope-line height: slope line hits, grounded.
    LevelFixture::Ground(f.scene(), "Rampa", {f.heroObject().transform().position().x + 0.9f, 0.2f}, {0.4f, 0.4f});
    f.Frames(2);
    ASSERT_TRUE(f.hero().rayoCuestas);
    ASSERT_TRUE(f.hero().ctlSuelo);
    f.body().SetVelocity({0, 0});
    f.joystick().SetInput({1, 0});
    // One physics step of 450 per unit (1.2 frames' worth) on a mass of 5:
    // dv = 540 / 5 * 0.02 = 2.16, against 4.8 on the flat.
    const float before = Vx();
    int steps = 0;
    while (Vx() == before && steps++ < 5) f.Frames(1);
    EXPECT_NEAR(Vx() - before, 2.16f, 0.05f);
}

// While the game is frozen (time scale 0) frames go on but no physics step runs: neither
// the stick's push nor the hold's push may pile up and burst out when play resumes.
TEST_F(PersonajeTest, PushesDoNotPileUpWhileTimeIsFrozen) {
    struct Case {
        const char* what;
        bool held;
    };
    for (const Case c : {Case{"running with the stick held", false}, Case{"held by a panel", true}}) {
        SCOPED_TRACE(c.what);
        f.body().SetVelocity({0, 0});
        f.joystick().SetInput({c.held ? 0.0f : 1.0f, 0});
        f.lm().reviviendo = c.held;
        f.engine.time().SetTimeScale(0);
        f.Seconds(2);
        const Vector3 before = f.heroObject().transform().position();
        f.engine.time().SetTimeScale(1);
        f.lm().reviviendo = false;
        f.Frames(3); // two physics steps
        EXPECT_LE(std::fabs(Vx()), 24.8f + 1e-3f);
        EXPECT_LT(std::fabs(Vy()), 30.0f);
        const Vector3 after = f.heroObject().transform().position();
        EXPECT_LT(std::fabs(after.x - before.x), 1.0f) << "no burst of speed on resume";
        EXPECT_LT(std::fabs(after.y - before.y), 1.0f);
        f.joystick().SetInput({0, 0});
        f.Seconds(0.5f);
    }
}

TEST_F(PersonajeTest, TouchButtonsSendByTag) {
    auto* btn = f.scene().CreateObject("BtnSaltar");
    btn->tag = "BtnSaltar";
    auto* bc = btn->AddComponent<BotonesControl>();
    f.Frames(1);
    PointerEvent e;
    e.pointerEnter = btn;
    bc->OnPointerDown(e);
    EXPECT_FLOAT_EQ(Vy(), 100.0f);
    f.Seconds(2);
    btn->tag = "Untagged";
    bc->OnPointerDown(e);
    EXPECT_EQ(Vy(), 0.0f);
    PointerEvent none;
    bc->OnPointerDown(none); // empty screen: nothing, no crash
}

TEST_F(PersonajeTest, JumpHintBlinksUntilTheFirstJumpPressThenNeverAgain) {
    // The hint as the control canvas has it: an image to light and a text to show.
    auto* hintObj = f.scene().CreateObject("Hint");
    EnsureRectTransform(*hintObj);
    GameObject* imgObj = f.scene().CreateObject("BtnImagen", &hintObj->transform());
    EnsureRectTransform(*imgObj);
    auto* img = imgObj->AddComponent<Image>();
    GameObject* txtObj = f.scene().CreateObject("BtnTexto", &hintObj->transform());
    EnsureRectTransform(*txtObj);
    auto* txt = txtObj->AddComponent<Text>();
    auto* hint = hintObj->AddComponent<AnimacionBtnSalto>();
    f.Frames(1);
    ASSERT_EQ(hint->btn_saltar.get(), img);
    ASSERT_EQ(hint->txt_saltar.get(), txt);
    auto shown = [&] { return img->color.a > 0; };
    // 1.2 s hidden, 1.2 s shown, over and over; the colour is (255, 255, 100) at alpha 100.
    struct Sample {
        float at;
        bool lit;
    };
    float now = 1.0f / 60;
    for (const Sample s : {Sample{0.6f, false}, Sample{1.8f, true}, Sample{3.0f, false}, Sample{4.2f, true}}) {
        f.Seconds(s.at - now);
        now = s.at;
        SCOPED_TRACE(s.at);
        EXPECT_EQ(shown(), s.lit);
        EXPECT_EQ(txt->enabled(), s.lit);
    }
    EXPECT_NEAR(img->color.a, 100 / 255.0f, 1e-3);
    EXPECT_NEAR(img->color.b, 100 / 255.0f, 1e-3);
    EXPECT_EQ(img->color.r, 1.0f);
    // A press elsewhere changes nothing; the jump button's press puts it out at once, for good.
    GameObject* other = f.scene().CreateObject("Disparar");
    other->tag = "BtnDisparar";
    PointerEvent elsewhere;
    elsewhere.pointerEnter = other;
    hint->OnPointerDown(elsewhere);
    EXPECT_FALSE(hint->saltado);
    EXPECT_TRUE(shown());
    GameObject* btn = f.scene().CreateObject("Btn");
    btn->tag = "BtnSaltar";
    PointerEvent e;
    e.pointerEnter = btn;
    hint->OnPointerDown(e);
    EXPECT_TRUE(hint->saltado);
    EXPECT_FALSE(shown());
    EXPECT_FALSE(txt->enabled());
    int litFrames = 0;
    for (int i = 0; i < 6 * 60; ++i) {
        f.Frames(1);
        if (shown() || txt->enabled()) ++litFrames;
    }
    EXPECT_EQ(litFrames, 0) << "the hint came back after the first jump press";
}

// The left and right buttons: a press writes the "---> Down" line with the selected
// button's tag and moves nothing; lifting the finger off, or sliding it off, an arrow button
// stops the hero; other selected objects stop nothing.
TEST_F(PersonajeTest, ArrowButtonsLogThePressAndStopOnClickOrExit) {
    EventSystem* events = EventSystem::current();
    ASSERT_NE(events, nullptr);
    auto* obj = f.scene().CreateObject("BtnsDerIzq");
    auto* btns = obj->AddComponent<Btns_Der_izq>();
    f.Frames(1);
    struct Case {
        const char* tag;
        bool stops;
    };
    for (const Case c : {Case{"Derecha", true}, Case{"Izquierda", true}, Case{"BtnSaltar", false}, Case{"", false}}) {
        SCOPED_TRACE(c.tag);
        GameObject* sel = f.scene().CreateObject(std::string("Sel") + c.tag);
        sel->tag = c.tag;
        events->SetSelectedGameObject(sel);
        const Vector2 before = f.body().velocity();
        Log::StartCapture();
        btns->OnPointerDown(PointerEvent{});
        const std::vector<std::string> lines = Log::StopCapture();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0], std::string("---> Down") + c.tag);
        EXPECT_EQ(f.body().velocity().x, before.x) << "a press moves nothing";
        for (bool exit : {false, true}) {
            f.hero().derecha = f.hero().izquierda = true;
            if (exit) btns->OnPointerExit(PointerEvent{});
            else btns->OnPointerClick(PointerEvent{});
            EXPECT_EQ(!f.hero().derecha && !f.hero().izquierda, c.stops) << (exit ? "exit" : "click");
        }
    }
}

TEST_F(PersonajeTest, CameraFollowsOnlyHorizontallyAndParallaxScrollsPerFrame) {
    GameObject* cam = f.scene().CreateObject("Seguidor");
    cam->transform().SetPosition({0, 7, -10});
    cam->AddComponent<SeguimientoPer>();
    GameObject* bg = f.scene().CreateObject("Fondo");
    auto* sb = bg->AddComponent<ScrollingBackground>();
    bg->AddComponent<EfectoParallax>();
    f.Frames(1);
    sb->material().mainTextureOffset = {0, 0.5f};
    f.body().SetVelocity({20, 0});
    // One frame at speed 20: +0.002, and the vertical offset reset to 0.
    f.Frames(1);
    EXPECT_NEAR(sb->material().mainTextureOffset.x, 0.002f, 1e-4);
    EXPECT_EQ(sb->material().mainTextureOffset.y, 0.0f);
    f.hero().Saltar();
    f.Seconds(0.3f);
    EXPECT_EQ(cam->transform().position().y, 7.0f);
    EXPECT_NEAR(cam->transform().position().x, f.heroObject().transform().position().x, 1.0f);
}

} // namespace
