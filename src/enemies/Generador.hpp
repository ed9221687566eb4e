#pragma once
// A marker component with no fields and no behaviour (content may name it).
#include "platform/Behaviour.hpp"

namespace lb {

class Generador final : public Behaviour {
public:
    std::string_view TypeName() const override { return "Generador"; }
};

} // namespace lb
