/*
 * Declares the call that registers the level object behaviours.
 */
#pragma once

namespace lb {
void RegisterLevelObjectComponents();
}
