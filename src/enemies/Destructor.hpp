#pragma once
// The kill zone: the character's body entering its trigger costs a life and a respawn.
#include "platform/Behaviour.hpp"

namespace lb {

class Destructor final : public Behaviour {
public:
    std::string_view TypeName() const override { return "Destructor"; }
    void OnTriggerEnter2D(Collider2D& other) override;
};

} // namespace lb
