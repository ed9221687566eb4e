// Message triggers in the shipped first level: the panel opens once, holds the hero where it
// is, is closed only by a swipe of more than 25 pixels, and its reading time is left out of
// the level time; the charger reminder stays quiet while the charger is carried; the level
// message's copy of the featured object pulses by the scene's table.
#include "content_levels/LevelRun.hpp"

#include "level/EstadistJuego.hpp"
#include "level/LevelManager.hpp"
#include "platform/Input.hpp"
#include "platform/content/PrefabLibrary.hpp"
#include "platform/content/DataPrefab.hpp"
#include "platform/physics/Collider2D.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "platform/ui/Bar.hpp"
#include "platform/ui/Canvas.hpp"
#include "enemies/VirusT4.hpp"
#include "platform/physics/Rigidbody2D.hpp"
#include "platform/ui/Text.hpp"
#include "screens/Mensajes.hpp"

#include <algorithm>
#include <cmath>
#include <string>

using namespace lb;
using namespace lbtest;

namespace {

constexpr float kGroundTop = 10; // the first level's pavement under the start

struct MessageLevel {
    LevelRun run;
    explicit MessageLevel(int scene = 1) {
        run.Load(scene);
        run.WithoutMessages(); // the level's own; each test places the one it tries
        run.Frames(30); // the hero settles on the pavement
    }
    GameObject& hero() { return *run.scene().Find("PersonajeBrizno"); }
    LevelManager& lm() { return *run.Component<LevelManager>("LevelManager"); }
    Mensajes& Place(const char* prefab, float dx) {
        auto p = PrefabLibrary::Instance().Find(prefab);
        EXPECT_TRUE(p) << prefab;
        const float x = hero().transform().position().x + dx;
        GameObject* g = run.scene().Instantiate(*p, {x, kGroundTop, 0}, Quaternion::Identity());
        return *g->GetComponentInChildren<Mensajes>(true);
    }
    void Walk(float seconds, Key key = Key::D) {
        run.engine.input().QueueKey(key, true);
        run.Frames(static_cast<int>(seconds * 60));
        run.engine.input().QueueKey(key, false);
        run.Frames(1);
    }
    // A horizontal swipe on the panel: down, out to `far`, back to `end`, up.
    void Swipe(float far, float end) {
        Input& in = run.engine.input();
        in.QueuePointer({PointerPhase::Press, {640, 360}, 0});
        run.Frames(1);
        in.QueuePointer({PointerPhase::Move, {640 + far, 360}, 0});
        run.Frames(1);
        in.QueuePointer({PointerPhase::Move, {640 + end, 360}, 0});
        run.Frames(1);
        in.QueuePointer({PointerPhase::Release, {640 + end, 360}, 0});
        run.Frames(1);
    }
    bool Open(const Mensajes& m) { return m.canMensaje && m.canMensaje->gameObject().activeInHierarchy(); }
};

TEST(Mensajes, OpensOnceHoldsTheHeroAndCloseOnASwipe) {
    MessageLevel l;
    Mensajes& m = l.Place("Mensaje", 6);
    l.Walk(1.0f);
    ASSERT_TRUE(l.Open(m));
    EXPECT_TRUE(l.lm().reviviendo);
    EXPECT_TRUE(m.mostrado);
    // Scene 1: the welcome, with a copy of the charger in the panel.
    EXPECT_EQ(m.canMensaje->transform().FindDeep("TxtTitulo")->gameObject().GetComponent<Text>()->text, "Bienvenido");
    ASSERT_TRUE(m.objetoMensajeClone);
    EXPECT_EQ(m.objetoMensaje.get(), l.run.scene().Find("Cargadorr"));

    // Held still: not a step further while D stays down, and the battery keeps its level.
    const Vector3 held = l.hero().transform().position();
    const float battery = l.lm().barraBateria->Size();
    l.Walk(3.0f);
    EXPECT_NEAR(l.hero().transform().position().x, held.x, 1e-3);
    EXPECT_NEAR(l.hero().transform().position().y, held.y, 1e-3);
    EXPECT_FLOAT_EQ(l.lm().barraBateria->Size(), battery);

    l.Swipe(80, 80);
    EXPECT_FALSE(l.Open(m));
    EXPECT_FALSE(l.lm().reviviendo);
    l.run.Frames(1);
    EXPECT_FALSE(m.objetoMensajeClone) << "the copy goes with the panel";

    // Back through the trigger and in again: it never shows twice.
    l.Walk(1.0f, Key::A);
    l.Walk(2.0f, Key::D);
    EXPECT_FALSE(l.Open(m));
    EXPECT_FALSE(l.lm().reviviendo);
    EXPECT_GT(l.hero().transform().position().x, held.x + 5) << "the hero walks on after the panel";
}

TEST(Mensajes, ASwipeOfTwentyFivePixelsSnapsBack) {
    MessageLevel l;
    Mensajes& m = l.Place("Mensaje", 6);
    l.Walk(1.0f);
    ASSERT_TRUE(l.Open(m));
    for (float end : {25.0f, -25.0f}) {
        l.Swipe(60 * (end > 0 ? 1 : -1), end);
        EXPECT_TRUE(l.Open(m)) << end;
        EXPECT_EQ(m.canMensaje->renderMode, RenderMode::ScreenSpaceCamera) << "back in front of the camera";
    }
    l.Swipe(-60, -26);
    EXPECT_FALSE(l.Open(m));
}

TEST(Mensajes, ReadingTimeIsNotLevelTime) {
    MessageLevel l;
    auto& stats = *l.run.Component<EstadistJuego>("CanvasInfo");
    const double before = stats.CalcularTiempo();
    Mensajes& m = l.Place("Mensaje", 0.5f);
    int played = 0;
    for (; played < 10 && !l.Open(m); ++played) l.run.Frames(1);
    ASSERT_TRUE(l.Open(m));
    l.run.Frames(300); // five seconds of reading
    l.Swipe(80, 80);
    ASSERT_FALSE(l.Open(m));
    l.run.Frames(60);
    EXPECT_NEAR(stats.CalcularTiempo(), before + (played + 60) / 60.0, 1.5 / 60);
}

TEST(Mensajes, ChargerReminderIsSkippedWhileCarryingTheCharger) {
    MessageLevel l;
    Mensajes& carried = l.Place("MensajeCargador", 6);
    EXPECT_TRUE(carried.EsRecordatorio());
    GameObject* charger = l.run.scene().Find("Cargadorr");
    ASSERT_NE(charger, nullptr);
    charger->transform().SetParent(&l.hero().transform());
    l.Walk(1.0f);
    EXPECT_FALSE(l.Open(carried));
    EXPECT_FALSE(carried.mostrado) << "still waiting";
    EXPECT_FALSE(l.lm().reviviendo);

    // Without the charger: the charger pair, and no copy.
    charger->transform().SetParent(nullptr);
    Mensajes& reminder = l.Place("MensajeCargador", 6);
    l.Walk(2.0f); // up the level's first ramp, which is slow going
    ASSERT_TRUE(l.Open(reminder));
    EXPECT_EQ(reminder.canMensaje->transform().FindDeep("TxtTitulo")->gameObject().GetComponent<Text>()->text,
              "¡Busca el cargador!");
    EXPECT_FALSE(reminder.objetoMensajeClone);
}

TEST(Mensajes, AHeldHeroNeitherFallsNorLosesALife) {
    MessageLevel l;
    // In the air, two units up, when the panel opens.
    l.hero().transform().SetPosition(l.hero().transform().position() + Vector3{0, 8, 0});
    l.run.Frames(1);
    Mensajes& m = l.Place("Mensaje", 0);
    l.run.Frames(2);
    ASSERT_TRUE(l.Open(m));
    const float y = l.hero().transform().position().y;
    l.run.Frames(120);
    EXPECT_NEAR(l.hero().transform().position().y, y, 1e-3) << "held in mid-air, not sinking";
    // A kill zone reached while held costs nothing.
    l.run.engine.notifications().Post(nullptr, "ReaparecerPlayer");
    l.run.Frames(200);
    EXPECT_EQ(l.lm().numVidas, 3);
    EXPECT_TRUE(l.lm().vivo);
}

TEST(Mensajes, ARespawnEndingUnderAnOpenPanelKeepsItsHold) {
    MessageLevel l;
    Mensajes& m = l.Place("Mensaje", 40); // far off: opened by hand below
    l.lm().ReaparecerPlayer();
    l.run.Frames(30);
    m.MostrarMensaje();
    l.run.Frames(420); // the respawn's 2 s and its blink are over
    EXPECT_TRUE(l.lm().vivo);
    EXPECT_EQ(l.lm().numVidas, 2);
    EXPECT_TRUE(l.lm().reviviendo) << "the panel still holds play";
    m.Cerrar();
    EXPECT_FALSE(l.lm().reviviendo);
}

TEST(Mensajes, TheFeaturedObjectPulsesByTheScenesTable) {
    LevelRun run;
    const std::string assets = run.engine.app().AssetPath("");
    std::vector<std::string> list{assets + "/scenes/MainMenu.json"};
    for (int i = 1; i <= 30; ++i) list.push_back(assets + "/maps/Nivel_1.tmx");
    list.push_back(assets + "/maps/Tutorial.tmx");
    run.engine.scenes().SetBuildList(list);
    ASSERT_TRUE(run.Load(8));
    run.Frames(10);
    auto place = [&](const char* prefab, Vector3 at) {
        return run.scene().Instantiate(*PrefabLibrary::Instance().Find(prefab), at, Quaternion::Identity());
    };
    // Scene 8 without any spikes: the panel opens all the same, with no copy.
    {
        auto& m = *place("Mensaje", {0, -200, 0})->GetComponentInChildren<Mensajes>(true);
        EXPECT_EQ(m.nombre, "Pinchos");
        m.MostrarMensaje();
        EXPECT_TRUE(m.canMensaje->gameObject().activeInHierarchy());
        EXPECT_FALSE(m.objetoMensajeClone);
        m.Cerrar();
    }
    place("Pinchos", {0, -300, 0});
    auto& m = *place("Mensaje", {0, -200, 0})->GetComponentInChildren<Mensajes>(true);
    ASSERT_TRUE(m.objetoMensaje);
    m.MostrarMensaje();
    ASSERT_TRUE(m.objetoMensajeClone);
    EXPECT_FLOAT_EQ(m.objetoMensajeClone->transform().localScale().x, 4.5f);
    // Only its looks: the copy's spikes hurt nobody.
    for (Collider2D* c : m.objetoMensajeClone->GetComponentsInChildren<Collider2D>(true)) EXPECT_FALSE(c->enabled());
    float lo = 10, hi = 0;
    for (int i = 0; i < 60 * 20; ++i) {
        run.Frames(1);
        const float s = m.objetoMensajeClone->transform().localScale().x;
        lo = std::min(lo, s);
        hi = std::max(hi, s);
    }
    EXPECT_NEAR(lo, 0.5f, 0.031f);
    EXPECT_NEAR(hi, 4.5f, 0.031f);
    EXPECT_LT(lo, 0.53f);
    m.Cerrar();
}

// The copy a level message shows is built with the level and handed out when the panel
// opens, so that opening builds nothing: until then it is not in play, and then it is the
// copy a build at that moment makes.
TEST(Mensajes, ThePanelsCopyIsBuiltWithTheLevelAndShowsAsAFreshOne) {
    LevelRun run;
    const std::string assets = run.engine.app().AssetPath("");
    std::vector<std::string> list{assets + "/scenes/MainMenu.json"};
    for (int i = 1; i <= 30; ++i) list.push_back(assets + "/maps/Nivel_1.tmx");
    list.push_back(assets + "/maps/Tutorial.tmx");
    run.engine.scenes().SetBuildList(list);
    ASSERT_TRUE(run.Load(17)); // the virus: a body, colliders, an animator, a light, lives
    run.Frames(10);
    Scene& scene = run.scene();
    auto place = [&](const char* prefab, Vector3 at) {
        return scene.Instantiate(*PrefabLibrary::Instance().Find(prefab), at, Quaternion::Identity());
    };
    auto panel = [&] { return place("Mensaje", {0, -200, 0})->GetComponentInChildren<Mensajes>(true); };
    auto prepared = [&]() -> GameObject* {
        for (const GameObject* g : scene.KeptObjects())
            if (g->name == "Virus T4") return const_cast<GameObject*>(g);
        return nullptr;
    };
    // What the player sees of a copy, and what its scripts were left with.
    auto describe = [](GameObject& root) {
        std::string out;
        root.VisitHierarchy(true, [&](const GameObject& g) {
            const Vector3 p = g.transform().position(), s = g.transform().localScale();
            out += g.name + " tag=" + g.tag + " active=" + std::to_string(g.activeInHierarchy()) + " at " +
                   std::to_string(p.x) + "," + std::to_string(p.y) + " scale " + std::to_string(s.x) + "," +
                   std::to_string(s.z);
            for (const auto& c : g.components()) {
                out += " " + std::string(c->TypeName());
                if (auto* b = dynamic_cast<const Behaviour*>(c.get())) out += b->enabled() ? "+" : "-";
                if (auto* r = dynamic_cast<const SpriteRenderer*>(c.get()))
                    out += "(order " + std::to_string(r->sortingOrder) + ")";
                if (auto* rb = dynamic_cast<const Rigidbody2D*>(c.get()))
                    out += rb->simulated() ? "(simulated)" : "(still)";
                if (auto* v = dynamic_cast<const VirusT4*>(c.get())) out += "(lives " + std::to_string(v->numVidasActual) + ")";
            }
            out += "\n";
            return true;
        });
        return out;
    };

    place("Virus T4", {0, -300, 0});
    Mensajes& m = *panel();
    ASSERT_TRUE(m.objetoMensaje);
    GameObject* ahead = prepared();
    ASSERT_TRUE(ahead) << "built with the panel";
    EXPECT_NE(ahead, m.objetoMensaje.get());
    EXPECT_EQ(ahead->GetComponent<VirusT4>()->numVidasActual, 0) << "never woken: its Awake sets its lives";
    EXPECT_FALSE(ahead->GetComponent<VirusT4>()->isActiveAndEnabled());
    EXPECT_EQ(scene.Find("Virus T4"), m.objetoMensaje.get()) << "not among the scene's objects";
    // A second panel made to build its copy when it opens, as every panel did before.
    Mensajes& built = *panel();
    scene.DropPrepared(built.copiaPreparada);
    built.copiaPreparada = 0;

    m.MostrarMensaje();
    ASSERT_TRUE(m.objetoMensajeClone);
    EXPECT_EQ(m.objetoMensajeClone.get(), ahead) << "opening hands out the copy built ahead";
    EXPECT_EQ(m.copiaPreparada, 0u);
    EXPECT_EQ(prepared(), nullptr);
    const std::string shown = describe(*m.objetoMensajeClone);
    m.Cerrar();
    built.MostrarMensaje();
    ASSERT_TRUE(built.objetoMensajeClone);
    EXPECT_EQ(describe(*built.objetoMensajeClone), shown);
    EXPECT_NE(shown.find("VirusT4-(lives 5)"), std::string::npos) << shown;
    built.Cerrar();
    run.Frames(1);

    // Opened again: the copy is built then (its scale goes on from where the pulse was).
    m.MostrarMensaje();
    ASSERT_TRUE(m.objetoMensajeClone);
    const std::string again = describe(*m.objetoMensajeClone);
    EXPECT_NE(again.find("VirusT4-(lives 5)"), std::string::npos) << again;
    EXPECT_NE(again.find("SpriteRenderer+(order 61)"), std::string::npos) << again;
    run.Frames(60);
    EXPECT_LT(m.objetoMensajeClone->transform().localScale().x, 1.8f);
    m.Cerrar();
    run.Frames(1);

    // A panel destroyed before it opens takes its copy with it.
    scene.Destroy(panel()->gameObject());
    ASSERT_TRUE(prepared());
    run.Frames(1);
    EXPECT_EQ(prepared(), nullptr);

    // The featured object gone before the panel opens: no copy, and the one built is let go.
    Mensajes& late = *panel();
    ASSERT_TRUE(prepared());
    scene.Destroy(*late.objetoMensaje);
    run.Frames(1);
    late.MostrarMensaje();
    EXPECT_FALSE(late.objetoMensajeClone);
    EXPECT_EQ(prepared(), nullptr);
    late.Cerrar();
}

} // namespace
