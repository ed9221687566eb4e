// The girders of a shipped level as the hero meets them: jumped up through from below,
// landed on, stood on as ground (he can jump again from there).
#include "LevelRun.hpp"
#include "character/Personaje.hpp"
#include "platform/Input.hpp"
#include "platform/physics/BoxCollider2D.hpp"
#include "platform/physics/Rigidbody2D.hpp"

#include <gtest/gtest.h>

using namespace lb;
using namespace lbtest;

namespace {

constexpr float kSoles = 2.875f; // the hero's pivot over his soles

// Level 1 with its hero in the air under its first girder (left to right), his head a unit
// below its underside, rising as from a ground jump.
struct ContentGirders : ::testing::Test {
    LevelRun run;
    BoxCollider2D* girder = nullptr;
    int solid = 0; // the solid boxes besides
    float top = 0, under = 0, x = 0;
    GameObject* hero = nullptr;
    Rigidbody2D* rb = nullptr;
    Personaje* personaje = nullptr;

    void SetUp() override {
        ASSERT_TRUE(run.Load(1));
        run.WithoutMessages();
        GameObject* ground = run.scene().Find("TilemapSuelo");
        ASSERT_NE(ground, nullptr);
        for (BoxCollider2D* b : ground->GetComponents<BoxCollider2D>()) {
            if (!b->oneWay()) {
                ++solid;
                continue;
            }
            if (!girder || b->offset().x < girder->offset().x) girder = b;
        }
        ASSERT_NE(girder, nullptr) << "the level has girders";
        top = girder->offset().y + girder->size().y / 2;
        under = top - girder->size().y;
        x = girder->offset().x;
        hero = run.scene().Find("PersonajeBrizno");
        ASSERT_NE(hero, nullptr);
        rb = hero->GetComponent<Rigidbody2D>();
        personaje = hero->GetComponent<Personaje>();
        ASSERT_NE(rb, nullptr);
        ASSERT_NE(personaje, nullptr);
        run.Frames(10);
        hero->transform().SetPosition({x, under - 4.3f, hero->transform().position().z});
        rb->SetVelocity({0, 100}); // the ground jump
    }
    float Soles() const { return hero->transform().position().y - kSoles; }
};

TEST_F(ContentGirders, TheHeroJumpsUpThroughLevelOnesFirstGirderAndStandsOnIt) {
    EXPECT_GT(solid, 0) << "and solid ground besides";
    float highest = -1e9f;
    for (int i = 0; i < 120; ++i) {
        run.Frames(1);
        highest = std::max(highest, Soles());
    }
    EXPECT_GT(highest, top + 1) << "the underside did not stop him";
    EXPECT_NEAR(Soles(), top, 0.15f) << "he stands on its top";
    EXPECT_NEAR(hero->transform().position().x, x, 0.5f);
    EXPECT_TRUE(personaje->ctlSuelo) << "his feet find it as ground";

    // A jump from it is a ground jump, and he comes back down on it.
    run.engine.input().QueueKey(Key::Space, true);
    run.Frames(1);
    run.engine.input().QueueKey(Key::Space, false);
    run.Frames(2);
    EXPECT_GT(rb->velocity().y, 90) << "the full jump, not the air jump";
    run.Seconds(2);
    EXPECT_NEAR(Soles(), top, 0.15f);
    EXPECT_TRUE(personaje->ctlSuelo);
}

// Rising through a girder is being in the air: his ground lines, which lie inside the girder
// while he passes, must not give him a ground jump (nor his air jump back) on the way up.
TEST_F(ContentGirders, RisingThroughAGirderIsNotStandingOnIt) {
    run.Frames(1);
    ASSERT_FALSE(personaje->ctlSuelo) << "in the air under the girder";
    personaje->dobleSalto = true; // the air jump already spent
    int inside = 0;
    for (int i = 0; i < 60 && rb->velocity().y > 1; ++i) {
        run.Frames(1);
        const float soles = Soles();
        if (soles < top - 0.05f && soles > under - 3.0f) {
            ++inside;
            EXPECT_FALSE(personaje->ctlSuelo) << "grounded while rising through, soles at " << soles
                                              << " under the top " << top;
            EXPECT_TRUE(personaje->dobleSalto) << "the air jump came back mid-rise";
        }
    }
    EXPECT_GT(inside, 0) << "the rise passed the girder";
}

} // namespace
