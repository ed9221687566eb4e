// An enemy's attack posts "Pincharse" with [x, damage, attacker's name]. The payload is one
// list refilled for every attack, so each post must carry exactly its own values.
#include "enemies/EnemigoComun.hpp"

#include "platform/Engine.hpp"
#include "platform/GameObject.hpp"
#include "platform/Scene.hpp"

#include <gtest/gtest.h>

#include <any>
#include <ostream>
#include <string>
#include <vector>

using namespace lb;

namespace {

struct Seen {
    float x = 0, danio = 0;
    std::string who;
    bool operator==(const Seen&) const = default;
    friend void PrintTo(const Seen& s, std::ostream* os) { *os << "{" << s.x << ", " << s.danio << ", \"" << s.who << "\"}"; }
};

Seen Read(const std::any& data) {
    const auto* v = std::any_cast<std::vector<std::any>>(&data);
    if (!v || v->size() != 3) return {0, 0, "<malformed>"};
    const auto* x = std::any_cast<float>(&(*v)[0]);
    const auto* d = std::any_cast<float>(&(*v)[1]);
    const auto* who = std::any_cast<std::string>(&(*v)[2]);
    if (!x || !d || !who) return {0, 0, "<malformed>"};
    return {*x, *d, *who};
}

struct AttackTest : ::testing::Test {
    Engine engine;
    Scene* scene = &engine.scenes().NewEmptyScene();
    std::vector<Seen> seen;
    Behaviour* observer = scene->CreateObject("Observer")->AddComponent<Behaviour>();

    Behaviour& Enemy(const std::string& name, float x) {
        GameObject* g = scene->CreateObject(name);
        g->transform().SetPosition({x, 0, 0});
        return *g->AddComponent<Behaviour>();
    }
};

TEST_F(AttackTest, EachAttackCarriesItsOwnValuesWhateverCameBefore) {
    engine.notifications().AddObserver(*observer, "Pincharse",
                                       [this](const Notification& n) { seen.push_back(Read(n.data)); });
    // A long name, then a shorter one and an empty one: no tail of an earlier name stays.
    const std::string longName = "Rayo_Electrico_Vertical_Del_Nivel_Final (12)";
    enemigo::Atacar(Enemy(longName, 4.5f), 30);
    enemigo::Atacar(Enemy("Dron", -2), 10);
    enemigo::Atacar(Enemy("", 7), 0);
    EXPECT_EQ(seen, (std::vector<Seen>{{4.5f, 30, longName}, {-2, 10, "Dron"}, {7, 0, ""}}));
}

TEST_F(AttackTest, AnAttackMadeWhileAnotherIsDeliveredLeavesTheFirstIntact) {
    Behaviour& second = Enemy("Pincho", 9);
    bool nested = false;
    // The first observer attacks again from inside the post; a later observer of the same
    // post must still read the first attack.
    engine.notifications().AddObserver(*observer, "Pincharse", [&](const Notification& n) {
        seen.push_back(Read(n.data));
        if (!nested) {
            nested = true;
            enemigo::Atacar(second, 5);
        }
    });
    Behaviour* later = scene->CreateObject("Later")->AddComponent<Behaviour>();
    std::vector<Seen> laterSeen;
    engine.notifications().AddObserver(*later, "Pincharse",
                                       [&](const Notification& n) { laterSeen.push_back(Read(n.data)); });
    enemigo::Atacar(Enemy("Hacker", 1), 20);
    EXPECT_EQ(seen, (std::vector<Seen>{{1, 20, "Hacker"}, {9, 5, "Pincho"}}));
    EXPECT_EQ(laterSeen, (std::vector<Seen>{{9, 5, "Pincho"}, {1, 20, "Hacker"}}));
    // And the shared payload is usable again afterwards.
    seen.clear();
    enemigo::Atacar(Enemy("Cactus", 3), 1);
    EXPECT_EQ(seen, (std::vector<Seen>{{3, 1, "Cactus"}}));
}

} // namespace
