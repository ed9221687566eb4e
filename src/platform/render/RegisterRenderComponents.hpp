#pragma once
namespace lb {
// Registers Camera, SpriteRenderer, ScrollingBackground, Light and ParticleSystem.
void RegisterRenderComponents();
} // namespace lb
