// The shipped levels as content: every level scene wires the level controller, the
// statistics and the character to the objects they look up; the hero's drawn feet meet the
// drawn ground; and with no input the first level runs down its battery, life by life, into
// game over with nothing else in the level taking a life.
#include "content_levels/LevelRun.hpp"

#include "character/Personaje.hpp"
#include "level/EstadistJuego.hpp"
#include "level/LevelManager.hpp"
#include "platform/Transform.hpp"
#include "platform/physics/Rigidbody2D.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "platform/render/TileChunkRenderer.hpp"
#include "platform/ui/Bar.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Text.hpp"
#include "screens/Pausa.hpp"

#include <cmath>

using namespace lb;
using namespace lbtest;

namespace {

using ContentLevels = ::testing::Test;

TEST_F(ContentLevels, EveryLevelSceneFindsItsWholeCast) {
    LevelRun run;
    ASSERT_GE(run.sceneCount(), 3) << "title, at least one level, tutorial";
    for (int index = 1; index < run.sceneCount(); ++index) {
        ASSERT_TRUE(run.Load(index));
        SCOPED_TRACE(run.scene().name());
        run.Frames(2);
        auto* lm = run.Component<LevelManager>("LevelManager");
        ASSERT_NE(lm, nullptr);
        EXPECT_EQ(lm->escenaActiva, index);
        EXPECT_EQ(lm->numNivelMax, run.sceneCount() - 1);
        EXPECT_TRUE(lm->tranCheckPoint) << "start point";
        EXPECT_TRUE(lm->particulaMuerte && lm->particulaNacer && lm->audioClipPincho && lm->clipGrillos);
        EXPECT_TRUE(lm->personaje && lm->player && lm->animatorPer && lm->rg2dPer);
        EXPECT_EQ(lm->partesCuerpo.size(), 7u) << "arms, legs, torso, head and phone blink at respawn";
        EXPECT_TRUE(lm->canControl && lm->canGameOverObj && lm->spRendererGameOver);
        EXPECT_TRUE(lm->canFinNivel && lm->txtTituloFinNivel);
        EXPECT_TRUE(lm->canInfoObj && lm->canInfo && lm->barraVida && lm->barraBateria && lm->animatorInfo);
        EXPECT_EQ(lm->arrayVidas.size(), 3u);
        EXPECT_TRUE(lm->txtNivel && lm->batCargando && lm->imgInfo && lm->audio && lm->adsController);
        for (const char* text :
             {"TxtTitulo", "TxtSigNivel", "TxtCreditos", "TxtResetNivel", "TxtMenuPrincipal"})
            EXPECT_NE(lm->TextoFinNivel(text), nullptr) << text;
        // Wired on creation: the charging bar hidden, the level name shown.
        EXPECT_FALSE(lm->batCargando->gameObject().activeSelf());
        EXPECT_FALSE(lm->imgInfo->enabled());
        // A night level keeps its capitals: "Nivel_3N" reads "Nivel 3N".
        const std::string& name = run.scene().name();
        const std::string shown = name.substr(0, name.find('_')) + " " + name.substr(name.find('_') + 1);
        EXPECT_EQ(lm->txtNivel->text, index == run.sceneCount() - 1 ? "Tutorial" : shown);
        if (index < run.sceneCount() - 1) {
            EXPECT_EQ(shown.rfind("Nivel " + std::to_string(index), 0), 0u);
        }
        // The pause and its confirmation, hidden until the back key.
        auto* pausa = run.scene().FindComponent<Pausa>();
        ASSERT_NE(pausa, nullptr) << "the cast needs Pausa";
        EXPECT_TRUE(pausa->menuPausa && pausa->confirmar && pausa->levelManager);
        EXPECT_FALSE(pausa->menuPausa->gameObject().activeSelf());
        EXPECT_FALSE(pausa->confirmar->gameObject().activeSelf());
        // The in-level screens are out of view until they are needed.
        EXPECT_FALSE(lm->spRendererGameOver->enabled());
        EXPECT_FALSE(lm->canFinNivel->enabled());

        auto* stats = run.Component<EstadistJuego>("CanvasInfo");
        ASSERT_NE(stats, nullptr);
        EXPECT_TRUE(stats->txtPuntosNiv && stats->txtItemsNiv && stats->canItemObj &&
                    stats->canItemSpRenderer);
        // With no item at all the items-completed panel would open at once and hold play.
        EXPECT_GT(stats->NumItems(), 0);
        EXPECT_FALSE(stats->canItemSpRenderer->enabled());

        Personaje& hero = *lm->personaje;
        EXPECT_TRUE(hero.animator && hero.rigid2d && hero.audioSour && hero.levelManager && hero.joystick);
        EXPECT_TRUE(hero.Pierna_Der && hero.Pierna_Izq && hero.salidaDisparo && hero.disparo);
        EXPECT_TRUE(hero.salidaDisparo->IsChildOf(&hero.transform())) << "the muzzle turns with the hero";
        EXPECT_TRUE(run.scene().FindWithTag("Player") && run.scene().FindWithTag("Cabeza"));
    }
}

// The hero rests on colliders 2.875 below its pivot while its feet are drawn 3.6 below it;
// the ground tiles are drawn lower than their collision to make up for it.
TEST_F(ContentLevels, HeroAtRestHasItsDrawnFeetOnTheDrawnPavement) {
    LevelRun run;
    ASSERT_TRUE(run.Load(1));
    run.Frames(90);
    GameObject* hero = run.scene().Find("PersonajeBrizno");
    ASSERT_NE(hero, nullptr);
    const Vector3 p = hero->transform().position();
    ASSERT_NEAR(hero->GetComponent<Rigidbody2D>()->velocity().y, 0, 1e-3) << "at rest";

    GameObject* ground = run.scene().Find("TilemapSuelo");
    ASSERT_NE(ground, nullptr);
    float drawnTop = -1e9f;
    for (auto* chunk : ground->GetComponentsInChildren<TileChunkRenderer>()) {
        for (std::size_t i = 0; i < chunk->tiles().size(); ++i) {
            const WorldRect r = chunk->TileBounds(i);
            if (r.minX <= p.x && p.x <= r.maxX && r.maxY <= p.y) drawnTop = std::max(drawnTop, r.maxY);
        }
    }
    ASSERT_GT(drawnTop, -1e9f) << "a ground tile under the hero";
    const float feet = p.y - 3.6f;
    EXPECT_NEAR(feet, drawnTop, 0.1f) << "feet " << feet << ", pavement " << drawnTop;
}

TEST_F(ContentLevels, WithNoInputTheBatteryTakesEveryLifeAndNothingElseDoes) {
    LevelRun run;
    ASSERT_TRUE(run.Load(1));
    auto* lm = run.Component<LevelManager>("LevelManager");
    GameObject* hero = run.scene().Find("PersonajeBrizno");
    ASSERT_TRUE(lm && hero);
    const float startX = lm->tranCheckPoint->position().x;

    // A full battery lasts about 102 s (6120 frames): no life goes before that.
    run.Frames(6000);
    EXPECT_EQ(lm->numVidas, 3);
    EXPECT_TRUE(lm->vivo);
    EXPECT_NEAR(hero->transform().position().x, startX, 0.01f) << "nothing pushes the hero off its start";
    run.Frames(300); // frame 6300
    EXPECT_EQ(lm->numVidas, 2);
    EXPECT_FALSE(lm->nivelFinalizado);
    run.Frames(13200); // frame 19500: the third empty battery ended the game
    EXPECT_EQ(lm->numVidas, 0);
    EXPECT_TRUE(lm->nivelFinalizado);
    EXPECT_FALSE(lm->vivo);
    EXPECT_TRUE(lm->spRendererGameOver->enabled()) << "the game-over picture shows";
    EXPECT_NEAR(lm->canGameOverObj->transform().position().x, lm->canInfoObj->transform().position().x,
                0.01f);
}

// The start of every level is safe: with no input nothing reaches the hero there (no enemy
// walks up, nothing falls on it) before the first battery runs out.
TEST_F(ContentLevels, EveryLevelsStartIsSafeUntilTheBatteryRunsOut) {
    LevelRun probe;
    const int levels = probe.sceneCount() - 2; // the title first, the tutorial last
    for (int index = 1; index <= levels; ++index) {
        LevelRun run;
        ASSERT_TRUE(run.Load(index));
        SCOPED_TRACE(run.scene().name());
        auto* lm = run.Component<LevelManager>("LevelManager");
        GameObject* hero = run.scene().Find("PersonajeBrizno");
        ASSERT_TRUE(lm && hero);
        const float startX = lm->tranCheckPoint->position().x;
        // A full battery takes about 100 steps of the level's own battery time (plus the
        // physics step each waits for): watch for nearly all of it.
        const int frames = static_cast<int>(0.95f * 99.0f * (lm->tiempoBateria + 0.02f) * 60.0f);
        run.Frames(frames);
        EXPECT_EQ(lm->numVidas, 3);
        EXPECT_TRUE(lm->vivo);
        EXPECT_FLOAT_EQ(lm->barraVida->Size(), 1.0f) << "nothing hurt the hero";
        EXPECT_NEAR(hero->transform().position().x, startX, 0.01f);
    }
}

} // namespace
