/*
 * Follows the charger from lying in the level to being carried by the hero and plugged into the
 * socket, which finishes the level and fills the charging bar. Contact with the hero's body makes
 * the charger a child of the hero at a fixed offset, and the socket then reacts to the charger,
 * not to the hero. Some tests let physics produce the contacts, others call OnTriggerEnter2D
 * directly to control one condition at a time. The level manager's reviviendo and nivelFinalizado
 * flags decide whether a contact counts.
 */
#include "character/Personaje.hpp"
#include "level/LevelFixture.hpp"
#include "level/LevelManager.hpp"
#include "level_objects/BateriaFin.hpp"
#include "level_objects/Cargador.hpp"
#include "level_objects/FinDeNivel.hpp"
#include "level_objects/LevelObjectsSupport.hpp"
#include "platform/StateReport.hpp"
#include "platform/anim/Animator.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/physics/BoxCollider2D.hpp"
#include "platform/physics/Rigidbody2D.hpp"
#include "platform/render/ParticleSystem.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "platform/ui/Bar.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Joystick.hpp"

#include <gtest/gtest.h>

#include <cmath>

using namespace lb;
using namespace lb::test;

namespace {

// charger and socket stay null until MakeCharger and MakeSocket have run, so Offset needs a
// charger first. Both belong to the loaded scene and must not be used after another load.
struct LevelObjectsCharger : ::testing::Test {
    LevelFixture f;
    Cargador* charger = nullptr;
    FinDeNivel* socket = nullptr;

