#pragma once
namespace lb {
void RegisterServicesComponents();
} // namespace lb
