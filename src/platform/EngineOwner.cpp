/*
 * Captures the current engine's address at construction, or null when none runs, and later
 * compares addresses only.
 */
#include "platform/EngineOwner.hpp"

#include "platform/Engine.hpp"

namespace lb {

namespace {
const Engine* Running() { return Engine::HasCurrent() ? &Engine::Current() : nullptr; }
} // namespace

EngineOwner::EngineOwner() : engine_(Running()) {}

bool EngineOwner::OfRunningEngine() const { return engine_ == Running(); }

} // namespace lb
