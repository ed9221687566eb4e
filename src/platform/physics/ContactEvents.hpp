#pragma once
// Internal: the contacts of the simulation, recorded while Box2D steps and delivered to the
// behaviours once the step is over. Each collider pair enters once and leaves once: the
// records of a pair are netted first, so a shape rebuilt in place (a turn, a new parent)
// neither leaves nor enters, and a pair touching through several fixtures counts once.
// Also the layer filter: pairs on layers that do not collide get no contact at all, and
// the one-way colliders: a contact passing through one is neither reported nor solved.
#include "platform/physics/OneWayContacts.hpp"
#include "platform/physics/PhysicsSettings.hpp"
#include "platform/physics/RaycastHit2D.hpp"
#include "platform/physics/SimulationTypes.hpp"

#include <cstdint>
#include <memory>
#include <vector>

namespace lb {

class ContactEvents final : public b2ContactListener, public b2ContactFilter {
public:
    explicit ContactEvents(const PhysicsSettings& settings) : settings_(&settings) {}

    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override;
    void BeginContact(b2Contact* contact) override;
    void EndContact(b2Contact* contact) override;
    void PreSolve(b2Contact* contact, const b2Manifold* oldManifold) override;

    // A trigger overlap found outside Box2D's contacts (see KinematicTriggers) began (+1) or
    // ended (-1).
    void RecordOverlap(Collider2D& a, Collider2D& b, int delta);

    // After a step: calls OnTriggerEnter2D/Exit2D and OnCollisionEnter2D/Exit2D on the live
    // behaviours of each collider's object and of its body's object. Records made meanwhile
    // (a callback disabling a collider) wait for the next step.
    void Deliver();

private:
    struct RawContact {
        Collider2D* a = nullptr;
        Collider2D* b = nullptr;
        std::weak_ptr<char> aLife, bLife;
        int delta = 0; // +1 a fixture contact began touching, -1 it ended
        bool trigger = false;
        bool overlap = false; // from RecordOverlap: no Box2D contact stands behind it
        std::uint32_t seq = 0;
        // Solid contacts, when they begin: seen from a to b.
        Vector2 relativeVelocity{}; // b's velocity minus a's
        Vector2 normal{};           // from a towards b
        int points = 0;
        Vector2 point[2];
        float separation[2] = {0, 0};
    };

    struct PendingEvent {
        std::uint32_t first = 0; // index of the pair's first record (its orientation and order)
        std::uint32_t data = 0;  // index of its last "began" record (collision data)
        bool enter = false;
    };

    void RecordBegin(b2Contact& contact);
    void DeliverOne(const PendingEvent& e);
    int CountTouching(Collider2D& a, Collider2D& b) const;

    const PhysicsSettings* settings_;
    std::vector<RawContact> raw_, delivering_;
    std::vector<std::uint32_t> order_;
    std::vector<PendingEvent> pending_;
    std::uint32_t seq_ = 0;
    OneWayContacts oneWay_;
};

} // namespace lb
