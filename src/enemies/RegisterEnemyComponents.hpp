#pragma once
namespace lb {
void RegisterEnemyComponents();
} // namespace lb
