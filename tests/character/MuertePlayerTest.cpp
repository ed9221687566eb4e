#include "character/MuertePlayer.hpp"
#include "character/Personaje.hpp"
#include "level/LevelFixture.hpp"
#include "level/LevelManager.hpp"
#include "level_objects/LevelObjectsSupport.hpp"
#include "platform/anim/Animator.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/physics/Rigidbody2D.hpp"
#include "platform/ui/Bar.hpp"
#include "platform/ui/Joystick.hpp"

#include <gtest/gtest.h>

#include <string>

using namespace lb;
using namespace lb::test;

namespace {

struct MuertePlayerTest : ::testing::Test {
    LevelFixture f;
    void SetUp() override {
        ASSERT_TRUE(f.Load(1));
        f.Seconds(0.5f); // the hero rests at (0, 2.875)
    }
    // A small trigger on the hero's body box only (not its foot or head): one contact.
    MuertePlayer* Hazard(const std::string& name, float x = 0.3f, float y = 3.0f, bool trigger = true,
                         Transform* parent = nullptr) {
        BoxCollider2D* box = Box(f.scene(), name, "Untagged", {x, y}, {0.4f, 0.4f}, trigger);
        if (parent) box->transform().SetParent(parent);
        else box->gameObject().AddComponent<AudioSource>()->playOnAwake = false;
        return box->gameObject().AddComponent<MuertePlayer>();
    }
    Animator& anim() { return *f.lm().animatorPer; }
    float Health() { return f.health().Size(); }
};

TEST_F(MuertePlayerTest, EachContactCostsItsDamageAndPlaysTheHitSound) {
    GameObject* parent = f.scene().CreateObject("Trampa");
    auto* audio = parent->AddComponent<AudioSource>();
    audio->playOnAwake = false;
    MuertePlayer* spike = Hazard("Pincho_1", 0.3f, 3.0f, true, &parent->transform()); // the parent's source plays
    spike->audioClip = Clip(1.0f);
    f.Frames(2);
    EXPECT_NEAR(Health(), 0.99f, 1e-6f);
    EXPECT_FLOAT_EQ(spike->danio, 0.01f);
    EXPECT_TRUE(audio->isPlaying());

    // Two contacts in quick succession cost twice; a designer's damage of 5 removes 0.05.
    MuertePlayer* a = Hazard("Cristales_a");
    MuertePlayer* b = Hazard("Cactus_b", -0.3f);
    b->danio = 5;
    f.Frames(2);
    EXPECT_NEAR(Health(), 0.99f - 0.01f - 0.05f, 1e-5f);
    EXPECT_TRUE(a->isActiveAndEnabled());
}

TEST_F(MuertePlayerTest, SolidHazardsHurtOnCollisionToo) {
    Hazard("Pincho_pared", 4.0f, 1.5f, false);
    f.joystick().SetInput({1, 0});
    f.Seconds(1);
    EXPECT_LT(Health(), 1.0f);
}

struct HoldCase {
    const char* name;
    const char* param; // null: no animation, no knock-back
    float hold;
};

TEST_F(MuertePlayerTest, NameChoosesTheAnimationAndItsHold) {
    const HoldCase cases[] = {
        {"Pincho_3", "pinchandose", 0.5f},        {"Cristales", "pinchandose", 0.5f},
        {"Cactus_grande", "pinchandose", 0.5f},   {"Rayo_Electrico_2", "pinchandose", 0.5f},
        {"DisparoEnemigo(Clone)", "pinchandose", 0.5f}, {"Disquete", "pinchandose", 0.5f},
        {"Altavoz", "golpeandose", 0.25f},        {"Farola", nullptr, 0},
    };
    for (const HoldCase& c : cases) {
        SCOPED_TRACE(c.name);
        LevelFixture level;
        ASSERT_TRUE(level.Load(1));
        level.Seconds(0.5f);
        level.hero().SetEnabled(false); // nothing but the hazard touches the velocity
        Animator& an = *level.lm().animatorPer;
        BoxCollider2D* box = Box(level.scene(), c.name, "Untagged", {0.3f, 3}, {0.4f, 0.4f}, true);
        box->gameObject().AddComponent<MuertePlayer>();
        int frames = 0;
        while (level.health().Size() == 1.0f && frames++ < 5) level.Frames(1);
        ASSERT_LT(level.health().Size(), 1.0f); // the damage comes whatever the name
        level.Frames(2); // the knock-back force acts in the next physics step
        const float vx = level.body().velocity().x;
        if (!c.param) {
            EXPECT_FALSE(an.GetBool("pinchandose"));
            EXPECT_FALSE(an.GetBool("golpeandose"));
            EXPECT_EQ(vx, 0.0f);
            continue;
        }
        // Away from the hazard (it stands right of the hero): 150 / mass 5 * 0.02 s.
        EXPECT_NEAR(vx, -0.6f, 1e-3f);
        const char* other = std::string(c.param) == "pinchandose" ? "golpeandose" : "pinchandose";
        EXPECT_TRUE(an.GetBool(c.param));
        EXPECT_FALSE(an.GetBool(other));
        level.Seconds(c.hold - 0.1f);
        EXPECT_TRUE(an.GetBool(c.param));
        level.Seconds(0.1f);
        EXPECT_FALSE(an.GetBool(c.param));
    }
}

TEST_F(MuertePlayerTest, KnockBackPushesAwayFromWhereTheHazardStarted) {
    f.hero().SetEnabled(false);
    // Made left of the hero, then moved to its right: it still pushes right.
    MuertePlayer* shot = Hazard("DisparoEnemigo", -3.0f);
    f.Frames(1);
    shot->transform().SetPosition({0.3f, 3, 0});
    f.Frames(1);
    ASSERT_LT(Health(), 1.0f);
    f.Frames(2);
    EXPECT_NEAR(f.body().velocity().x, 0.6f, 1e-3f);
}

TEST_F(MuertePlayerTest, ASecondContactDuringTheHoldOnlyKnocksBack) {
    f.hero().SetEnabled(false);
    Hazard("Pincho_a");
    f.Frames(2);
    ASSERT_TRUE(anim().GetBool("pinchandose"));
    f.Seconds(0.3f);
    Hazard("Pincho_b", -0.3f); // left of the hero: pushes right
    f.Frames(3);
    EXPECT_NEAR(Health(), 0.98f, 1e-5f);
    EXPECT_GT(f.body().velocity().x, 0.0f);
    // The first hold ends on its own schedule, not restarted by the second.
    f.Seconds(0.25f);
    EXPECT_FALSE(anim().GetBool("pinchandose"));
}

TEST_F(MuertePlayerTest, NothingWhileRevivingAndNothingSpawnedWhileDead) {
    f.lm().reviviendo = true;
    Hazard("Pincho");
    f.Frames(3);
    EXPECT_EQ(Health(), 1.0f);
    EXPECT_FALSE(anim().GetBool("pinchandose"));

    f.lm().reviviendo = false;
    f.lm().vivo = false;
    Ref<GameObject> late = &Hazard("DisparoEnemigo", 8.0f)->gameObject();
    f.Frames(1);
    EXPECT_FALSE(late); // destroyed on its first frame
}

TEST_F(MuertePlayerTest, AHazardRemovedDuringItsHoldReleasesTheAnimation) {
    MuertePlayer* shot = Hazard("DisparoEnemigo");
    f.Frames(2);
    ASSERT_TRUE(anim().GetBool("pinchandose"));
    f.scene().Destroy(shot->gameObject());
    f.Frames(1);
    EXPECT_FALSE(anim().GetBool("pinchandose"));
}

} // namespace
