#pragma once
// Internal: the contacts of one-way colliders. A contact with a one-way collider is judged
// when its shapes first touch: solid if the lowest point of the other shape's body (all its
// solid shapes: a head that rose through does not hang on the top while the feet are under
// it) is no lower than a little under the one-way top, passing through otherwise. A passing contact is switched
// off before every solver pass until the shapes part, or until the other shape stands
// clear of the top again and is not rising (it rose through and comes down on it); a solid one stays
// solid while they touch, so a body resting on it never sinks through, whatever the step.
// Box2D's continuous collision skips switched-off contacts and stops a fast fall at the
// moment of first touch, where the judgement sees it above the top.
#include "platform/physics/SimulationTypes.hpp"

#include <vector>

namespace lb {

class OneWayContacts final {
public:
    // Whether a one-way collider decides the contact (neither side a trigger).
    static bool Involves(const b2Contact& c);
    // Whether the other shape's body is on or above the one-way shape's top, touching it from above.
    static bool Supports(const b2Contact& c);
    // Whether the other body moves up away from the one-way shape.
    static bool Rising(const b2Contact& c);

    // When the shapes begin touching: false if the contact passes through (the collision is
    // not reported).
    bool Begin(b2Contact& c);
    // Before a solver pass: true if a passing contact turned solid (report it as begun).
    bool PreSolve(b2Contact& c);
    // When the shapes stop touching (or either goes): true if the contact was passing
    // through (nothing to report).
    bool End(const b2Contact& c);
    bool IsPassing(const b2Contact& c) const;

private:
    // Few at a time (the shapes inside a girder now); kept without allocating once grown.
    std::vector<const b2Contact*> passing_;
};

} // namespace lb
