/*
 * Turns an image's sprite, fill and aspect settings into the rectangles the painter needs.
 * FullRect fits the whole image, DrawRect cuts that down to the filled part, and DrawUv expresses
 * the same cut as fractions of the sprite. Draw then picks the combination that suits a sprite or
 * a plain rectangle.
 */
#include "platform/ui/Image.hpp"

#include "platform/Fields.hpp"
#include "platform/ui/UiPainter.hpp"

namespace lb {

void Image::Load(Fields& f) {
    Graphic::Load(f);
    f.Read("sprite", sprite);
    // "type" names the component itself in content files.
    if (f.Has("imageType")) {
        std::string t;
        f.Read("imageType", t);
        if (t == "Simple") type = ImageType::Simple;
        else if (t == "Filled") type = ImageType::Filled;
        else f.Fail("imageType", "unknown image type \"" + t + "\"");
    }
    if (f.Has("fillMethod")) {
        std::string m;
        f.Read("fillMethod", m);
        if (m == "Horizontal") fillMethod = FillMethod::Horizontal;
        else if (m == "Vertical") fillMethod = FillMethod::Vertical;
        else f.Fail("fillMethod", "unknown fill method \"" + m + "\"");
    }
    f.Read("fillAmount", fillAmount);
    f.Read("preserveAspect", preserveAspect);
}

ScreenRect Image::FullRect() const {
    ScreenRect r = screenRect();
    // The size checks keep both ratios below from dividing by zero.
    if (preserveAspect && sprite && sprite->w > 0 && sprite->h > 0 && r.w > 0 && r.h > 0) {
        const float aspect = static_cast<float>(sprite->w) / static_cast<float>(sprite->h);
        // A square sprite in a 200x100 rect: 2 > 1, so the width becomes 100 and x moves right by
        // 50 to centre it.
        if (r.w / r.h > aspect) {
            const float w = r.h * aspect;
            r.x += (r.w - w) * 0.5f;
            r.w = w;
        } else {
            const float h = r.w / aspect;
            r.y += (r.h - h) * 0.5f;
            r.h = h;
        }
    }
    return r;
}

ScreenRect Image::DrawRect() const {
    ScreenRect r = FullRect();
    if (type == ImageType::Filled) {
        const float f = mathf::Clamp01(fillAmount);
        if (fillMethod == FillMethod::Horizontal) {
            r.w *= f;
        } else { // from the bottom up
            // Uses the full height, so it must run before h shrinks: height 100 at fill 0.25 moves
            // y down 75, then leaves 25.
            r.y += r.h * (1 - f);
            r.h *= f;
        }
    }
    return r;
}

ScreenRect Image::DrawUv() const {
    if (type != ImageType::Filled) return {0, 0, 1, 1};
    const float f = mathf::Clamp01(fillAmount);
    return fillMethod == FillMethod::Horizontal ? ScreenRect{0, 0, f, 1} : ScreenRect{0, 1 - f, 1, f};
}

void Image::Draw(UiPainter& painter) {
    // The sprite gets the uncut rect because DrawUv already carries the fill; passing DrawRect
    // would apply it twice.
    if (sprite) painter.DrawSprite(*sprite, FullRect(), drawColor(), DrawUv());
    else painter.FillRect(DrawRect(), drawColor());
}

} // namespace lb
