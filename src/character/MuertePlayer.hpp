#pragma once
// Makes a thing hurt the hero on touch (spikes, glass, cactus, electric rays, enemy shots,
// thrown disks, loudspeakers): a hit sound, a fraction of the health bar, and, by the
// hazard's name, a short hurt animation with a knock-back away from where it started.
#include "platform/Assets.hpp"
#include "platform/Behaviour.hpp"
#include "platform/Object.hpp"

namespace lb {

class AudioSource;
class Animator;
class Rigidbody2D;
class LevelManager;

class MuertePlayer final : public Behaviour {
public:
    static constexpr float segundos = 0.5f; // hold of "pinchandose"

    // ---- Editor values ----
    float danio = 1.0f; // hundredths of the health bar per contact
    AudioClipRef audioClip;
    float volumen = 1.0f;
    float fuerzaDanioX = 150.0f;
    float fuerzaDanioY = 20.0f;

    // ---- Found when the scene starts ----
    Ref<AudioSource> audioParent;
    Ref<LevelManager> levelManager;
    Ref<Animator> animator;
    Ref<Rigidbody2D> rg2dPer;
    float positionX = 0; // where the hazard was when it started

    std::string_view TypeName() const override { return "MuertePlayer"; }

    using ReusableAs = MuertePlayer; // destroyed copies are reset and reused
    void Load(Fields& f) override;
    void Start() override;
    void OnCollisionEnter2D(Collision2D& collision) override;
    void OnTriggerEnter2D(Collider2D& other) override;
    // A hazard removed during its hold (a shot's lifetime ends) lets go of the animation.
    void OnDisable() override;

    Routine PincharseCO();
    void DesplazarPer();

private:
    void Tocar(const Collider2D& other);
    bool started_ = false;
    const char* holding_ = nullptr; // the bool this hazard set and has yet to clear
};

} // namespace lb
