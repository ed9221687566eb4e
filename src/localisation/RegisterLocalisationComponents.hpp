#pragma once
namespace lb {
// Makes the localisation component types known by name to content files.
void RegisterLocalisationComponents();
} // namespace lb
