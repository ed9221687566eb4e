#pragma once
// On the HUD battery bar: while the bar is low (between 0.01 and 0.3, both exclusive) a
// warning sound repeats once per clip length.
#include "platform/Assets.hpp"
#include "platform/Behaviour.hpp"
#include "platform/Object.hpp"

namespace lb {

class Bar;
class AudioSource;

class BarraBateria final : public Behaviour {
public:
    static constexpr float nivelMin = 0.01f;
    static constexpr float nivelAviso = 0.3f;

    Ref<Bar> barraBateria;
    Ref<AudioSource> audioSour;
    AudioClipRef audioClip; // the source's own clip, read on the first frame
    bool sonando = false;   // a warning cycle is pending

    std::string_view TypeName() const override { return "BarraBateria"; }
    void Start() override;
    void Update() override;
    // A cycle cut short by deactivation must not block the warning for good.
    void OnDisable() override { sonando = false; }

    Routine AgotandoseCO();
};

} // namespace lb
