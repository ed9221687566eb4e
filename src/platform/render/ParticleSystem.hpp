#pragma once
// A particle effect: bursts of particles that fly out from the object, fall with gravity,
// change colour and size over their life and die. Simulated in game time (it freezes in
// pause) with the engine's seeded random numbers, so headless runs repeat exactly. When a
// non-looping effect has emitted for `duration` and its last particle died, it stops and
// stays stopped; whoever spawned it may destroy the object later.
#include "platform/render/Renderer.hpp"

#include <vector>

namespace lb {

class ParticleSystem : public Renderer {
public:
    ParticleSystem() : Renderer(RenderKind::Particles) {}
    float duration = 1;      // seconds of emission per cycle
    bool loop = false;
    bool playOnAwake = true; // plays whenever the object becomes active
    int burstCount = 20;     // particles emitted at the start of each cycle
    float rateOverTime = 0;  // particles per second during the cycle
    int maxParticles = 500;
    float startLifetime = 1;
    float startSpeed = 5;      // world units per second; each particle gets 50-100 % of it
    float direction = 90;      // degrees, world: 0 right, 90 up
    float spreadAngle = 360;   // degrees around `direction`
    float gravity = 0;         // world units per second squared, downwards
    float startSize = 1;       // world units
    float endSize = 0.2f;
    Color startColor = Color::White();
    Color endColor{1, 1, 1, 0};
    bool additive = false;
    SpriteRef sprite; // null: a soft round dot

    struct Particle {
        Vector2 position, velocity;
        float age = 0, lifetime = 1;
    };

    std::string_view TypeName() const override { return "ParticleSystem"; }

    using ReusableAs = ParticleSystem; // destroyed copies are reset and reused
    void Load(Fields& f) override;
    void OnEnable() override;
    void ReserveForPlay() override;
    void Update() override;

    void Play();
    // Stops emitting; live particles finish their life unless `clear`.
    void Stop(bool clear = false);
    void Clear() { particles_.clear(); }
    void Emit(int count);
    bool isPlaying() const { return emitting_ || !particles_.empty(); }
    bool isEmitting() const { return emitting_; }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    const std::vector<Particle>& particles() const { return particles_; }

    // Colour and size of a particle at its age.
    Color ColorAt(const Particle& p) const;
    float SizeAt(const Particle& p) const;

    bool WorldBounds(WorldRect& out) const override;

private:
    std::vector<Particle> particles_;
    bool emitting_ = false;
    float elapsed_ = 0;
    float emitDebt_ = 0;
};

} // namespace lb
