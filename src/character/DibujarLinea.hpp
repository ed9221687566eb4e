#pragma once
// A level-design aid: a line between two points, drawn in the debug overlay only; it has
// no effect on play.
#include "platform/Behaviour.hpp"
#include "platform/Object.hpp"

namespace lb {

class DibujarLinea final : public Behaviour {
public:
    Ref<Transform> origen;
    Ref<Transform> destino;
    std::string_view TypeName() const override { return "DibujarLinea"; }
    void Load(Fields& f) override;
};

} // namespace lb
