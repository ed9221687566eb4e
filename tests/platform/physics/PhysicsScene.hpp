/*
 * Gives physics tests a fixture with its own engine and an empty scene, plus a behaviour that
 * records contacts. A test places objects with Object or Box, adds a Body where something should
 * move, then calls Steps and reads positions, queries or the recorded events.
 */
#pragma once
// A tiny scene builder for physics tests: objects with colliders and bodies made in code,
// stepped one physics step per frame.
#include "platform/Engine.hpp"
#include "platform/GameObject.hpp"
#include "platform/Scene.hpp"
#include "platform/physics/BoxCollider2D.hpp"
#include "platform/physics/CircleCollider2D.hpp"
#include "platform/physics/Collision2D.hpp"
#include "platform/physics/EdgeCollider2D.hpp"
#include "platform/physics/LayerMask.hpp"
#include "platform/physics/Physics2D.hpp"
#include "platform/physics/PolygonCollider2D.hpp"
#include "platform/physics/Rigidbody2D.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace lb::test {

// Writes every contact callback it gets as "enter:Other", "exit:Other", "hit:Other", "left:Other".
struct ContactLog : Behaviour {
    // Kept in the order the callbacks arrive, so tests can check sequence as well as number.
    std::vector<std::string> events;
    void OnTriggerEnter2D(Collider2D& o) override { events.push_back("enter:" + o.name()); }
    void OnTriggerExit2D(Collider2D& o) override { events.push_back("exit:" + o.name()); }
    void OnCollisionEnter2D(Collision2D& c) override {
        events.push_back("hit:" + c.collider->name());
        last = c;
    }
    void OnCollisionExit2D(Collision2D& c) override { events.push_back("left:" + c.collider->name()); }
    // Matches the whole entry, so the prefix and the name must both be given, as in "hit:ground".
    int Count(const std::string& e) const {
        return static_cast<int>(std::count(events.begin(), events.end(), e));
    }
    // A copy of the latest collision that began; exits and trigger contacts leave it as it was.
    Collision2D last;
};

struct PhysicsScene : ::testing::Test {
    Engine engine;
    // Initialised from the engine, so it has to stay declared after it.
    Scene* scene = &engine.scenes().NewEmptyScene();

    GameObject* Object(const std::string& name, Vector2 at, Transform* parent = nullptr) {
        GameObject* g = scene->CreateObject(name, parent);
        g->transform().SetPosition({at.x, at.y, 0});
        return g;
    }
    // Makes a collider without a body. The collider is returned so that callers can go on to
    // change it, and its object is reached through gameObject().
    BoxCollider2D* Box(const std::string& name, Vector2 at, Vector2 size, bool trigger = false,
                       int layer = 0) {
        GameObject* g = Object(name, at);
        g->layer = layer;
        auto* b = g->AddComponent<BoxCollider2D>();
        b->SetSize(size);
        b->SetIsTrigger(trigger);
        return b;
    }
    Rigidbody2D* Body(GameObject* g, RigidbodyType2D type = RigidbodyType2D::Dynamic,
                      float gravityScale = 1) {
        auto* rb = g->AddComponent<Rigidbody2D>();
        rb->SetBodyType(type);
        rb->SetGravityScale(gravityScale);
        return rb;
    }
    // One frame of exactly one physics step.
    void Steps(int n) {
        // Frame time and physics step must match for n frames to give n steps; another value here
        // would break tests that count them.
        for (int i = 0; i < n; ++i)
            engine.Frame(0.02f);
    }
    // Gives -1 for a name no layer has, so check the result before using it as an index.
    static int Layer(const char* name) { return LayerMask::NameToLayer(name); }
};

} // namespace lb::test
