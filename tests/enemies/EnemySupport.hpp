#pragma once
// The shipped enemy prefabs placed on the level fixture's flat ground (top at y = 0, the
// hero standing at x = 0), with ways to shoot them, move the hero and count what they post.
#include "level/LevelFixture.hpp"
#include "level_objects/LevelObjectsSupport.hpp"
#include "platform/GameObject.hpp"
#include "platform/Scene.hpp"
#include "platform/content/DataPrefab.hpp"
#include "platform/content/PrefabLibrary.hpp"
#include "platform/physics/Rigidbody2D.hpp"
#include "platform/ui/Bar.hpp"
#include "level/EstadistJuego.hpp"

#include <gtest/gtest.h>

#include <any>
#include <string>
#include <vector>

namespace lb::test {

struct EnemyLevel {
    LevelFixture f;

    EnemyLevel() {
        EXPECT_TRUE(f.Load(1));
        // What range tests find, as on the shipped hero: a trigger on the layer "Personaje".
        GameObject* rango = f.scene().CreateObject("RangoPersonaje", &f.heroObject().transform());
        rango->layer = LayerMask::NameToLayer("Personaje");
        auto* box = rango->AddComponent<BoxCollider2D>();
        box->SetSize({1.8f, 7.1f});
        box->SetIsTrigger(true);
    }

    // A prefab of assets/prefabs at a world position, under its own name or another.
    GameObject* Place(const std::string& prefab, Vector3 at, const std::string& name = {}) {
        auto p = PrefabLibrary::Instance().Find(prefab);
        EXPECT_TRUE(p) << prefab;
        if (!p) return nullptr;
        GameObject* g = f.scene().Instantiate(*p, at, Quaternion{});
        if (g && !name.empty()) g->name = name;
        return g;
    }
    // A stand-in for the hero's shot: a small trigger tagged "Disparo" that overlaps the
    // target in the next physics step and is removed again at once.
    void Shoot(GameObject& target) {
        Scene& s = f.scene();
        GameObject* shot = s.CreateObject("Disparo");
        shot->tag = "Disparo";
        shot->layer = LayerMask::NameToLayer("Disparos");
        shot->transform().SetPosition(target.transform().position());
        auto* rb = shot->AddComponent<Rigidbody2D>();
        rb->SetGravityScale(0);
        auto* box = shot->AddComponent<BoxCollider2D>();
        box->SetSize({0.5f, 0.5f});
        box->SetIsTrigger(true);
        f.Frames(2);
        s.Destroy(*shot);
        f.Frames(1);
    }
    // Moves the hero out of the way (or to a place), standing still.
    void HeroAt(Vector2 p) {
        f.body().SetPosition(p);
        f.body().SetVelocity({0, 0});
    }
};

// Every "Pincharse" posted, with its three values.
struct Attacks {
    struct Attack {
        float x = 0, danio = 0;
        std::string name;
        bool wellFormed = false;
    };
    std::vector<Attack> list;
    void Watch(Scene& s) {
        auto* probe = s.CreateObject("WatchPincharse")->AddComponent<Behaviour>();
        Engine::Current().notifications().AddObserver(*probe, "Pincharse", [this](const Notification& n) {
            Attack a;
            if (const auto* v = std::any_cast<std::vector<std::any>>(&n.data); v && v->size() == 3) {
                const auto* x = std::any_cast<float>(&(*v)[0]);
                const auto* d = std::any_cast<float>(&(*v)[1]);
                const auto* who = std::any_cast<std::string>(&(*v)[2]);
                if (x && d && who) {
                    a = {*x, *d, *who, true};
                }
            }
            list.push_back(a);
        });
    }
};

} // namespace lb::test
