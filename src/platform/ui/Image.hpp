#pragma once
// A UI image: a sprite tinted by `color` (a plain colour rectangle without a sprite).
// Filled images show only `fillAmount` of the sprite, from the left or from the bottom;
// preserveAspect fits the sprite inside the rect without stretching it.
#include "platform/Assets.hpp"
#include "platform/ui/Graphic.hpp"

namespace lb {

enum class ImageType { Simple, Filled };
enum class FillMethod { Horizontal, Vertical };

class Image final : public Graphic {
public:
    SpriteRef sprite;
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    float fillAmount = 1;
    bool preserveAspect = false;

    std::string_view TypeName() const override { return "Image"; }
    void Load(Fields& f) override;

    // Where the sprite goes on screen and which part of it (y down fractions) is shown.
    // FullRect is where the whole sprite would go (the fill left out): the shown part is
    // drawn as that part of it, so a changing fill reuses one scaled image.
    ScreenRect FullRect() const;
    ScreenRect DrawRect() const;
    ScreenRect DrawUv() const;
    void Draw(UiPainter& painter) override;
};

} // namespace lb
