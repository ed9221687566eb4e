/*
 * Puts a pickup and a thrown disk into a loaded level, runs frames and reads back what each left
 * behind. The fixture loads the level and lets the hero settle before each pickup test, so an item
 * placed at x = 0 is touched straight away. Score and item totals come from the level's
 * statistics, while effects are counted through templates that keep their copies. The disk test
 * builds its own level for each row of a table and compares the effect counts with that row.
 */
#include "level/EstadistJuego.hpp"
#include "level/LevelFixture.hpp"
#include "level_objects/Disquete.hpp"
#include "level_objects/Item.hpp"
#include "level_objects/LevelObjectsSupport.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/physics/Rigidbody2D.hpp"

#include <gtest/gtest.h>

#include <string>

using namespace lb;
using namespace lb::test;

namespace {

struct LevelObjectsItem : ::testing::Test {
    LevelFixture f;
    Spawns effects;
    void SetUp() override {
        ASSERT_TRUE(f.Load(1));
        f.Seconds(0.5f); // the hero rests at (0, 2.875)
    }
    // A wifi signal; the default trigger covers the hero's body and head at once.
    Item* Make(Vector2 at, AudioClipRef clip, Vector2 size = {2, 6}) {
        BoxCollider2D* box = Box(f.scene(), "Wifi", "Item", at, size, true);
        box->gameObject().AddComponent<AudioSource>()->playOnAwake = false;
        Item* item = box->gameObject().AddComponent<Item>();
        item->audioClip = std::move(clip);
        item->particulaCoger = effects.Make("Coger");
        return item;
    }
};

TEST_F(LevelObjectsItem, CreditedOnceWhenItsSoundHasEnded) {
    Item* item = Make({0, 3.5f}, Clip(0.5f));
    // The raw item pointer dangles once the object is destroyed, so the end of its life is read
    // through this Ref.
    Ref<GameObject> obj = &item->gameObject();
    f.Frames(2);
    ASSERT_TRUE(item->cogido);
    EXPECT_EQ(effects.count(), 1u); // body and head in one step: taken once
    EXPECT_EQ(effects.position(), (Vector3{0, 3.5f, 0}));
    EXPECT_EQ(item->transform().localScale(), Vector3::Zero());
    // The item has been moved 100 units up from 3.5, while its object stays alive for the sound.
    EXPECT_NEAR(item->transform().position().y, 103.5f, 1e-4f);
    EXPECT_TRUE(item->audioSour->isPlaying());
    // Nothing counts while the sound plays.
    f.Seconds(0.4f);
    EXPECT_EQ(f.stats().puntuacion, 0);
    EXPECT_EQ(f.stats().items, 0);
    EXPECT_TRUE(obj);
    // With the 0.4 s above this makes 0.6 s, past the 0.5 s clip.
    f.Seconds(0.2f);
    EXPECT_EQ(f.stats().puntuacion, 2);
    EXPECT_EQ(f.stats().items, 1);
    EXPECT_FALSE(obj); // destroyed with the credit
}

TEST_F(LevelObjectsItem, WithoutASoundItCountsAtOnce) {
    Make({0, 3.5f}, nullptr);
    f.Frames(3);
    EXPECT_EQ(f.stats().puntuacion, 2);
    EXPECT_EQ(f.stats().items, 1);
}

TEST_F(LevelObjectsItem, OtherThingsPassThrough) {
    Item* item = Make({10, 3}, Clip(0.1f));
    for (const char* tag : {"Enemigo", "Disparo"}) {
        BoxCollider2D* b = Box(f.scene(), tag, tag, {5, 3}, {0.5f, 0.5f}, false);
        auto* rb = b->gameObject().AddComponent<Rigidbody2D>();
        rb->SetGravityScale(0);
        rb->SetVelocity({40, 0});
    }
    // At 40 units a second they cover 20 units, from x = 5 to 25, so they cross the item, which
    // spans 9 to 11.
    f.Seconds(0.5f);
    EXPECT_FALSE(item->cogido);
    EXPECT_EQ(item->transform().localScale(), Vector3::One());
    EXPECT_EQ(f.stats().puntuacion, 0);
}

struct DiskCase {
    const char* target;
    const char* tag;
    bool dano, disparo; // which effect shows (the disk drops out with either)
};

TEST(LevelObjectsDisk, ImpactEffectsByWhatItHits) {
    const DiskCase cases[] = {
        {"PersonajeBrizno", "Player", true, false},
        {"TilemapSuelo", "Suelo", false, true},
        {"Caja", "Untagged", false, true},
        {"Antena", "CheckPoint", false, false},
        {"Wifi", "Item", false, false},
        {"Disparo", "Disparo", false, false},
    };
    for (const DiskCase& c : cases) {
        SCOPED_TRACE(c.target);
        LevelFixture f;
        ASSERT_TRUE(f.Load(1));
        f.Seconds(0.5f);
        // The hero already stands at x = 0, so his row adds no box and the disk flies right from
        // -5; the other rows send it left to a box at -10.
        const bool hero = std::string(c.tag) == "Player";
        if (!hero) Box(f.scene(), c.target, c.tag, {-10, 3}, {1, 6}, false);
        Spawns dano, disparo;
        BoxCollider2D* diskBox = Box(f.scene(), "Disquete(Clone)", "Untagged", {-5, 3}, {0.6f, 0.6f}, false);
        auto* rb = diskBox->gameObject().AddComponent<Rigidbody2D>();
        rb->SetGravityScale(0);
        rb->SetVelocity({hero ? 30.0f : -30.0f, 0});
        auto* disk = diskBox->gameObject().AddComponent<Disquete>();
        disk->particulaDano = dano.Make("Dano");
        disk->particulaDisparo = disparo.Make("Chispa");
        Vector3 atHit{};
        // The position is taken before each frame, because by the time an effect is counted the
        // disk has already dropped. One frame at 30 units a second is about 0.5 units, hence the
        // tolerance of 1 on x below. Rows with no effect run all 40 frames.
        for (int i = 0; i < 40 && dano.count() + disparo.count() == 0; ++i) {
            atHit = disk->transform().position();
            f.Frames(1);
        }
        // Extra time in which a second effect from the same hit would raise the count above 1.
        if (!hero) f.Seconds(0.3f);
        EXPECT_EQ(dano.count(), c.dano ? 1u : 0u);
        EXPECT_EQ(disparo.count(), c.disparo ? 1u : 0u);
        const Vector3 p = disk->transform().position();
        if (c.dano || c.disparo) {
            EXPECT_NEAR(p.y, disk->vector3.y - 100, 1e-3f); // dropped below the level
            EXPECT_EQ(disk->vector3.z, 0.0f);
            EXPECT_NEAR(disk->vector3.x, atHit.x, 1.0f);
            Spawns& shown = c.dano ? dano : disparo;
            EXPECT_EQ(shown.position(), disk->vector3);
        } else {
            EXPECT_GT(p.y, 0.0f); // left alone, still in play
        }
    }
}

} // namespace
