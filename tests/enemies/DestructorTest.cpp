// The kill zone: the hero's body falling into it costs one life, however many of his
// colliders enter with it; his head alone, or anything else, costs nothing.
#include "enemies/Destructor.hpp"
#include "level/LevelFixture.hpp"
#include "level/LevelManager.hpp"
#include "platform/GameObject.hpp"
#include "platform/physics/BoxCollider2D.hpp"

#include <gtest/gtest.h>

using namespace lb;

namespace {

struct KillZoneCase {
    const char* what;
    Vector2 center, size; // the zone, relative to the hero's pivot
    int posts;
};

TEST(Destructor, TheBodyPostsOneRespawnTheHeadNothing) {
    const KillZoneCase cases[] = {
        {"the whole hero: body, foot and head at once", {0, 0}, {6, 10}, 1},
        {"the head alone", {0, 2.9f}, {4, 1}, 0},
        {"nothing of the hero", {30, 0}, {4, 4}, 0},
    };
    for (const KillZoneCase& c : cases) {
        SCOPED_TRACE(c.what);
        LevelFixture f;
        ASSERT_TRUE(f.Load(1));
        f.Seconds(0.5f); // standing on the ground
        int posts = 0;
        auto* probe = f.scene().CreateObject("Probe")->AddComponent<Behaviour>();
        f.engine.notifications().AddObserver(*probe, "ReaparecerPlayer", [&posts](const Notification&) { ++posts; });
        const Vector3 hero = f.heroObject().transform().position();
        GameObject* zone = f.scene().CreateObject("Destructor");
        zone->transform().SetPosition({hero.x + c.center.x, hero.y + c.center.y, 0});
        auto* box = zone->AddComponent<BoxCollider2D>();
        box->SetSize(c.size);
        box->SetIsTrigger(true);
        zone->AddComponent<Destructor>();
        f.Frames(3);
        EXPECT_EQ(posts, c.posts);
        EXPECT_EQ(f.lm().numVidas, 3 - c.posts);
    }
}

} // namespace
