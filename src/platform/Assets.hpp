#pragma once
// Content handles shared by the engine and the game: sprites cut from atlases and audio
// clips. The backends attach their own data (textures, sample buffers) to these.
#include "platform/Math.hpp"

#include <memory>
#include <string>

namespace lb {

struct Sprite {
    std::string name;         // unique within its sheet ("Titulos_Menus_Eng_3")
    std::string sheet;        // resource path of the atlas ("Sprites/Textos/Inglés/Titulos_Menus_Eng")
    int index = 0;            // position within the sheet, in the sheet's stable order
    int x = 0, y = 0, w = 0, h = 0; // pixel rectangle in the atlas image
    Vector2 pivot{0.5f, 0.5f};      // 0..1 within the rectangle, y up
    float pixelsPerUnit = 10.0f;
    std::shared_ptr<void> texture;  // backend texture or surface (null headless)
    std::string imagePath;          // the atlas image file
    Vector2 size() const { return {w / pixelsPerUnit, h / pixelsPerUnit}; } // world units
};
using SpriteRef = std::shared_ptr<const Sprite>;

struct AudioClip {
    std::string name;
    std::string path;
    float length = 0; // seconds
    std::shared_ptr<void> samples; // backend data (null on the silent mixer)
};
using AudioClipRef = std::shared_ptr<const AudioClip>;

} // namespace lb
