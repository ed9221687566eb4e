#pragma once
// The root of a piece of UI. A root canvas (no canvas above it) lays its children out in
// the 1280x720 logical view; a nested canvas is laid out like any child, and draws and
// takes pointer events in its own sorting order only when overrideSorting is set.
// A disabled canvas (Behaviour::enabled) draws nothing and takes no pointer events, and
// neither do the canvases nested in it.
//
// Render modes:
//  - ScreenSpaceOverlay: over the whole view;
//  - ScreenSpaceCamera: over the whole view too, and while enabled its transform is kept
//    in front of the main camera at planeDistance (objects on it, like sprites, travel
//    with the view);
//  - WorldSpace: a rect of `referenceSize` canvas pixels centred on the transform's
//    position, worldScale world units per canvas pixel (0: the size the camera shows one
//    logical pixel at, so a canvas switched from the camera mode stays in place).
#include "platform/Behaviour.hpp"
#include "platform/EngineOwner.hpp"
#include "platform/Math.hpp"
#include "platform/ui/RectTransform.hpp"

#include <cstdint>
#include <vector>

namespace lb {

class Graphic;

enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };

class Canvas final : public Behaviour {
public:
    static constexpr float kViewWidth = 1280;
    static constexpr float kViewHeight = 720;

    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    float planeDistance = 100;
    int sortingOrder = 0;
    bool overrideSorting = false; // nested canvases only
    Vector2 referenceSize{kViewWidth, kViewHeight}; // world space layout size
    float worldScale = 0;
    // Its controls can be reached and pressed with the keyboard (UiNavigation).
    bool navigation = false;
    // Shown, it keeps the menu keys for its own code: no canvas below it is navigated (a
    // view that moves things with the arrows, over a navigable menu).
    bool keepsKeys = false;
    // Drawn to the screen; a canvas that is not drawn still takes pointer events (the touch
    // controls keep working while hidden during keyboard play).
    bool drawn = true;

    std::string_view TypeName() const override { return "Canvas"; }
    void Load(Fields& f) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

    bool isRootCanvas() const;
    Canvas* rootCanvas();
    // Draws and takes events on its own: a root canvas, or a nested one with overrideSorting.
    bool isSortingCanvas() const;
    // This canvas and every canvas above it are enabled, on an active object.
    bool isShown() const;
    // The layout space of a root canvas and its map onto the screen.
    Vector2 layoutSize() const;
    Vector2 LayoutToScreen(Vector2 p) const;
    float screenScale() const;

    // The graphics this canvas draws, in drawing order (later ones on top): depth first in
    // hierarchy order, leaving out nested canvases that sort on their own.
    void CollectGraphics(std::vector<Graphic*>& out) const;
    // Shown sorting canvases, bottom first: by sortingOrder, then creation order.
    static std::vector<Canvas*> SortedCanvases();
    // The same into `out` (cleared first): a frame's drawing reuses one list.
    static void SortedCanvases(std::vector<Canvas*>& out);
    // Keeps a ScreenSpaceCamera canvas in front of the camera now (also done every frame).
    void FollowCamera();

private:
    // The nearest canvas above this one (the first on the nearest ancestor that has one),
    // null for a root canvas. Asked for every frame, so it is found again only after some
    // parent link or component set changed (GameObject::hierarchyEpoch).
    Canvas* above() const;

    unsigned long long sequence_ = 0;
    EngineOwner owner_;
    // What a copy of a canvas finds depends on where the copy is: it starts unknown.
    struct AboveCache {
        Canvas* canvas = nullptr;
        std::uint64_t epoch = 0; // 0: not looked for yet
        AboveCache() = default;
        AboveCache(const AboveCache&) {}
        AboveCache& operator=(const AboveCache&) {
            canvas = nullptr;
            epoch = 0;
            return *this;
        }
    };
    mutable AboveCache above_;
};

// "CanvasScaler": the view is always 1280x720 logical pixels, so a constant pixel size of
// one canvas pixel per logical pixel is the only mode; scaleFactor enlarges a root
// canvas's content about the view's top-left corner.
class CanvasScaler final : public Behaviour {
public:
    float scaleFactor = 1;
    Vector2 referenceResolution{Canvas::kViewWidth, Canvas::kViewHeight};

    std::string_view TypeName() const override { return "CanvasScaler"; }
    void Load(Fields& f) override;
};

} // namespace lb