    void SetUp() override {
        ASSERT_TRUE(f.Load(1));
        f.Seconds(0.5f); // the hero rests at (0, 2.875)
    }
    // Cargador is added last, when the child sprite and the audio source it works with already
    // exist. The sprite starts with the diffuse shader so that the change made by the pick-up can
    // be seen.
    Cargador* MakeCharger(Vector2 at) {
        BoxCollider2D* box = Box(f.scene(), "Cargadorr", "Cargador", at, {1, 1}, true);
        GameObject& g = box->gameObject();
        GameObject* art = f.scene().CreateObject("Sprite", &g.transform());
        art->AddComponent<SpriteRenderer>()->shader = "Sprites/Diffuse";
        auto* audio = g.AddComponent<AudioSource>();
        audio->playOnAwake = false;
        audio->clip = Clip(0.5f, "coger");
        return charger = g.AddComponent<Cargador>();
    }
    FinDeNivel* MakeSocket(Vector2 at) {
        // Built as content is, so the animator reads its controller name on waking.
        f.scene().BeginBuild();
        BoxCollider2D* box = Box(f.scene(), "Enchufe", "Untagged", at, {1, 4}, true);
        GameObject& g = box->gameObject();
        g.AddComponent<Animator>()->controllerName = "Enchufe";
        auto* audio = g.AddComponent<AudioSource>();
        audio->playOnAwake = false;
        audio->clip = Clip(1.0f, "chispa");
        GameObject* sparks = f.scene().CreateObject("Chispas", &g.transform());
        // Does not play by itself, so emission seen later can only come from plugging in.
        sparks->AddComponent<ParticleSystem>()->playOnAwake = false;
        socket = g.AddComponent<FinDeNivel>();
        // The plug-in sound lasts 0.3 s and the source's own clip 1 s; the different lengths let a
        // test tell which one is sounding.
        socket->audioClip = Clip(0.3f, "enchufar");
        f.scene().EndBuild();
        return socket;
    }
    Transform& hero() { return f.heroObject().transform(); }
    // The collider sits on the child object Cuerpo, not on the hero's root, and is what a direct
    // trigger call has to pass.
    Collider2D& heroBody() { return *hero().Find("Cuerpo")->gameObject().GetComponent<BoxCollider2D>(); }
    void Run(float axis, float seconds) {
        f.joystick().SetInput({axis, 0});
        f.Seconds(seconds);
        f.joystick().SetInput({0, 0});
        f.Frames(3);
    }
    // A single frame of input is enough to turn the hero while hardly moving it.
    void TurnLeft() {
        f.joystick().SetInput({-1, 0});
        f.Frames(1);
        f.joystick().SetInput({0, 0});
        f.Frames(5);
    }
    Vector3 Offset() { return charger->transform().position() - f.heroObject().transform().position(); }
};

TEST_F(LevelObjectsCharger, PickedUpFacingRightRidesAtTheOffset) {
    // Placed over the resting hero, so the pick-up happens without any running.
    MakeCharger({0.3f, 3});
    EXPECT_EQ(StateReport::Get("charger"), StateValue("lying"));
    f.Frames(2);
    ASSERT_EQ(charger->transform().parent(), &hero());
    EXPECT_EQ(f.scene().Find("PersonajeBrizno/Cargadorr"), &charger->gameObject());
    EXPECT_NEAR(Offset().x, 0.8f, 1e-4f);
    EXPECT_NEAR(Offset().y, -1.8f, 1e-4f);
    EXPECT_FLOAT_EQ(charger->transform().position().z, -3.5f);
    EXPECT_EQ(charger->rendererCarg->shader, "Sprites/Default");
    EXPECT_TRUE(charger->audioSour->isPlaying());
    EXPECT_EQ(StateReport::Get("charger"), StateValue("carried"));

    // It follows every move and turn: turned, it sits on the other side.
    Run(1, 0.5f);
    EXPECT_GT(hero().position().x, 5.0f);
    EXPECT_NEAR(Offset().x, 0.8f, 1e-3f);
    TurnLeft();
    EXPECT_NEAR(Offset().x, -0.8f, 1e-3f);
}

TEST_F(LevelObjectsCharger, PickedUpFacingLeftSitsOnTheOtherSideAndKeepsTheFlip) {
    TurnLeft();
    // Placed relative to the hero because the turn may have shifted it slightly.
    MakeCharger({hero().position().x - 0.3f, 3});
    f.Frames(2);
    ASSERT_EQ(charger->transform().parent(), &hero());
    // Picking up while facing left changes the sign of the stored offset, from 0.8 to -0.8.
    EXPECT_FLOAT_EQ(charger->desplazamientoX, -0.8f);
    EXPECT_NEAR(Offset().x, -0.8f, 1e-4f);
    // A later pick-up facing right keeps the stored, negated offset.
    f.joystick().SetInput({1, 0});
    f.Frames(1);
    f.joystick().SetInput({0, 0});
    f.Frames(5);
    ASSERT_FALSE(hero().FacesLeft());
    // Called directly because the charger already travels with the hero, so no new contact would
    // arise.
    charger->OnTriggerEnter2D(heroBody());
    EXPECT_NEAR(Offset().x, -0.8f, 1e-4f);
}

TEST_F(LevelObjectsCharger, OnlyTheHeroPicksItUpAndNotWhileReviving) {
    MakeCharger({6, 3});
    // An enemy and a shot fly through it.
    for (const char* tag : {"Enemigo", "Disparo"}) {
        BoxCollider2D* box = Box(f.scene(), tag, tag, {3, 3}, {0.5f, 0.5f}, false);
        auto* rb = box->gameObject().AddComponent<Rigidbody2D>();
        // Without gravity and at 40 units per second they cover 20 units in half a second, from x
        // = 3 to 23, and so pass the charger at x = 6.
        rb->SetGravityScale(0);
        rb->SetVelocity({40, 0});
    }
    f.Seconds(0.5f);
    EXPECT_EQ(charger->transform().parent(), nullptr);

    f.lm().reviviendo = true;
    // Right on top of the hero, where the first test gets a pick-up; here only reviviendo prevents
    // it.
    charger->transform().SetPosition({0.3f, 3, 0});
    f.Frames(3);
    EXPECT_EQ(charger->transform().parent(), nullptr);
}

TEST_F(LevelObjectsCharger, CarriedIntoTheSocketFromTheLeftFinishesTheLevel) {
    MakeCharger({0.3f, 3});
    MakeSocket({15, 2});
    f.lm().batCargando->gameObject().AddComponent<BateriaFin>();
    // Emptied first, so that any charge seen later was added by BateriaFin.
    f.lm().batCargando->SetSize(0);
    f.Frames(2);
    ASSERT_EQ(charger->transform().parent(), &hero());
    f.joystick().SetInput({1, 0});
    // Stops on the frame in which the charger is plugged in, so the waits below count from that
    // moment. The limit is 120 frames, or 2 s.
    for (int i = 0; i < 120 && !f.lm().nivelFinalizado; ++i) f.Frames(1);
    ASSERT_TRUE(f.lm().nivelFinalizado);
    f.joystick().SetInput({0, 0});

    // The charger came from the left, which gives 10; from the right it would be -10.
    EXPECT_FLOAT_EQ(socket->animator->GetFloat("position"), 10.0f);
    // This is the world position, which holds although the charger is still a child of the moving
    // hero.
    EXPECT_EQ(charger->transform().position(), (Vector3{0, 0, 20}));
    EXPECT_EQ(charger->transform().parent(), &hero()); // still the hero's child
    EXPECT_EQ(StateReport::Get("charger"), StateValue("stowed"));
    EXPECT_FALSE(f.lm().vivo);
    EXPECT_TRUE(socket->audioSour->isPlaying()); // the plug-in one-shot
    EXPECT_TRUE(socket->particulas->isEmitting());
    // The socket's own clip starts half a second later.
    const auto voices = [&] { return socket->audioSour->SoundingVoices().size(); };
    EXPECT_EQ(voices(), 1u);
    f.Seconds(0.55f);
    EXPECT_EQ(voices(), 1u); // the one-shot (0.3 s) ended, the clip began
    EXPECT_GT(socket->audioSour->time(), 0.0f);

    // The charging bar fills during the 3 s, then the end-of-level canvas shows.
    ASSERT_TRUE(f.lm().batCargando->gameObject().activeSelf());
    EXPECT_GT(f.lm().batCargando->Size(), 0.0f);
    // With the 0.55 s above this makes 3.05 s, just past the 3 s wait.
    f.Seconds(2.5f);
    EXPECT_FALSE(f.lm().batCargando->gameObject().activeSelf());
    EXPECT_TRUE(f.lm().canFinNivel->enabled());
}

TEST_F(LevelObjectsCharger, SocketWantsTheChargerTagNotTheHero) {
    MakeSocket({6, 2});
    // Carries the hero past the socket at x = 6 without a charger.
    Run(1, 0.6f);
    EXPECT_GT(hero().position().x, 8.0f); // ran right through it
    EXPECT_FALSE(f.lm().nivelFinalizado);
    EXPECT_FLOAT_EQ(socket->animator->GetFloat("position"), 0.0f);
}

TEST(LevelObjectsSocket, SideOfArrivalSetsThePosition) {
    struct Case {
        float dx; // charger x minus socket x
        float position;
    };
    // Equal x counts as arriving from the right, so a difference of 0 gives -10.
    for (const Case c : {Case{-0.5f, 10}, Case{0.5f, -10}, Case{0, -10}}) {
        SCOPED_TRACE(c.dx);
        // Plugging in finishes the level and a finished level takes no second charger, hence a new
        // one for each case.
        LevelFixture level;
        ASSERT_TRUE(level.Load(1));
        level.Frames(1);
        level.scene().BeginBuild();
        BoxCollider2D* plug = Box(level.scene(), "Enchufe", "Untagged", {20, 2}, {1, 4}, true);
        plug->gameObject().AddComponent<Animator>()->controllerName = "Enchufe";
        auto* s = plug->gameObject().AddComponent<FinDeNivel>();
        level.scene().EndBuild();
        // Lies far below the socket so that physics makes no contact of its own; the side is
        // decided by x alone.
        BoxCollider2D* cargador = Box(level.scene(), "Cargadorr", "Cargador", {20 + c.dx, -50}, {1, 1}, true);
        s->OnTriggerEnter2D(*cargador);
        EXPECT_FLOAT_EQ(s->animator->GetFloat("position"), c.position);
        EXPECT_TRUE(level.lm().nivelFinalizado);
    }
}

TEST_F(LevelObjectsCharger, NoPlugInWhileRevivingOrOnceTheLevelIsOver) {
    MakeSocket({20, 2});
    BoxCollider2D* c = Box(f.scene(), "Cargadorr", "Cargador", {10, -50}, {1, 1}, true);
    f.lm().reviviendo = true;
    socket->OnTriggerEnter2D(*c);
    EXPECT_FALSE(f.lm().nivelFinalizado);
    // A charger that is accepted is moved to x = 0, so an unchanged 10 shows that it was refused.
    EXPECT_EQ(c->transform().position().x, 10.0f);

    // Cleared so that the finished level is the one thing left to refuse the charger.
    f.lm().reviviendo = false;
    f.lm().CambiarEstadoJuego(EstadoJuego::GameOver);
    socket->OnTriggerEnter2D(*c);
    EXPECT_EQ(c->transform().position().x, 10.0f); // a lost level is not won afterwards
    EXPECT_FALSE(socket->particulas->isEmitting());
}

TEST_F(LevelObjectsCharger, ChargingBarStepsOncePerRoutineAndStopsFull) {
    Bar& bar = *f.lm().batCargando;
    bar.gameObject().AddComponent<BateriaFin>();
    bar.SetSize(0);
    // The bar's object is still inactive here, and its routine must not run until it is shown.
    f.Frames(10);
    EXPECT_EQ(bar.Size(), 0.0f); // inactive: nothing happens
    bar.gameObject().SetActive(true);
    float last = 0;
    for (int i = 0; i < 40; ++i) {
        f.Frames(1);
        const float step = bar.Size() - last;
        // Each frame either one step of 0.015 or none.
        EXPECT_TRUE(std::fabs(step) < 1e-6f || std::fabs(step - 0.015f) < 1e-5f) << "frame " << i << ": " << step;
        last = bar.Size();
    }
    // Passing 0.2 takes at least 14 steps, as 13 x 0.015 is 0.195; without this check a bar that
    // never moved would pass the loop.
    EXPECT_GT(last, 0.2f);
    f.Seconds(3);
    // The 67th step would reach 1.005, so the size has to be limited to exactly 1.
    EXPECT_EQ(bar.Size(), 1.0f);
    f.Seconds(0.5f);
    EXPECT_EQ(bar.Size(), 1.0f); // keeps running its steps without changing the size

    // Deactivated mid-step and shown again, it fills again.
    bar.gameObject().SetActive(false);
    bar.SetSize(0);
    bar.gameObject().SetActive(true);
    f.Seconds(0.5f);
    EXPECT_GT(bar.Size(), 0.1f);
}

} // namespace
