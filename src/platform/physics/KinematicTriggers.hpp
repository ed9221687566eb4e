#pragma once
// Internal: trigger overlaps between bodies that are not dynamic. Box2D only makes contacts
// when one side is dynamic, yet a trigger touching anything must report it: a kinematic
// shot flying into a wall, a kinematic platform's trigger passing a static item. After every
// step this finds those overlaps from the kinematic bodies' shapes and records where they
// begin and end, for ContactEvents to deliver with the rest.
#include "platform/physics/SimulationTypes.hpp"

#include <memory>
#include <vector>

namespace lb {

class ContactEvents;
class PhysicsSettings;
class Rigidbody2D;

class KinematicTriggers {
public:
    KinematicTriggers(const b2World& world, const PhysicsSettings& settings, ContactEvents& events)
        : world_(world), settings_(settings), events_(events) {}

    void Update(const std::vector<Rigidbody2D*>& bodies);
    // The body's place in the world's body list (-1 for a collider's own static body).
    static int BodyIndex(const b2Body* body);

private:
    struct Pair {
        Collider2D* a = nullptr;
        Collider2D* b = nullptr;
        std::weak_ptr<char> aLife, bLife;
    };
    static bool Contains(const std::vector<Pair>& pairs, const Pair& p);

    const b2World& world_;
    const PhysicsSettings& settings_;
    ContactEvents& events_;
    std::vector<Pair> current_, previous_;
    std::vector<Collider2D*> found_;
};

} // namespace lb
