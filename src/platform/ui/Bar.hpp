#pragma once
// A bar whose size 0..1 shows a fill level, filling from left to right. Any size given is
// clamped into 0..1. It draws its background and its fill itself (colours, or sprites
// cut to the fill), unless a fill image is set: then that image is stretched over the
// filled part of the bar and the bar draws only its background.
#include "platform/Assets.hpp"
#include "platform/Object.hpp"
#include "platform/ui/Graphic.hpp"

namespace lb {

class Image;
class GameObject;

class Bar final : public Graphic {
public:
    Color fillColor{0.3f, 0.85f, 0.3f, 1};
    Color backgroundColor{0, 0, 0, 0.5f};
    SpriteRef fillSprite;
    SpriteRef backgroundSprite;
    Ref<Image> fillImage;

    Bar() { raycastTarget = false; }
    std::string_view TypeName() const override { return "Bar"; }
    void Load(Fields& f) override;
    void Start() override;

    float Size() const { return size_; }
    void SetSize(float size);
    // The filled part on screen.
    ScreenRect FillRect() const;

    void Draw(UiPainter& painter) override;

private:
    void ApplyToFillImage();
    float size_ = 1;
    Ref<GameObject> fillImageObject_;
};

} // namespace lb
