// The shipped hero has exactly one collider tagged "Player" and one tagged "Cabeza": hazards
// and pick-ups count every tagged collider that touches them, so a second "Player" shape
// made each touch of a spike cost twice its damage.
#include "content_levels/LevelRun.hpp"

#include "level/LevelManager.hpp"
#include "platform/content/DataPrefab.hpp"
#include "platform/content/PrefabLibrary.hpp"
#include "platform/physics/Collider2D.hpp"
#include "platform/ui/Bar.hpp"

#include <map>

using namespace lb;
using namespace lbtest;

namespace {

constexpr float kGroundTop = 10; // the first level's pavement under the start

TEST(HeroColliders, OnePlayerAndOneHeadColliderInThePrefab) {
    LevelRun run;
    ASSERT_TRUE(run.Load(1));
    GameObject* hero = run.scene().Find("PersonajeBrizno");
    ASSERT_NE(hero, nullptr);
    std::map<std::string, std::vector<std::string>> byTag;
    for (Collider2D* c : hero->GetComponentsInChildren<Collider2D>(true))
        byTag[c->gameObject().tag].push_back(c->gameObject().name + " " + std::string(c->TypeName()));
    auto list = [&](const std::string& tag) {
        std::string s;
        for (const auto& n : byTag[tag]) s += " [" + n + "]";
        return s;
    };
    EXPECT_EQ(byTag["Player"].size(), 1u) << "colliders tagged Player:" << list("Player");
    EXPECT_EQ(byTag["Cabeza"].size(), 1u) << "colliders tagged Cabeza:" << list("Cabeza");
}

TEST(HeroColliders, OneTouchOfTheSpikesCostsTheirDamageOnce) {
    LevelRun run;
    ASSERT_TRUE(run.Load(1));
    run.Frames(30); // standing on the pavement
    GameObject* hero = run.scene().Find("PersonajeBrizno");
    auto* lm = run.Component<LevelManager>("LevelManager");
    ASSERT_TRUE(hero && lm && lm->barraVida);
    // The shipped spike strip costs danio 10, a tenth of the bar, per touch.
    auto spikes = PrefabLibrary::Instance().Find("Pinchos");
    ASSERT_TRUE(spikes);
    run.scene().Instantiate(*spikes, {hero->transform().position().x, kGroundTop, 0}, Quaternion::Identity());
    float health = 1;
    for (int i = 0; i < 30 && health == 1; ++i) {
        run.Frames(1);
        health = lm->barraVida->Size();
    }
    EXPECT_NEAR(1 - health, 0.1f, 1e-4) << "the hero's body and foot touched in the same step";
}

} // namespace
