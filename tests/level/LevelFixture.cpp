/*
 * Assembles in code the objects that a level needs, so that game components can run without
 * reading scene files. The constructor registers the components and gives the engine a loader that
 * calls BuildCast; Load makes the engine run that loader for one build index, and Frames then
 * advances the game. The accessors at the end look their objects up on each call instead of
 * keeping pointers, so they can be used again after another load. Those for the hero, the bars,
 * the joystick and the statistics need a level, because the menu has none of these objects.
 */
#include "level/LevelFixture.hpp"

#include "character/Personaje.hpp"
#include "level/EstadistJuego.hpp"
#include "level/LevelManager.hpp"
#include "app/RegisterAllComponents.hpp"
#include "platform/anim/Animator.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/physics/BoxCollider2D.hpp"
#include "platform/physics/CircleCollider2D.hpp"
#include "platform/physics/LayerMask.hpp"
#include "platform/physics/Rigidbody2D.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "platform/ui/Bar.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Joystick.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/Text.hpp"
#include "services/GoogleMobileAdsController.hpp"

namespace lb {

namespace {
GameObject* Child(Scene& s, const char* name, GameObject* parent) {
    return s.CreateObject(name, parent ? &parent->transform() : nullptr);
}
// The RectTransform is ensured before T is added, so the UI component joins an object that already
// has its layout.
template <class T> T* UiChild(Scene& s, const char* name, GameObject* parent) {
    GameObject* g = Child(s, name, parent);
    EnsureRectTransform(*g);
    return g->AddComponent<T>();
}
} // namespace

LevelFixture::LevelFixture() {
    RegisterAllComponents();
    engine.app().SetHeadless(true);
    engine.app().SetLanguage("es"); // the scenes' own Spanish
    // Positions in this list are the indices that Load takes: 0 builds the menu and 1 builds
    // Nivel_1.
    engine.scenes().SetBuildList({"scenes/Menu.json", "scenes/Nivel_1.json", "scenes/Nivel_2N.json",
                                  "scenes/Tutorial.json"});
    // The loader holds a pointer to this fixture, so the fixture must stay at the same address
    // while scenes can load. It reads no file: a path containing "Menu" gets the short cast and
    // the others share one level. The optional extra hook runs last, so it can change or add to a
    // finished cast.
    engine.scenes().SetLoader([this](const std::string& path, Scene& s, std::string&) {
        ++loads;
        BuildCast(s, path.find("Menu") != std::string::npos);
        if (extra) extra(s);
        return true;
    });
}

bool LevelFixture::Load(int index) {
    std::string error;
    return engine.scenes().LoadNow(index, error);
}

void LevelFixture::Frames(int n) {
    // The step is fixed, so 60 frames make one game second however fast the test itself runs.
    for (int i = 0; i < n; ++i) engine.Frame(1.0f / 60.0f);
}

// The position is the middle of the box: a centre of (0, -5) with a size of (400, 10) covers x
// from -200 to 200 and y from -10 to 0.
GameObject* LevelFixture::Ground(Scene& s, const std::string& name, Vector2 center, Vector2 size) {
    GameObject* g = s.CreateObject(name);
    g->tag = "Suelo";
    g->layer = LayerMask::NameToLayer("CapaSuelo");
    g->transform().SetPosition({center.x, center.y, 0});
    g->AddComponent<BoxCollider2D>()->SetSize(size);
    return g;
}

// The level manager and the camera are built for both kinds of scene. The menu stops there, and
// the hero, the ground and the canvases belong to levels only.
void LevelFixture::BuildCast(Scene& s, bool menu) {
    GameObject* lmObj = s.CreateObject("LevelManager");
    lmObj->AddComponent<AudioSource>()->playOnAwake = false;
    auto* lm = lmObj->AddComponent<LevelManager>();

    GameObject* cam = s.CreateObject("Main Camera");
    cam->tag = "MainCamera";
    cam->AddComponent<Camera>()->orthographicSize = 22.5f;
    cam->AddComponent<GoogleMobileAdsController>();
    if (menu) return;

    GameObject* start = s.CreateObject("Inicio");
    start->transform().SetPosition({0, 0, 0});
    // Points into an object of the same scene, so it is set anew with every cast.
    lm->tranCheckPoint = &start->transform();

    Ground(s, "Suelo", {0, -5}, {400, 10}); // top at y = 0

    // The character: pivot 2.875 above its collision bottom, so it rests at y = 2.875.
    const int capaSuelo = LayerMask::NameToLayer("CapaSuelo");
    GameObject* hero = s.CreateObject("PersonajeBrizno");
    hero->layer = capaSuelo;
    hero->transform().SetPosition({0, 2.9f, 0});
    auto* rb = hero->AddComponent<Rigidbody2D>();
    rb->SetMass(5);
    // Keeps the hero upright, since contacts could otherwise tip him over.
    rb->SetFreezeRotation(true);
    GameObject* cuerpo = Child(s, "Cuerpo", hero);
    cuerpo->tag = "Player";
    cuerpo->layer = capaSuelo;
    auto* box = cuerpo->AddComponent<BoxCollider2D>();
    box->SetSize({0.9f, 3.9f});
    box->SetOffset({0, -0.475f});
    // The foot is untagged, as in the shipped hero: one "Player" collider, one touch a hit.
    GameObject* pies = Child(s, "Pies", hero);
    pies->layer = capaSuelo;
    auto* foot = pies->AddComponent<CircleCollider2D>();
    foot->SetRadius(0.45f);
    // The foot's lowest point is -2.425 - 0.45 = -2.875, which sets the resting height. The body
    // box ends at -0.475 - 1.95 = -2.425, so only the foot meets flat ground. A change to either
    // offset or size also moves the height that tests place the hero at.
    foot->SetOffset({0, -2.425f});
    // A frictionless body: run and slope forces act whole, as the controller's values expect.
    box->SetFriction(0);
    foot->SetFriction(0);
    GameObject* cabeza = Child(s, "ColisionCabeza", hero);
    cabeza->tag = "Cabeza";
    cabeza->layer = capaSuelo;
    auto* head = cabeza->AddComponent<CircleCollider2D>();
    head->SetRadius(0.9f);
    // The head circle reaches from 1.5 to 3.3, just clear of the body box, whose top is at 1.475.
    head->SetOffset({0, 2.4f});
    // These parts carry sprites but no colliders. The sprite named "Cabeza" gets no tag; the tag
    // of that name belongs to the head collider above.
    for (const char* part : {"BrazoIzq", "PiernaIzq", "PiernaDer", "Torso", "Cabeza", "BrazoDer"}) {
        GameObject* g = Child(s, part, hero);
        g->AddComponent<SpriteRenderer>();
        if (std::string(part) == "PiernaDer") g->tag = "Pierna_Der";
        if (std::string(part) == "PiernaIzq") g->tag = "Pierna_Izq";
    }
    GameObject* muzzle = Child(s, "SalidaDisparo", hero);
    muzzle->transform().SetLocalPosition({1.5f, 0, 0});
    auto* anim = hero->AddComponent<Animator>();
    anim->controllerName = "Personaje";
    hero->AddComponent<AudioSource>()->playOnAwake = false;
    // Added once the body, the collider children, the animator and the audio source are all in
    // place.
    auto* per = hero->AddComponent<Personaje>();
    per->salidaDisparo = &muzzle->transform();

    GameObject* info = s.CreateObject("CanvasInfo");
    EnsureRectTransform(*info);
    info->AddComponent<Canvas>();
    UiChild<Bar>(s, "BarraVida", info);
    Bar* bat = UiChild<Bar>(s, "BarraBateria", info);
    bat->gameObject().AddComponent<Animator>()->controllerName = "BarraBateria";
    GameObject* vidas = Child(s, "VidasObj", info);
    for (const char* v : {"Vida1", "Vida2", "Vida3"}) UiChild<Image>(s, v, vidas);
    UiChild<Text>(s, "TxtNivel", info);
    UiChild<Bar>(s, "BarraBateriaFin", info);
    UiChild<Image>(s, "Aviso_Bateria", info);
    UiChild<Text>(s, "TxtPuntosNiv", info);
    UiChild<Text>(s, "TxtItemsNiv", info);
    // Comes after the labels and bars, so the canvas is complete when the statistics component
    // joins it.
    info->AddComponent<EstadistJuego>();

    GameObject* control = s.CreateObject("CanvasControl");
    EnsureRectTransform(*control);
    control->AddComponent<Canvas>();
    UiChild<Joystick>(s, "Joystick", control);

    GameObject* over = s.CreateObject("CanvasGameOver");
    over->transform().SetPosition({0, -500, 0});
    // The game over, end of level and item panels exist from the start but are hidden by disabling
    // what draws them, so the objects are there before they are shown.
    over->AddComponent<SpriteRenderer>()->SetEnabled(false);

    GameObject* fin = s.CreateObject("CanvasFinNivel");
    EnsureRectTransform(*fin);
    fin->AddComponent<Canvas>()->SetEnabled(false);
    for (const char* t : {"TxtTitulo", "TxtSigNivel", "TxtCreditos", "TxtResetNivel", "TxtMenuPrincipal"})
        UiChild<Text>(s, t, fin);

    GameObject* items = s.CreateObject("CanvasItemCompleted");
    items->AddComponent<SpriteRenderer>()->SetEnabled(false);
}

LevelManager& LevelFixture::lm() { return *scene().Find("LevelManager")->GetComponent<LevelManager>(); }
// Throws when the scene holds no hero, as after loading the menu, so a test fails with a message
// instead of using a null pointer.
GameObject& LevelFixture::heroObject() {
    for (const auto& o : scene().objects())
        if (o->name == "PersonajeBrizno") return *o;
    throw std::runtime_error("no hero");
}
Personaje& LevelFixture::hero() { return *heroObject().GetComponent<Personaje>(); }
Rigidbody2D& LevelFixture::body() { return *heroObject().GetComponent<Rigidbody2D>(); }
// BuildCast never assigns the bar pointers, so this and battery() are usable only once the
// LevelManager holds them.
Bar& LevelFixture::health() { return *lm().barraVida; }
Bar& LevelFixture::battery() { return *lm().barraBateria; }
Joystick& LevelFixture::joystick() { return *scene().FindComponent<Joystick>(true); }
EstadistJuego& LevelFixture::stats() { return *scene().Find("CanvasInfo")->GetComponent<EstadistJuego>(); }

} // namespace lb
