/*
 * Loads small scene files through the engine and checks that physics components take the values
 * written in them, or that the load fails with a usable message. Each test hands object text to
 * Load, which wraps it in a scene document, writes it to a temporary file and has the scene
 * manager read it. Good content is then looked up by object name and checked through getters and
 * queries; bad content is judged by its error text.
 */
#include "app/RegisterAllComponents.hpp"
#include "platform/Engine.hpp"
#include "platform/GameObject.hpp"
#include "platform/Scene.hpp"
#include "platform/content/ContentLoader.hpp"
#include "platform/physics/BoxCollider2D.hpp"
#include "platform/physics/CircleCollider2D.hpp"
#include "platform/physics/EdgeCollider2D.hpp"
#include "platform/physics/Physics2D.hpp"
#include "platform/physics/PolygonCollider2D.hpp"
#include "platform/physics/Rigidbody2D.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

using namespace lb;

namespace {

struct PhysicsContent : ::testing::Test {
    Engine engine;
    std::string path = ::testing::TempDir() + "physics_content_test.json";
    void SetUp() override {
        // Scene files name components by type, so the types must be registered and the loader set
        // before any Load call.
        RegisterAllComponents();
        engine.scenes().SetLoader(LoadSceneFile);
    }
    void TearDown() override { std::remove(path.c_str()); }
    bool Load(const std::string& objects, std::string& error) {
        // The stream is a temporary that closes at the end of this statement, so the text is fully
        // on disk before the next line reads it.
        std::ofstream(path) << R"({"version": 1, "objects": [)" << objects << "]}";
        return engine.scenes().LoadFileNow(path, error);
    }
    GameObject* Find(const char* name) { return engine.scenes().activeScene().Find(name); }
};

TEST_F(PhysicsContent, ComponentsReadTheirEditorValues) {
    std::string error;
    ASSERT_TRUE(Load(R"(
        {"name": "Lift", "layer": "CapaSuelo", "position": [1, 2], "components": [
            {"type": "Rigidbody2D", "bodyType": "Kinematic", "gravityScale": 0, "mass": 3,
             "linearDrag": 0.5, "freezeRotation": true, "velocity": [2, 0]},
            {"type": "BoxCollider2D", "size": [4, 1], "offset": [0, -1], "isTrigger": true, "friction": 0}]},
        {"name": "Ball", "components": [{"type": "CircleCollider2D", "radius": 2}]},
        {"name": "Ramp", "components": [{"type": "PolygonCollider2D", "points": [0, 0, 4, 0, 4, 2], "oneWay": true}]},
        {"name": "Floor", "components": [{"type": "EdgeCollider2D", "points": [-9, -9, 9, -9], "loop": false}]}
    )",
                     error))
        << error;

    auto* rb = Find("Lift")->GetComponent<Rigidbody2D>();
    ASSERT_NE(rb, nullptr);
    EXPECT_EQ(rb->bodyType(), RigidbodyType2D::Kinematic);
    EXPECT_EQ(rb->gravityScale(), 0.0f);
    EXPECT_EQ(rb->mass(), 3.0f);
    EXPECT_EQ(rb->linearDrag(), 0.5f);
    EXPECT_TRUE(rb->freezeRotation());
    EXPECT_EQ(rb->velocity(), (Vector2{2, 0}));
    auto* box = Find("Lift")->GetComponent<BoxCollider2D>();
    EXPECT_EQ(box->size(), (Vector2{4, 1}));
    EXPECT_TRUE(box->isTrigger());
    // The body and the box sit on the same object, and the collider has to find that body by
    // itself.
    EXPECT_EQ(box->attachedRigidbody(), rb);
    EXPECT_EQ(Find("Ball")->GetComponent<CircleCollider2D>()->radius(), 2.0f);
    // Points are a flat list of coordinates, so six numbers make three points.
    EXPECT_EQ(Find("Ramp")->GetComponent<PolygonCollider2D>()->points().size(), 3u);
    EXPECT_TRUE(Find("Ramp")->GetComponent<PolygonCollider2D>()->oneWay());
    // The Lift's box leaves this field out, so its default is what is checked.
    EXPECT_FALSE(box->oneWay());

    // And they are in the simulation where the file put them.
    EXPECT_TRUE(Physics2D::OverlapPoint(Vector2{2.5f, 1}, LayerMask::GetMask({"CapaSuelo"})));
    // The Lift's box is centred at (1, 2) + (0, -1) = (1, 1) and ends at x = 3, so this point can
    // only be in the Ramp, whose slope is 1.75 high at x = 3.5.
    EXPECT_TRUE(Physics2D::OverlapPoint(Vector2{3.5f, 0.5f}));
    // The cast starts at y = -5, below the Ball's lowest point at -2, which leaves the Floor's
    // edge at y = -9 as the one thing to meet.
    EXPECT_TRUE(Physics2D::Linecast(Vector2{0, -5}, Vector2{0, -12}));
}

TEST_F(PhysicsContent, BadValuesAreReportedWithTheirField) {
    struct Case {
        const char* component;
        const char* field;
    } cases[] = {
        {R"({"type": "Rigidbody2D", "bodyType": "Kinematik"})", "bodyType"},
        {R"({"type": "Rigidbody2D", "mass": 0})", "mass"},
        {R"({"type": "PolygonCollider2D", "points": [0, 0, 1, 1]})", "points"},
        {R"({"type": "EdgeCollider2D", "points": [0, 0, 1]})", "points"},
        {R"({"type": "BoxCollider2D", "oneWay": 1})", "oneWay"},
        {R"({"type": "BoxCollider2D", "oneway": true})", "oneway"}, // unknown, with the hint
    };
    for (const Case& c : cases) {
        std::string error;
        // Every case is wrapped in an object called Thing, so the message can be checked for the
        // object as well as the field.
        EXPECT_FALSE(Load(std::string(R"({"name": "Thing", "components": [)") + c.component + "]}", error))
            << c.component;
        EXPECT_NE(error.find("\"Thing\""), std::string::npos) << error;
        // The quotes are part of the search, and case matters, so a misspelt oneway must be
        // reported as it was written in the file.
        EXPECT_NE(error.find(std::string("field \"") + c.field + "\""), std::string::npos) << error;
    }
}

} // namespace
