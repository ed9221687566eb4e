#pragma once
// Internal: turns a collider's outline, given in its object's local units, into fixtures on
// the body it belongs to, through the affine map from those units to the body's frame.
#include "platform/physics/SimulationTypes.hpp"

namespace lb {

class FixtureBuilder final : public ShapeSink {
public:
    FixtureBuilder(Collider2D& c, ColliderFixtures& fx, const float map[6]);
    void Box(Vector2 center, Vector2 size) override;
    void Circle(Vector2 center, float radius) override;
    // Split into convex pieces, each shrunk by the solver's skin (queries keep the outline).
    void Polygon(const Vector2* points, int count) override;
    // Two one-sided chains, one each way: both sides collide and joints stay smooth.
    void Edges(const Vector2* points, int count, bool loop) override;

private:
    b2Vec2 ToBody(Vector2 p) const;
    void Add(const b2Shape& shape, const b2PolygonShape* nominal);

    Collider2D& c_;
    ColliderFixtures& fx_;
    const float* map_;
};

} // namespace lb
