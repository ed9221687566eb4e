#pragma once
// A hit flash: when the character's shot touches the object, its sprite is drawn lit (by
// the scene's lights) for 0.2 s. A second shot during the flash does not extend it.
#include "platform/Behaviour.hpp"
#include "platform/Object.hpp"

namespace lb {

class SpriteRenderer;

class luzherir final : public Behaviour {
public:
    // Its constructor and Load set its own values only: copies may be built ahead of play.
    using BuildsAheadAs = luzherir;
    static constexpr float duracion = 0.2f;

    Ref<SpriteRenderer> rendererCarg;
    bool terminado = true; // no flash is running

    std::string_view TypeName() const override { return "luzherir"; }
    void Start() override;
    void OnTriggerEnter2D(Collider2D& other) override;

    Routine Iluminar2();
};

} // namespace lb
