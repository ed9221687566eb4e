#pragma once
// Small pieces for the level-object, shot and hazard tests, on top of LevelFixture: plain
// colliders, templates that count their copies, clips of a given length, and a probe that
// counts notifications.
#include "level/LevelFixture.hpp"
#include "platform/Assets.hpp"
#include "platform/Engine.hpp"
#include "platform/GameObject.hpp"
#include "platform/Prefab.hpp"
#include "platform/Scene.hpp"
#include "platform/physics/BoxCollider2D.hpp"
#include "platform/physics/LayerMask.hpp"

#include <any>
#include <memory>
#include <string>
#include <vector>

namespace lb::test {

// A template that makes an empty object and keeps each copy, to read where it was made.
struct Spawns {
    std::vector<Ref<GameObject>> copies;
    PrefabRef Make(const std::string& name) {
        return std::make_shared<CodePrefab>(name, [this, name](Scene& s) {
            GameObject* g = s.CreateObject(name);
            copies.emplace_back(g);
            return g;
        });
    }
    size_t count() const { return copies.size(); }
    Vector3 position(size_t i = 0) const { return copies.at(i)->transform().position(); }
    Quaternion rotation(size_t i = 0) const { return copies.at(i)->transform().rotation(); }
};

inline AudioClipRef Clip(float seconds, const std::string& name = "clip") {
    auto c = std::make_shared<AudioClip>();
    c->name = name;
    c->length = seconds;
    return c;
}

// A collider with no body of its own (static), at a world position.
inline BoxCollider2D* Box(Scene& s, const std::string& name, const std::string& tag, Vector2 at, Vector2 size,
                          bool trigger, const char* layer = "Default") {
    GameObject* g = s.CreateObject(name);
    g->tag = tag;
    g->layer = LayerMask::NameToLayer(layer);
    g->transform().SetPosition({at.x, at.y, 0});
    auto* b = g->AddComponent<BoxCollider2D>();
    b->SetSize(size);
    b->SetIsTrigger(trigger);
    return b;
}

// Counts the posts of one notification and keeps the last data.
struct Posts {
    int count = 0;
    std::any last;
    void Watch(Scene& s, const std::string& name) {
        auto* probe = s.CreateObject("Watch" + name)->AddComponent<Behaviour>();
        Engine::Current().notifications().AddObserver(*probe, name, [this](const Notification& n) {
            ++count;
            last = n.data;
        });
    }
};

} // namespace lb::test
