#pragma once
// Packaged resources read by path. A sprite sheet at resource path P is the pair
// assets/resources/P.png (the atlas) and assets/resources/P.json:
//   {"pixelsPerUnit": 10, "sprites": [{"name": "a", "x": 0, "y": 0, "w": 32, "h": 32,
//                                       "pivot": [0.5, 0.5]}, ...]}
// Sprites keep the order of that list: index i of a sheet is always the same sprite.
// Results are cached per path for the whole run.
#include "platform/Assets.hpp"

#include <string>
#include <vector>

namespace lb::Resources {

// Every sprite of the sheet, in its stable order; empty when the sheet is missing or bad
// (the reason is logged once).
std::vector<SpriteRef> LoadAllSprites(const std::string& resourcePath);
// One sprite by "sheetPath:spriteName" or "sheetPath#index"; null when missing.
SpriteRef LoadSprite(const std::string& reference);
// An audio clip by resource path (assets/resources/P.wav or .ogg); null when missing.
AudioClipRef LoadClip(const std::string& resourcePath);
// The atlas image of every sheet loaded so far (a scene's content, its prefabs included).
std::vector<std::string> SheetImages();
// Drops the caches (tests that write their own sheets).
void ClearCache();

} // namespace lb::Resources
