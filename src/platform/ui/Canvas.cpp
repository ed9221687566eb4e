/*
 * Keeps a list of the enabled canvases and answers from it which ones sort on their own and in
 * what order, which graphics belong to each, and how layout coordinates map to the screen. Awake
 * gives a canvas its place among equals, and OnEnable and OnDisable put it in the list and take it
 * out. Whether a canvas is a root depends on the nearest canvas above it, a cached answer that
 * sorting, visibility and camera following share.
 */
#include "platform/ui/Canvas.hpp"

#include "platform/Engine.hpp"
#include "platform/Fields.hpp"
#include "platform/GameObject.hpp"
#include "platform/ui/Graphic.hpp"
#include "platform/ui/UiSystem.hpp"
#include "platform/ui/WorldView.hpp"

#include <algorithm>
#include <optional>

namespace lb {

namespace {
// Canvases that are live (enabled on an active object), in the order they became so.
std::vector<Canvas*>& LiveCanvases() {
    // Holds plain pointers that own nothing, so each canvas must take itself out in OnDisable
    // before it goes away.
    static std::vector<Canvas*> live;
    return live;
}
unsigned long long g_nextSequence = 0;

std::optional<RenderMode> ModeFromName(const std::string& s) {
    if (s == "ScreenSpaceOverlay") return RenderMode::ScreenSpaceOverlay;
    if (s == "ScreenSpaceCamera") return RenderMode::ScreenSpaceCamera;
    if (s == "WorldSpace") return RenderMode::WorldSpace;
    return std::nullopt;
}

// Walks the tree depth first, adding an object's own graphics before those of its children, so
// children are drawn over their parents. An inactive object ends its whole branch.
void Collect(const Transform& t, bool isStart, std::vector<Graphic*>& out) {
    const GameObject& g = t.gameObject();
    if (!g.activeInHierarchy()) return;
    if (!isStart) {
        // A nested canvas that sorts on its own is collected by its own call, so entering it here
        // would draw its graphics twice. A disabled one hides its whole branch. The starting
        // canvas skips this test, or one with overrideSorting would collect nothing.
        if (const auto* c = g.GetComponent<Canvas>(); c && (c->overrideSorting || !c->enabled())) return;
    }
    for (const auto& comp : g.components())
        if (auto* gr = dynamic_cast<Graphic*>(comp.get())) out.push_back(gr);
    for (const Transform* child : t.children()) Collect(*child, false, out);
}
} // namespace

void Canvas::Load(Fields& f) {
    if (f.Has("renderMode")) {
        std::string mode;
        f.Read("renderMode", mode);
        const auto m = ModeFromName(mode);
        if (!m) f.Fail("renderMode", "unknown render mode \"" + mode + "\"");
        renderMode = *m;
    }
    f.Read("planeDistance", planeDistance);
    f.Read("sortingOrder", sortingOrder);
    f.Read("overrideSorting", overrideSorting);
    f.Read("referenceSize", referenceSize);
    f.Read("worldScale", worldScale);
    f.Read("navigation", navigation);
}

void Canvas::Awake() {
    // Taken once in Awake, not in OnEnable: disabling and enabling a canvas moves it to the end of
    // the live list, but its place among canvases of equal sortingOrder stays the same.
    sequence_ = ++g_nextSequence;
    if (Engine::HasCurrent()) InstallUi(Engine::Current());
}

void Canvas::OnEnable() {
    LiveCanvases().push_back(this);
    FollowCamera();
}

void Canvas::OnDisable() {
    auto& live = LiveCanvases();
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
}

void Canvas::LateUpdate() { FollowCamera(); }

void Canvas::FollowCamera() {
    // A nested canvas is placed by its parent's layout, so just a root one is moved.
    if (renderMode != RenderMode::ScreenSpaceCamera || !isRootCanvas()) return;
    const Vector3 cam = CurrentWorldView().cameraPosition;
    const Vector3 target{cam.x, cam.y, cam.z + planeDistance};
    // Writes the position just when it differs, so a resting camera causes no transform change
    // each frame.
    if (!(transform().position() == target)) transform().SetPosition(target);
}

Canvas* Canvas::above() const {
    // Any hierarchy change moves the epoch on and makes the cached pointer stale. A null result is
    // cached as well, so a root canvas does not climb its parents on every call.
    const std::uint64_t epoch = GameObject::hierarchyEpoch();
    if (above_.epoch != epoch) {
        Canvas* found = nullptr;
        for (const Transform* t = transform().parent(); t && !found; t = t->parent())
            found = t->gameObject().GetComponent<Canvas>();
        above_.canvas = found;
        above_.epoch = epoch;
    }
    return above_.canvas;
}

bool Canvas::isRootCanvas() const { return above() == nullptr; }

Canvas* Canvas::rootCanvas() {
    Canvas* root = this;
    for (Canvas* c = above(); c; c = c->above()) root = c;
    return root;
}

bool Canvas::isSortingCanvas() const { return overrideSorting || isRootCanvas(); }

bool Canvas::isShown() const {
    if (!isActiveAndEnabled()) return false;
    // The canvas itself is covered by the test above, which leaves the enabled flags of the
    // canvases over it to check.
    for (const Canvas* c = above(); c; c = c->above())
        if (!c->enabled()) return false;
    return true;
}

Vector2 Canvas::layoutSize() const {
    if (renderMode == RenderMode::WorldSpace) return referenceSize;
    const auto* scaler = GetComponent<CanvasScaler>();
    // A missing scaler or a factor of zero or less counts as 1, which avoids dividing by zero.
    // Factor 2 gives a 640x360 layout, and screenScale then enlarges it by 2 back to 1280x720, so
    // both must use the same fallback.
    const float sf = (scaler && scaler->scaleFactor > 0) ? scaler->scaleFactor : 1.0f;
    return {kViewWidth / sf, kViewHeight / sf};
}

float Canvas::screenScale() const {
    if (renderMode == RenderMode::WorldSpace) {
        const float ppu = CurrentWorldView().pixelsPerUnit;
        // With worldScale 0 the pixels per unit cancel out and the transform's scale alone
        // remains. With worldScale 0.02, 100 pixels per unit and a transform scale of 1, one
        // canvas pixel covers 2 screen pixels.
        const float unitsPerPixel = worldScale > 0 ? worldScale : 1.0f / ppu;
        return transform().lossyScale().x * unitsPerPixel * ppu;
    }
    const auto* scaler = GetComponent<CanvasScaler>();
    return (scaler && scaler->scaleFactor > 0) ? scaler->scaleFactor : 1.0f;
}

Vector2 Canvas::LayoutToScreen(Vector2 p) const {
    const float k = screenScale();
    if (renderMode != RenderMode::WorldSpace) return p * k;
    const Vector2 centre = CurrentWorldView().WorldToScreen(transform().position());
    // Steps back half the scaled size from the centre to reach the top-left corner. For a 400x200
    // canvas at scale 2 centred on (640, 360) the origin is (240, 160), and the layout point (400,
    // 200) lands on (1040, 560).
    const Vector2 origin = centre - referenceSize * (0.5f * k);
    return origin + p * k;
}

void Canvas::CollectGraphics(std::vector<Graphic*>& out) const { Collect(transform(), true, out); }

std::vector<Canvas*> Canvas::SortedCanvases() {
    std::vector<Canvas*> out;
    SortedCanvases(out);
    return out;
}

void Canvas::SortedCanvases(std::vector<Canvas*>& out) {
    out.clear();
    for (Canvas* c : LiveCanvases())
        if (c->owner_.OfRunningEngine() && c->isSortingCanvas() && c->isShown()) out.push_back(c);
    // Sequences are unique, so this order is total: no stable sort (and its buffer) needed.
    std::sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
        if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
        return a->sequence_ < b->sequence_;
    });
}

void CanvasScaler::Load(Fields& f) {
    f.Read("scaleFactor", scaleFactor);
    f.Read("referenceResolution", referenceResolution);
}

} // namespace lb
