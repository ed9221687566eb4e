#include "character/Personaje.hpp"
#include "level/LevelFixture.hpp"
#include "level_objects/LevelObjectsSupport.hpp"
#include "level_objects/Muelle.hpp"
#include "level_objects/Plataforma.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/physics/Rigidbody2D.hpp"
#include "platform/ui/Joystick.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace lb;
using namespace lb::test;

namespace {

struct LevelObjectsSpring : ::testing::Test {
    LevelFixture f;
    void SetUp() override {
        ASSERT_TRUE(f.Load(1));
        f.Seconds(0.5f);
        f.hero().SetEnabled(false); // only the spring touches the velocity
    }
    Muelle* Make(Vector2 at) {
        BoxCollider2D* box = Box(f.scene(), "Muelle", "Untagged", at, {0.6f, 0.6f}, true);
        box->gameObject().AddComponent<AudioSource>()->playOnAwake = false;
        Muelle* m = box->gameObject().AddComponent<Muelle>();
        m->audioClip = Clip(0.5f);
        return m;
    }
    // Steps until the spring has sounded; the velocity is then the one it set.
    bool Launched(Muelle& m) {
        for (int i = 0; i < 60; ++i) {
            f.Frames(1);
            if (m.audio->isPlaying()) return true;
        }
        return false;
    }
};

TEST_F(LevelObjectsSpring, ReplacesTheVerticalSpeedAndKeepsTheHorizontal) {
    for (int launch : {30, 45}) {
        SCOPED_TRACE(launch);
        f.heroObject().transform().SetPosition({0, 2.9f, 0});
        f.body().SetVelocity({7, -3});
        Muelle* m = Make({2, 1.2f});
        m->fuerzaMuelle = launch;
        ASSERT_TRUE(Launched(*m));
        EXPECT_EQ(f.body().velocity().y, static_cast<float>(launch));
        EXPECT_NEAR(f.body().velocity().x, 7.0f, 1e-4f);
        f.scene().Destroy(m->gameObject());
        f.Seconds(1.5f);
    }
}

TEST_F(LevelObjectsSpring, TheHeadAloneDoesNotBounce) {
    Muelle* m = Make({0, 5.3f});
    EXPECT_FALSE(Launched(*m));
    EXPECT_LT(f.body().velocity().y, 1.0f);
}

// A platform object at `at` with its marker child `dx` to the right.
Plataforma* MakePlatform(Scene& s, const std::string& name, Vector2 at, float dx, float speed, bool solid) {
    GameObject* g = s.CreateObject(name);
    g->transform().SetPosition({at.x, at.y, 0});
    if (solid) {
        g->tag = "Suelo";
        g->layer = LayerMask::NameToLayer("CapaSuelo");
        g->AddComponent<BoxCollider2D>()->SetSize({5, 1});
    }
    auto* p = g->AddComponent<Plataforma>();
    p->velocidad = speed;
    if (dx != 0) {
        GameObject* marker = s.CreateObject("Destino", &g->transform());
        marker->transform().SetLocalPosition({dx, 0, 0});
        p->destino = &marker->transform();
    }
    return p;
}

TEST(LevelObjectsPlatform, ShuttlesWithoutOvershootAndReversesOnArrival) {
    LevelFixture f;
    ASSERT_TRUE(f.Load(1));
    Plataforma* p = MakePlatform(f.scene(), "Plataforma", {100, 20}, 10, 7, true); // 0.14 per step
    f.Frames(1);
    ASSERT_EQ(p->destino->parent(), nullptr); // no longer rides with the platform
    EXPECT_EQ(p->startPos, (Vector3{100, 20, 0}));
    EXPECT_EQ(p->endPos, (Vector3{110, 20, 0}));
    float lo = 1000, hi = -1000;
    bool reachedEnd = false, backAtStart = false;
    float headingOut = 0, headingBack = 0;
    for (int i = 0; i < 60 * 4; ++i) {
        f.Frames(1);
        const float x = p->transform().position().x;
        lo = std::min(lo, x);
        hi = std::max(hi, x);
        if (x == 110.0f) reachedEnd = true;
        if (!reachedEnd && x > 101) headingOut = f.hero().DestinoPlatform();
        if (reachedEnd && !backAtStart && x < 109 && x > 101) headingBack = f.hero().DestinoPlatform();
        if (reachedEnd && x == 100.0f) backAtStart = true;
    }
    EXPECT_TRUE(reachedEnd);  // exactly on the marker, not past it
    EXPECT_TRUE(backAtStart); // and back, for ever
    EXPECT_GE(lo, 100.0f);
    EXPECT_LE(hi, 110.0f);
    EXPECT_EQ(headingOut, -1.0f);
    EXPECT_EQ(headingBack, 1.0f);
}

TEST(LevelObjectsPlatform, WaitsItsPauseAtEachEndThenSetsOffBack) {
    struct Case {
        float pausa;
        int steps; // physics steps it stays at an end after the one it arrives in
    } cases[] = {{0, 0}, {0.5f, 25}, {1.3f, 65}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pausa);
        LevelFixture f;
        ASSERT_TRUE(f.Load(1));
        Plataforma* p = MakePlatform(f.scene(), "Plataforma", {100, 20}, 10, 10, true); // 50 steps a way
        p->pausa = c.pausa;
        std::vector<float> xs;
        std::vector<float> heading;
        for (int i = 0; i < 400; ++i) {
            f.engine.Frame(0.02f); // one physics step a frame
            xs.push_back(p->transform().position().x);
            heading.push_back(f.hero().DestinoPlatform());
        }
        // Runs of steps at each end, in order: far end, start, far end.
        std::vector<int> runs, starts;
        std::vector<float> headingAtEnd;
        for (size_t i = 0; i < xs.size();) {
            if (xs[i] != 110.0f && xs[i] != 100.0f) {
                ++i;
                continue;
            }
            size_t j = i;
            while (j < xs.size() && xs[j] == xs[i])
                ++j;
            if (i > 0 && j < xs.size()) { // whole runs only, not the start
                runs.push_back(static_cast<int>(j - i));
                starts.push_back(static_cast<int>(i));
                headingAtEnd.push_back(heading[j - 1]);
            }
            i = j;
        }
        ASSERT_GE(runs.size(), 3u);
        for (size_t k = 0; k < 3; ++k) {
            EXPECT_EQ(runs[k], c.steps + 1) << "end " << k;
            // While it waits it already tells the hero the way it will go.
            if (c.steps > 0) {
                EXPECT_EQ(headingAtEnd[k], k % 2 == 0 ? 1.0f : -1.0f) << "end " << k;
            }
        }
        // Between the ends it travels at its speed, as without a pause: 10 units in steps
        // of 0.2 (the last one cut short to land on the end).
        for (size_t k = 0; k + 1 < 3; ++k)
            EXPECT_NEAR(starts[k + 1] - starts[k] - runs[k], 50, 1) << "after end " << k;
    }
}

