#pragma once
// Delivers the frame's pointer input to the UI, before any Update. Each pointer (the
// mouse, each finger) is tracked on its own. The object under a pointer is the topmost
// raycast target: canvases by sorting order (then creation order), within a canvas later
// objects in hierarchy order on top.
//  - down: to the first object, from the one under the pointer up through its parents,
//    whose components handle it; a press also selects the nearest interactable
//    Selectable there (or clears the selection);
//  - up: to the object that took the down;
//  - click: on release over the pressed object (or a child of it);
//  - enter/exit: as the hovered object changes, to it and its parents; a finger leaves
//    when it lifts, the mouse keeps hovering;
//  - begin drag once the pointer moved more than dragThreshold pixels from where it went
//    down, then drag on every move, and end drag on release.
#include "platform/EngineSystem.hpp"
#include "platform/Math.hpp"
#include "platform/Object.hpp"

#include <memory>
#include <vector>

namespace lb {

class GameObject;
struct PointerInput;
struct PointerEvent;
class Graphic;

class EventSystem final : public EngineSystem {
public:
    EventSystem();
    ~EventSystem() override;

    // The running engine's event system (null when none is installed).
    static EventSystem* current();

    float dragThreshold = 25;

    GameObject* currentSelectedGameObject() const { return selected_.get(); }
    void SetSelectedGameObject(GameObject* object);
    // Counts changes of the selection of any event system, and event systems made or
    // destroyed (one is installed as it is made): while it and Object::LivesEnded stand
    // still, every selectable's "is it selected" answer stands.
    static std::uint64_t selectionChanges() { return selectionChanges_; }

    // The topmost UI object under a screen point, or null.
    GameObject* RaycastTop(Vector2 screenPoint) const;
    Graphic* RaycastGraphic(Vector2 screenPoint) const;
    bool IsPointerOverGameObject(int pointerId) const;

    // Processes one pointer event now (the frame hook calls it for each of the frame's).
    void Process(const PointerInput& input);

    void BeforeUpdate() override;
    void OnSceneUnloading(Scene& scene) override;

private:
    struct Pointer;
    Pointer& PointerFor(int id);
    void UpdateHover(Pointer& p, GameObject* hit, PointerEvent& e);
    std::vector<std::unique_ptr<Pointer>> pointers_;
    // Pointers of scenes gone, reset: each touch of a play has an id of its own, and the next
    // play of a level takes these instead of allocating again.
    std::vector<std::unique_ptr<Pointer>> spare_;
    Ref<GameObject> selected_;
    bool selecting_ = false;
    static inline std::uint64_t selectionChanges_ = 0;
};

} // namespace lb
