#include "platform/render/Camera.hpp"

#include "platform/Fields.hpp"
#include "platform/GameObject.hpp"
#include "platform/render/Renderer.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

namespace lb {

namespace {
// Every camera component in existence, in creation order: main() picks the first live one
// tagged "MainCamera" without walking the scene.
std::vector<Camera*>& AllCameras() {
    static std::vector<Camera*> all;
    return all;
}
constexpr float kAspect = Camera::kViewWidth / Camera::kViewHeight;
constexpr std::string_view kMainTag = "MainCamera";

// Counts cameras made, destroyed, becoming live or ceasing to be.
unsigned g_cameraChanges = 0;
// What main() found last. It stands while no camera came, went or changed liveness, and
// no live camera was passed over (a passed-over camera's tag or engine may change unseen);
// the camera found is still checked in full on every ask, its tag included.
struct MainMemo {
    unsigned changes = 0;
    Camera* camera = nullptr;
    bool stands = false;
};
MainMemo g_main;

// Two word compares in place of a call to memcmp: asked several times every frame.
constexpr std::uint64_t kTagHead = std::bit_cast<std::uint64_t>(std::array<char, 8>{'M', 'a', 'i', 'n', 'C', 'a', 'm', 'e'});
constexpr std::uint16_t kTagTail = std::bit_cast<std::uint16_t>(std::array<char, 2>{'r', 'a'});
static_assert(kMainTag.size() == 10);
bool Tagged(const Camera& c) {
    const std::string& tag = c.gameObject().tag;
    if (tag.size() != kMainTag.size()) return false;
    std::uint64_t head;
    std::uint16_t tail;
    std::memcpy(&head, tag.data(), sizeof head);
    std::memcpy(&tail, tag.data() + sizeof head, sizeof tail);
    return head == kTagHead && tail == kTagTail;
}
} // namespace

Camera::Camera() {
    AllCameras().push_back(this);
    ++g_cameraChanges;
}

Camera::~Camera() {
    auto& all = AllCameras();
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
    ++g_cameraChanges;
}

void Camera::OnEnable() { ++g_cameraChanges; }
void Camera::OnDisable() { ++g_cameraChanges; }

void Camera::Load(Fields& f) {
    f.Read("orthographicSize", orthographicSize);
    f.Read("backgroundColor", backgroundColor);
    f.Read("ambientLight", ambientLight);
    if (!(orthographicSize > 0)) f.Fail("orthographicSize", "must be greater than 0");
}

Camera* Camera::main() {
    // Asked several times every frame (UI following the view, markers, drawing): what was
    // found last is checked in place, and the search is a call of its own.
    if (g_main.stands && g_main.changes == g_cameraChanges) {
        Camera* c = g_main.camera;
        if (!c) return nullptr;
        if (c->isActiveAndEnabled() && Tagged(*c) && c->owner_.OfRunningEngine()) return c;
    }
    return FindMain();
}

Camera* Camera::FindMain() {
    Camera* found = nullptr;
    bool passedOver = false;
    for (Camera* c : AllCameras()) {
        if (!c->isActiveAndEnabled()) continue;
        if (Tagged(*c) && c->owner_.OfRunningEngine()) {
            found = c;
            break;
        }
        passedOver = true;
    }
    g_main = {g_cameraChanges, found, !passedOver};
    return found;
}

Vector2 Camera::WorldToScreenFrom(Vector2 centre, Vector2 world) const {
    const float pxPerUnit = kViewHeight / (2 * orthographicSize);
    return {kViewWidth * 0.5f + (world.x - centre.x) * pxPerUnit,
            kViewHeight * 0.5f - (world.y - centre.y) * pxPerUnit};
}

Vector2 Camera::WorldToScreenPoint(Vector3 world) const {
    return WorldToScreenFrom(transform().position().xy(), world.xy());
}

Vector3 Camera::ScreenToWorldPoint(Vector2 screen) const {
    const Vector3 c = transform().position();
    const float upp = unitsPerPixel();
    return {c.x + (screen.x - kViewWidth * 0.5f) * upp, c.y - (screen.y - kViewHeight * 0.5f) * upp, c.z};
}

WorldRect Camera::ViewRect() const {
    const Vector2 c = transform().position().xy();
    const float h = orthographicSize, w = orthographicSize * kAspect;
    return {c.x - w, c.y - h, c.x + w, c.y + h};
}

} // namespace lb
