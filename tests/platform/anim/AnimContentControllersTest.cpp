// The shipped controllers: the hero's body-part animation and the battery bar.
#include "platform/App.hpp"
#include "platform/Engine.hpp"
#include "platform/Log.hpp"
#include "platform/Scene.hpp"
#include "platform/anim/AnimComponents.hpp"
#include "platform/anim/Animator.hpp"
#include "platform/anim/AnimatorController.hpp"
#include "platform/render/Resources.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "platform/ui/Bar.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <map>

using namespace lb;

namespace {

// The error text is reported with EXPECT because gtest's ASSERT macros need a function that
// returns void. A failed load therefore comes back as a null ref, and a caller that will
// dereference the controller has to check it first.
AnimatorControllerRef LoadShipped(const std::string& name) {
    std::string error;
    auto ctl = AnimatorController::Load(name, error);
    EXPECT_TRUE(ctl) << error;
    return ctl;
}

// The hero as the art notes lay it out: one child per body part, the phone in the front hand.
struct AnimHeroController : ::testing::Test {
    Engine engine;
    Scene* scene = nullptr;
    Animator* anim = nullptr;
    // Keyed by object name. The pointers are borrowed from the scene, which owns the components.
    std::map<std::string, SpriteRenderer*> parts;

    // The asset folder must be set before any sprite or controller is loaded, because both are
    // looked up by name beneath it. Clearing the controller cache makes each test load Personaje
    // afresh instead of reusing what an earlier test left behind.
    void SetUp() override {
        RegisterAnimComponents();
        engine.app().SetAssetDir(App::DefaultAssetDir());
        AnimatorController::ClearCache();
        scene = &engine.scenes().NewEmptyScene();
        GameObject* hero = scene->CreateObject("PersonajeBrizno");
        // The third number is depth. The legs get 2 and 1, which
        // EveryStateFindsItsPartsAndLeavesColoursAndLegDepthsToTheGame expects to find unchanged
        // after every state has played.
        const std::map<std::string, Vector3> layout = {
            {"BrazoIzq", {-0.15f, 0.75f, 0}}, {"PiernaIzq", {-0.12f, -1.3f, 2}}, {"PiernaDer", {0.12f, -1.3f, 1}},
            {"Torso", {0, -1.3f, 0}},         {"Cabeza", {0.1f, 0.9f, 0}},       {"BrazoDer", {0.15f, 0.75f, 0}}};
        for (const auto& [name, at] : layout) {
            GameObject* g = scene->CreateObject(name, &hero->transform());
            g->transform().SetLocalPosition(at);
            parts[name] = g->AddComponent<SpriteRenderer>();
            parts[name]->sprite = Resources::LoadSprite("Sprites/Personaje:" + name);
        }
        // Created after the loop because the phone hangs from the front arm. With no BrazoDer
        // entry yet, the map's operator[] would insert a null pointer here and this line would
        // dereference it.
        GameObject* phone = scene->CreateObject("Movil", &parts["BrazoDer"]->transform());
        parts["Movil"] = phone->AddComponent<SpriteRenderer>();
        anim = hero->AddComponent<Animator>();
        anim->SetController(LoadShipped("Personaje"));
        // A fatal failure in SetUp makes gtest skip the test body, so the bodies can dereference
        // controller() without checking.
        ASSERT_TRUE(anim->controller());
    }
    // Drives the animator directly instead of through engine frames, so the seconds given are the
    // seconds evaluated.
    void Step(float seconds = 0.05f) { anim->Evaluate(seconds); }
};

TEST_F(AnimHeroController, HasTheParametersAndStatesTheCharacterUses) {
    const auto& ctl = *anim->controller();
    const std::map<std::string, AnimParamKind> params = {
        {"velocidadX", AnimParamKind::Float}, {"velocidadY", AnimParamKind::Float}, {"enSuelo", AnimParamKind::Bool},
        {"enSueloSalto", AnimParamKind::Bool}, {"corriendo", AnimParamKind::Bool}, {"pinchandose", AnimParamKind::Bool},
        {"golpeandose", AnimParamKind::Bool}};
    for (const auto& [name, kind] : params) {
        const int i = ctl.FindParameter(name);
        // FindParameter answers with a negative index when the name is unknown, so the test must
        // stop before that index is used on the next line.
        ASSERT_GE(i, 0) << name;
        EXPECT_EQ(ctl.parameters[static_cast<size_t>(i)].kind, kind) << name;
    }
    for (const char* state : {"IdlePlayerBones", "RunPlayerBones", "JumpPlayerBones", "LandPlayerBones",
                              "PinchosPlayerBones", "GolpeadoPlayerBones", "BreathingPlayerBones"})
        EXPECT_GE(ctl.layers.at(0).FindState(state), 0) << state;
    // Nothing has been evaluated yet, so this is the state that SetController itself entered.
    EXPECT_EQ(anim->CurrentStateName(), "IdlePlayerBones");
}

// Walks one jump through its parameters, one Step per change, so each transition has to fire
// within a single Evaluate. The second Step while rising checks that the jump is not cut short:
// landing needs velocidadY to turn negative. enSueloSalto is not written here and keeps the
// controller's default.
TEST_F(AnimHeroController, RunJumpLandAndBackToIdle) {
    anim->SetBool("corriendo", true);
    Step();
    EXPECT_EQ(anim->CurrentStateName(), "RunPlayerBones");
    // Take-off: the long line leaves the ground; the landing line still sees it, but rising.
    anim->SetBool("enSuelo", false);
    anim->SetFloat("velocidadY", 12);
    Step();
    EXPECT_EQ(anim->CurrentStateName(), "JumpPlayerBones");
    Step();
    EXPECT_EQ(anim->CurrentStateName(), "JumpPlayerBones");
    anim->SetFloat("velocidadY", -8); // falling with the ground in reach of the landing line
    Step();
    EXPECT_EQ(anim->CurrentStateName(), "LandPlayerBones");
    anim->SetBool("enSuelo", true);
    anim->SetBool("corriendo", false);
    Step();
    EXPECT_EQ(anim->CurrentStateName(), "IdlePlayerBones");
}

// Both ground flags are off and the hero is rising, so the state entered by Play has to survive
// the next Step. Falling with enSueloSalto on then has to lead out of it to the landing state.
TEST_F(AnimHeroController, DoubleJumpPlaysByNameThenLands) {
    anim->SetBool("enSuelo", false);
    anim->SetBool("enSueloSalto", false);
    anim->SetFloat("velocidadY", 5);
    Step();
    anim->Play("BreathingPlayerBones");
    Step();
    EXPECT_EQ(anim->CurrentStateName(), "BreathingPlayerBones");
    anim->SetFloat("velocidadY", -6);
    anim->SetBool("enSueloSalto", true);
    Step();
    EXPECT_EQ(anim->CurrentStateName(), "LandPlayerBones");
}

TEST_F(AnimHeroController, HurtStatesHoldWhileTheirBoolIsSetAndShowTheHurtFace) {
    anim->SetBool("corriendo", true);
    Step();
    anim->SetBool("pinchandose", true);
    Step();
    EXPECT_EQ(anim->CurrentStateName(), "PinchosPlayerBones");
    EXPECT_EQ(parts["Cabeza"]->sprite->name, "Cabeza_Dolor");
    for (int i = 0; i < 24; ++i) Step(); // 1.2 s: the hold time of an enemy hit
    EXPECT_EQ(anim->CurrentStateName(), "PinchosPlayerBones");
    anim->SetBool("pinchandose", false);
    Step();
    // corriendo is still true, yet one Step ends in idle and not in run: the way out of the hurt
    // state goes through idle, and a further Step would be needed to run again. The head sprite
    // has to change back in that same Step.
    EXPECT_EQ(anim->CurrentStateName(), "IdlePlayerBones");
    EXPECT_EQ(parts["Cabeza"]->sprite->name, "Cabeza");

    // With corriendo also true, the idle hero could go to run in this Step, so the check shows the
    // blow taking priority over running.
    anim->SetBool("golpeandose", true);
    Step();
    EXPECT_EQ(anim->CurrentStateName(), "GolpeadoPlayerBones");
    anim->SetBool("pinchandose", true); // a spike hit wins over a blow
    Step();
    EXPECT_EQ(anim->CurrentStateName(), "PinchosPlayerBones");
}

TEST_F(AnimHeroController, EveryStateFindsItsPartsAndLeavesColoursAndLegDepthsToTheGame) {
    // The respawn blink fades every part's alpha; the run code keeps the legs at z 1 and 2.
    for (auto& [name, r] : parts) r->color = Color{1, 1, 1, 0.4f};
    // The animator logs a line when a track's path finds no object, so an empty capture means that
    // every clip found its parts.
    Log::StartCapture();
    for (const auto& s : anim->controller()->layers[0].states) {
        anim->Play(s.name);
        // Thirty steps of 0.05 s give each state 1.5 s.
        for (int i = 0; i < 30; ++i) Step();
    }
    const auto lines = Log::StopCapture();
    // The message is evaluated just when the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(lines.empty()) << lines.front();
    for (auto& [name, r] : parts) EXPECT_EQ(r->color, (Color{1, 1, 1, 0.4f})) << name;
    EXPECT_FLOAT_EQ(parts["PiernaIzq"]->transform().localPosition().z, 2);
    EXPECT_FLOAT_EQ(parts["PiernaDer"]->transform().localPosition().z, 1);
}

TEST_F(AnimHeroController, RunSwingsTheLegsAgainstEachOther) {
    anim->SetBool("corriendo", true);
    // The Step that changes state leaves the new clip at its start. A zero-length one enters the
    // run, so the following 0.1 s lands exactly on clip time 0.1.
    Step(0.0f);
    Step(0.1f);
    const float front = parts["PiernaDer"]->transform().localRotation().ZAngle();
    const float back = parts["PiernaIzq"]->transform().localRotation().ZAngle();
    // The angles are in degrees. Opposite signs, each more than 5 degrees from upright, show a
    // real stride and not rounding noise.
    EXPECT_GT(front, 5);
    EXPECT_LT(back, -5);
    anim->speed = 0.5f; // the character slows the stride when it runs slowly
    Step(0.2f);         // 0.1 s of clip: 0.2 s in, the mirror of 0.1 s
    EXPECT_NEAR(parts["PiernaDer"]->transform().localRotation().ZAngle(), -front, 1e-3f);
}

struct BatteryCase {
    float level;
    const char* state;
    float fillRed; // the fill's red at the start of the state's clip
};

class AnimBatteryController : public ::testing::TestWithParam<BatteryCase> {};

// Evaluates twice: once to leave the default level behind, and once with no time so that the fill
// is still on the first key of the state's clip when it is read. In the 0.05 row both writes are
// equal, so there the state has to be reached and then kept.
TEST_P(AnimBatteryController, StateFollowsTheLevel) {
    RegisterAnimComponents();
    Engine engine;
    engine.app().SetAssetDir(App::DefaultAssetDir());
    Scene& scene = engine.scenes().NewEmptyScene();
    GameObject* obj = scene.CreateObject("BarraBateria");
    Bar* bar = obj->AddComponent<Bar>();
    // A value the clips would be unlikely to write by chance, so a track that touched alpha would
    // show up in the last check.
    bar->fillColor.a = 0.5f;
    auto* a = obj->AddComponent<Animator>();
    a->SetController(LoadShipped("BarraBateria"));
    ASSERT_TRUE(a->HasParameter("NivelBateria"));
    a->SetFloat("NivelBateria", 0.05f); // start from the far end so each case must move
    a->Evaluate(0.1f);
    a->SetFloat("NivelBateria", GetParam().level);
    a->Evaluate(0.0f);
    EXPECT_EQ(a->CurrentStateName(), GetParam().state);
    EXPECT_NEAR(bar->fillColor.r, GetParam().fillRed, 1e-4f);
    EXPECT_FLOAT_EQ(bar->fillColor.a, 0.5f); // rgb tracks: the bar's own alpha stays
}

INSTANTIATE_TEST_SUITE_P(AnimLevels, AnimBatteryController,
                         ::testing::Values(BatteryCase{1.0f, "BateriaLlena", 0.3f}, BatteryCase{0.31f, "BateriaLlena", 0.3f},
                                           BatteryCase{0.29f, "BateriaBaja", 1.0f}, BatteryCase{0.11f, "BateriaBaja", 1.0f},
                                           BatteryCase{0.05f, "BateriaAgotada", 1.0f}));

} // namespace