TEST(LevelObjectsPlatform, SensingSpanBySize) {
    for (const char* name : {"Plataforma", "Plataforma_med", "Plataforma_med_2"}) {
        SCOPED_TRACE(name);
        LevelFixture f;
        ASSERT_TRUE(f.Load(1));
        Plataforma* p = MakePlatform(f.scene(), name, {100, 20}, 0, 5, true);
        f.Seconds(0.1f);
        const bool med = std::string(name).find("_med") != std::string::npos;
        EXPECT_EQ(p->vectOrig, (Vector3{100 - (med ? 2.4f : 2.6f), 21, 0}));
        EXPECT_EQ(p->vectDest, (Vector3{100 + (med ? 4.3f : 2.5f), 21, 0}));
        EXPECT_EQ(p->transform().position(), (Vector3{100, 20, 0})); // no marker: it stays
    }
}

TEST(LevelObjectsPlatform, BoardsOnlyAtRestAndFreesWhenTheLineSeesNothing) {
    LevelFixture f;
    ASSERT_TRUE(f.Load(1));
    f.Seconds(0.5f);
    Transform& hero = f.heroObject().transform();
    f.joystick().SetInput({0.05f, 0}); // creeping: moving sideways, slowly
    f.Frames(10);
    ASSERT_GT(f.body().velocity().x, 0.0f);
    // A sensing line through the hero's legs (the platform itself is not solid here).
    Plataforma* p = MakePlatform(f.scene(), "Plataforma", {hero.position().x, 0.5f}, 0, 0, false);
    for (int i = 0; i < 6; ++i) {
        f.Frames(1);
        EXPECT_EQ(hero.parent(), nullptr) << "frame " << i;
    }
    f.joystick().SetInput({0, 0});
    f.Frames(4);
    ASSERT_EQ(f.body().velocity().x, 0.0f);
    EXPECT_EQ(hero.parent(), &p->transform());
    // Running about on board keeps it on board.
    f.joystick().SetInput({0.05f, 0});
    f.Frames(4);
    EXPECT_EQ(hero.parent(), &p->transform());
    f.joystick().SetInput({0, 0});
    // Jumping clear of the line frees it.
    f.hero().Saltar();
    f.Seconds(0.3f);
    EXPECT_EQ(hero.parent(), nullptr);
}

TEST(LevelObjectsPlatform, CarriesTheHeroStandingOnIt) {
    LevelFixture f;
    ASSERT_TRUE(f.Load(1));
    Plataforma* p = MakePlatform(f.scene(), "Plataforma", {20, 10}, 10, 5, true);
    f.heroObject().transform().SetPosition({20, 10.5f + 2.9f, 0});
    f.Seconds(0.5f); // lands and boards
    ASSERT_EQ(f.heroObject().transform().parent(), &p->transform());
    const float offset = f.heroObject().transform().position().x - p->transform().position().x;
    f.Seconds(1);
    EXPECT_GT(p->transform().position().x, 24.0f);
    EXPECT_NEAR(f.heroObject().transform().position().x - p->transform().position().x, offset, 0.1f);
    EXPECT_NEAR(f.heroObject().transform().position().y, 10.5f + 2.875f, 0.2f);
}

} // namespace
