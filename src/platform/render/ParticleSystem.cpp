/*
 * Simulates particles in one vector: Play starts a cycle with a burst, Update ages, moves and
 * removes particles and then emits the steady share of the frame, and both add particles through
 * Emit. The cycle is driven by emitting_, elapsed_ and emitDebt_, which Play sets afresh. Stopping
 * ends only the emission, so particles already out go on moving in Update until their lifetime is
 * over.
 */
#include "platform/render/ParticleSystem.hpp"

#include "platform/Engine.hpp"
#include "platform/Fields.hpp"
#include "platform/Time.hpp"

#include <algorithm>
#include <cmath>

namespace lb {

void ParticleSystem::Load(Fields& f) {
    LoadRendererFields(f);
    f.Read("duration", duration);
    f.Read("loop", loop);
    f.Read("playOnAwake", playOnAwake);
    f.Read("burstCount", burstCount);
    f.Read("rateOverTime", rateOverTime);
    f.Read("maxParticles", maxParticles);
    f.Read("startLifetime", startLifetime);
    f.Read("startSpeed", startSpeed);
    f.Read("direction", direction);
    f.Read("spreadAngle", spreadAngle);
    f.Read("gravity", gravity);
    f.Read("startSize", startSize);
    f.Read("endSize", endSize);
    f.Read("startColor", startColor);
    f.Read("endColor", endColor);
    f.Read("additive", additive);
    f.Read("sprite", sprite);
    if (maxParticles < 0) f.Fail("maxParticles", "must not be negative");
    if (!(startLifetime > 0)) f.Fail("startLifetime", "must be greater than 0");
    // Room for a play at build, so the first play in a level (often its end) does not grow it.
    if (maxParticles >= 0) ReserveForPlay();
}

void ParticleSystem::ReserveForPlay() {
    // The first burst and a cycle's steady emission.
    const float cycle = rateOverTime > 0 ? rateOverTime * duration : 0.0f;
    // The cast drops a fraction of a particle and the 1 makes up for it: a burst of 20 and 10 per
    // second for 1.55 s give 20 + 15 + 1 = 36, then capped by maxParticles.
    const int expected = burstCount + static_cast<int>(cycle) + 1;
    particles_.reserve(static_cast<std::size_t>(std::clamp(expected, 0, std::max(maxParticles, 0))));
}

void ParticleSystem::OnEnable() {
    Renderer::OnEnable();
    if (playOnAwake) Play();
}

void ParticleSystem::Play() {
    emitting_ = true;
    elapsed_ = 0;
    emitDebt_ = 0;
    Emit(burstCount);
}

void ParticleSystem::Stop(bool clear) {
    emitting_ = false;
    if (clear) particles_.clear();
}

void ParticleSystem::Emit(int count) {
    const Vector2 origin = transform().position().xy();
    // At the cap the rest of the count is dropped, not postponed, and draws no random numbers.
    for (int i = 0; i < count && static_cast<int>(particles_.size()) < maxParticles; ++i) {
        // Three draws per particle, always in this order, keep runs repeatable.
        const float angle = (direction + Random::Range(-0.5f, 0.5f) * spreadAngle) * kDeg2Rad;
        const float speed = startSpeed * Random::Range(0.5f, 1.0f);
        const float life = startLifetime * Random::Range(0.8f, 1.0f);
        Particle p;
        p.position = origin;
        p.velocity = {std::cos(angle) * speed, std::sin(angle) * speed};
        p.lifetime = life;
        particles_.push_back(p);
    }
}

void ParticleSystem::Update() {
    const float dt = Time::DeltaTime();
    // With game time standing still nothing ages, moves or is emitted.
    if (dt <= 0) return;
    for (Particle& p : particles_) {
        p.age += dt;
        // Velocity changes before position, so the frame's gravity already counts in this move.
        p.velocity.y -= gravity * dt;
        p.position += p.velocity * dt;
    }
    particles_.erase(std::remove_if(particles_.begin(), particles_.end(),
                                    [](const Particle& p) { return p.age >= p.lifetime; }),
                     particles_.end());
    if (!emitting_) return;
    // Both ends of the frame are cut at duration, so time past the cycle emits nothing: with
    // duration 1, elapsed_ 0.95 and dt 0.1, only 0.05 s count.
    const float before = std::min(elapsed_, duration);
    elapsed_ += dt;
    if (rateOverTime > 0) {
        // Fractions carry over between frames: 25 per second at 0.02 s adds 0.5, so every second
        // frame emits one particle. Without the carry such a rate would emit none.
        emitDebt_ += rateOverTime * (std::min(elapsed_, duration) - before);
        const int n = static_cast<int>(emitDebt_);
        emitDebt_ -= static_cast<float>(n);
        Emit(n);
    }
    if (elapsed_ >= duration) {
        if (loop) {
            elapsed_ = 0;
            Emit(burstCount);
        } else {
            emitting_ = false;
        }
    }
}

Color ParticleSystem::ColorAt(const Particle& p) const {
    const float t = mathf::Clamp01(p.age / p.lifetime);
    return {startColor.r + (endColor.r - startColor.r) * t, startColor.g + (endColor.g - startColor.g) * t,
            startColor.b + (endColor.b - startColor.b) * t, startColor.a + (endColor.a - startColor.a) * t};
}

float ParticleSystem::SizeAt(const Particle& p) const {
    return mathf::Lerp(startSize, endSize, p.age / p.lifetime);
}

bool ParticleSystem::WorldBounds(WorldRect& out) const {
    if (particles_.empty()) return false;
    // A size lies between startSize and endSize, so half the larger one is margin enough at each
    // age.
    const float r = std::max(startSize, endSize) * 0.5f;
    out = {particles_[0].position.x, particles_[0].position.y, particles_[0].position.x, particles_[0].position.y};
    for (const Particle& p : particles_) {
        out.minX = std::min(out.minX, p.position.x);
        out.maxX = std::max(out.maxX, p.position.x);
        out.minY = std::min(out.minY, p.position.y);
        out.maxY = std::max(out.maxY, p.position.y);
    }
    out.minX -= r;
    out.minY -= r;
    out.maxX += r;
    out.maxY += r;
    return true;
}

} // namespace lb
