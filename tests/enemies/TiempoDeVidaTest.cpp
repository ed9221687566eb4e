/*
 * Checks that an object ends once its lifetime in game seconds is used up, and that a time scale
 * of zero holds the countdown. Frames are stepped by hand at 1/60 s, and a Ref that tests false
 * shows that its object is gone.
 */
#include "enemies/TiempoDeVida.hpp"
#include "platform/Engine.hpp"
#include "platform/GameObject.hpp"
#include "platform/Scene.hpp"

#include <gtest/gtest.h>

using namespace lb;

namespace {

struct LevelObjectsLifetime : ::testing::Test {
    Engine engine;
    Scene& scene = engine.scenes().NewEmptyScene();
    Ref<GameObject> Make(float seconds) {
        GameObject* g = scene.CreateObject("Efecto");
        g->AddComponent<TiempoDeVida>()->tiempoVida = seconds;
        return g;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Frame(1.0f / 60.0f);
    }
};

TEST_F(LevelObjectsLifetime, EndsWhenItsGameSecondsRunOut) {
    Ref<GameObject> now = Make(0);
    Ref<GameObject> later = Make(0.5f);
    Frames(1);
    EXPECT_FALSE(now); // a lifetime left at 0 ends on its first frame
    Frames(26);        // 0.45 s
    EXPECT_TRUE(later);
    // 33 frames in all, or 0.55 s, which is past the 0.5 s lifetime.
    Frames(6);
    EXPECT_FALSE(later);
}

TEST_F(LevelObjectsLifetime, PausedTimeDoesNotCount) {
    Ref<GameObject> g = Make(0.1f);
    engine.time().SetTimeScale(0);
    Frames(120);
    EXPECT_TRUE(g);
    engine.time().SetTimeScale(1);
    Frames(7);
    EXPECT_FALSE(g);
}

} // namespace
