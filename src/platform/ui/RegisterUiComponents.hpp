#pragma once
namespace lb {
// Makes the UI component types known by name to content files.
void RegisterUiComponents();
} // namespace lb
