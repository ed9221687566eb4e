#pragma once
namespace lb {
void RegisterCharacterComponents();
} // namespace lb