namespace {

struct SocketCase {
    float position;
    const char* state;
    // True when the state's clip should leave the sprite's red below 1.
    bool flashes;
};

class AnimSocketController : public ::testing::TestWithParam<SocketCase> {};

// The first Evaluate runs with position at its default, the second lets the transition fire, and
// the third plays the new clip through. The colour is read last because the test is about where
// the flash ends.
TEST_P(AnimSocketController, PlugsInFromTheSideThePositionSays) {
    RegisterAnimComponents();
    Engine engine;
    engine.app().SetAssetDir(App::DefaultAssetDir());
    Scene& scene = engine.scenes().NewEmptyScene();
    GameObject* socket = scene.CreateObject("Enchufe");
    auto* sprite = socket->AddComponent<SpriteRenderer>();
    sprite->color.a = 0.8f;
    auto* a = socket->AddComponent<Animator>();
    a->SetController(LoadShipped("Enchufe"));
    a->Evaluate(0.1f);
    a->SetFloat("position", GetParam().position);
    a->Evaluate(0.1f);
    a->Evaluate(1.0f); // to the end of the flash
    EXPECT_EQ(a->CurrentStateName(), GetParam().state);
    // Both sides are bools, so the waiting socket is checked too: its red must not have dropped
    // below 1.
    EXPECT_EQ(sprite->color.r < 1, GetParam().flashes); // ends on the charging green
    EXPECT_FLOAT_EQ(sprite->color.a, 0.8f);
}

// The sign of position picks the side: 10 gives Izq, -10 gives Der, and 0 leaves the socket
// waiting.
INSTANTIATE_TEST_SUITE_P(AnimSides, AnimSocketController,
                         ::testing::Values(SocketCase{10, "EnchufeConectadoIzq", true},
                                           SocketCase{-10, "EnchufeConectadoDer", true},
                                           SocketCase{0, "EnchufeEspera", false}));

} // namespace
