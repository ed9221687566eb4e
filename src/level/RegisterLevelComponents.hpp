#pragma once
namespace lb {
void RegisterLevelComponents();
} // namespace lb
