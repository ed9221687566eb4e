#pragma once
namespace lb {
// Registers "Animator" and the animation targets of the engine's drawing components.
void RegisterAnimComponents();
} // namespace lb
