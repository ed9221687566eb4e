/*
 * Checks how the engine's notification center hands a posted name to the observers registered for
 * it: in registration order, by exact name, and before Post returns. The fixture owns an engine
 * with one empty scene, and Make ties a logging observer to a new component there. Handlers append
 * to one shared log, so the order of its strings is what the tests compare. Destroying an
 * observer's object takes effect when a frame is run.
 */
#include "platform/Engine.hpp"
#include "platform/Scene.hpp"

#include <gtest/gtest.h>

using namespace lb;

namespace {

struct Listener : Behaviour {
    std::vector<std::string>* log = nullptr;
    std::string id;
};

struct NotificationTest : ::testing::Test {
    Engine engine;
    Scene* scene = &engine.scenes().NewEmptyScene();
    std::vector<std::string> log;
    Listener* Make(const std::string& id, const std::string& name) {
        auto* l = scene->CreateObject(id)->AddComponent<Listener>();
        l->log = &log;
        l->id = id;
        // The handler is registered under the component itself, which is what lets the center drop
        // it when that component goes; it captures l and id by copy because both outlive this call
        // only that way.
        engine.notifications().AddObserver(*l, name, [l, id](const Notification& n) {
            l->log->push_back(id + ":" + std::string(n.name) + (n.data.has_value() ? "+data" : ""));
        });
        return l;
    }
};

TEST_F(NotificationTest, DeliversSynchronouslyInRegistrationOrderWithData) {
    Make("b", "Ping");
    Make("a", "Ping");
    Make("c", "Other");
    engine.notifications().Post(nullptr, "Ping", 3);
    // "b" registered before "a", so this order cannot come from sorting ids. The payload 3 fills
    // n.data and gives the "+data" suffix, which posts without a third argument lack.
    EXPECT_EQ(log, (std::vector<std::string>{"b:Ping+data", "a:Ping+data"}));
}

TEST_F(NotificationTest, NameNobodyRegisteredReachesNobody) {
    Make("a", "Ping");
    engine.notifications().Post(nullptr, "Pong");
    engine.notifications().Post(nullptr, "ping"); // names are case sensitive
    EXPECT_TRUE(log.empty());
}

TEST_F(NotificationTest, ObserversOfDestroyedComponentsAreDropped) {
    Listener* a = Make("a", "Ping");
    Make("b", "Ping");
    scene->Destroy(a->gameObject());
    // Until the frame ends the object still exists and still hears.
    engine.notifications().Post(nullptr, "Ping");
    EXPECT_EQ(log.size(), 2u);
    // Running the frame carries out the destruction, and a's observer goes with it.
    engine.Frame(1 / 60.0f);
    log.clear();
    engine.notifications().Post(nullptr, "Ping");
    EXPECT_EQ(log, (std::vector<std::string>{"b:Ping"}));
    EXPECT_EQ(engine.notifications().ObserverCount("Ping"), 1u);
}

TEST_F(NotificationTest, ObserverAddedOrDestroyedDuringPost) {
    Listener* a = Make("a", "Ping");
    Listener* b = Make("b", "Ping");
    // a's handler registers a newcomer (not called by this post) and destroys b's object at
    // the end of the frame (b still hears this post).
    engine.notifications().AddObserver(*a, "Ping", [&](const Notification&) {
        if (log.size() < 2) Make("late", "Ping");
        scene->Destroy(b->gameObject());
    });
    engine.notifications().Post(nullptr, "Ping");
    EXPECT_EQ(log, (std::vector<std::string>{"a:Ping", "b:Ping"}));
}

TEST_F(NotificationTest, NestedPostIsHandledBeforeTheOuterContinues) {
    Listener* a = Make("a", "Outer");
    engine.notifications().AddObserver(*a, "Inner", [&](const Notification&) { log.push_back("inner"); });
    engine.notifications().AddObserver(*a, "Outer", [&](const Notification&) {
        engine.notifications().Post(a, "Inner");
        log.push_back("after-inner");
    });
    engine.notifications().Post(nullptr, "Outer");
    // The logging handler from Make was registered first, so "a:Outer" leads. The inner Post
    // returns only after its handler ran, which puts "inner" ahead of "after-inner".
    EXPECT_EQ(log, (std::vector<std::string>{"a:Outer", "inner", "after-inner"}));
}

} // namespace
