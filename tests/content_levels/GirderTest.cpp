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

TEST(ContentGirders, TheHeroJumpsUpThroughALevelOneGirderAndStandsOnIt) {
    LevelRun run;
    ASSERT_TRUE(run.Load(1));
    run.WithoutMessages();
    GameObject* ground = run.scene().Find("TilemapSuelo");
    ASSERT_NE(ground, nullptr);
    // The level's first girder, left to right.
    BoxCollider2D* girder = nullptr;
    int solid = 0;
    for (BoxCollider2D* b : ground->GetComponents<BoxCollider2D>()) {
        if (!b->oneWay()) {
            ++solid;
            continue;
        }
        if (!girder || b->offset().x < girder->offset().x) girder = b;
    }
    ASSERT_NE(girder, nullptr) << "the level has girders";
    EXPECT_GT(solid, 0) << "and solid ground besides";
    const float top = girder->offset().y + girder->size().y / 2;
    const float under = top - girder->size().y;
    const float x = girder->offset().x;

    GameObject* hero = run.scene().Find("PersonajeBrizno");
    ASSERT_NE(hero, nullptr);
    auto* rb = hero->GetComponent<Rigidbody2D>();
    auto* personaje = hero->GetComponent<Personaje>();
    ASSERT_NE(rb, nullptr);
    ASSERT_NE(personaje, nullptr);
    run.Frames(10);
    // In the air under it, his head a unit below its underside, rising as from a jump.
    hero->transform().SetPosition({x, under - 4.3f, hero->transform().position().z});
    rb->SetVelocity({0, 100}); // the ground jump
    float highest = -1e9f;
    for (int i = 0; i < 120; ++i) {
        run.Frames(1);
        highest = std::max(highest, hero->transform().position().y - kSoles);
    }
    EXPECT_GT(highest, top + 1) << "the underside did not stop him";
    EXPECT_NEAR(hero->transform().position().y - kSoles, top, 0.15f) << "he stands on its top";
    EXPECT_NEAR(hero->transform().position().x, x, 0.5f);
    EXPECT_TRUE(personaje->ctlSuelo) << "his feet find it as ground";

    // A jump from it is a ground jump, and he comes back down on it.
    run.engine.input().QueueKey(Key::Space, true);
    run.Frames(1);
    run.engine.input().QueueKey(Key::Space, false);
    run.Frames(2);
    EXPECT_GT(rb->velocity().y, 90) << "the full jump, not the air jump";
    run.Seconds(2);
    EXPECT_NEAR(hero->transform().position().y - kSoles, top, 0.15f);
    EXPECT_TRUE(personaje->ctlSuelo);
}

} // namespace
