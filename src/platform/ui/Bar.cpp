/*
 * Holds one fill level and shows it either by painting a coloured or sprite fill over the
 * background, or by passing the level to a separate Image. Loading keeps a reference to that
 * image's object, Start turns it into the component, and SetSize pushes each new level to it.
 */
#include "platform/ui/Bar.hpp"

#include "platform/Fields.hpp"
#include "platform/GameObject.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/UiPainter.hpp"

namespace lb {

void Bar::Load(Fields& f) {
    Graphic::Load(f);
    // Goes through SetSize so that content values are clamped too: 1.7 is stored as 1.
    float size = size_;
    f.Read("size", size);
    SetSize(size);
    f.Read("fillColor", fillColor);
    f.Read("backgroundColor", backgroundColor);
    f.Read("fillSprite", fillSprite);
    f.Read("backgroundSprite", backgroundSprite);
    if (f.Has("fillImage")) {
        // Resolved once the scene is built (Start).
        f.Read("fillImage", fillImageObject_);
    }
}

void Bar::Start() {
    // An image set from code before Start wins over the one named in content. The level is applied
    // again here because SetSize may have run while there was no image yet.
    if (!fillImage && fillImageObject_) fillImage = fillImageObject_->GetComponent<Image>();
    ApplyToFillImage();
}

void Bar::SetSize(float size) {
    // NaN would slip through a plain clamp and poison every later step.
    size_ = size != size ? 0 : mathf::Clamp01(size);
    ApplyToFillImage();
}

void Bar::ApplyToFillImage() {
    if (Image* img = fillImage.get()) {
        img->type = ImageType::Filled;
        img->fillMethod = FillMethod::Horizontal;
        img->fillAmount = size_;
    }
}

ScreenRect Bar::FillRect() const {
    ScreenRect r = screenRect();
    r.w *= size_;
    return r;
}

void Bar::Draw(UiPainter& painter) {
    // The background takes just the alpha of color, while the fill below is multiplied by all of
    // it. Recolouring the graphic therefore leaves the background's hue alone, but fading it fades
    // both.
    const ScreenRect r = screenRect();
    const Color bg{backgroundColor.r * tint().r, backgroundColor.g * tint().g, backgroundColor.b * tint().b,
                   backgroundColor.a * tint().a * color.a};
    if (backgroundSprite) painter.DrawSprite(*backgroundSprite, r, bg);
    else painter.FillRect(r, bg);
    if (fillImage) return; // the image draws the fill itself
    const Color fc{fillColor.r * color.r * tint().r, fillColor.g * color.g * tint().g, fillColor.b * color.b * tint().b,
                   fillColor.a * color.a * tint().a};
    // A sprite is given the whole rectangle plus the part of the image to show, here its left
    // size_ share. A plain colour gets a narrowed rectangle instead: 50 wide for a 200 wide bar at
    // 0.25.
    if (fillSprite) painter.DrawSprite(*fillSprite, r, fc, {0, 0, size_, 1});
    else painter.FillRect(FillRect(), fc);
}

} // namespace lb
