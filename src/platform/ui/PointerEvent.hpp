#pragma once
// One pointer event as the event system hands it to a component's pointer handlers. The
// object pointers are valid only during the call; keep a Ref<GameObject> to hold on to one.
#include "platform/Math.hpp"

namespace lb {

class GameObject;

struct PointerEvent {
    Vector2 position;      // now, in pixels of the 1280x720 logical view (y down)
    Vector2 pressPosition; // where this pointer went down
    Vector2 delta;         // movement since this pointer's previous event
    int pointerId = 0;     // 0: the mouse; touches use their finger id + 1
    // The UI object under the pointer (the graphic that was hit), if any.
    GameObject* pointerEnter = nullptr;
    // The object that received the press, and the one that receives the drag.
    GameObject* pointerPress = nullptr;
    GameObject* pointerDrag = nullptr;
    bool dragging = false;
};

} // namespace lb
