#pragma once
// Playing the menus without a pointer: on canvases that allow it (Canvas::navigation), the
// arrow keys move the selection to the nearest control that way, Tab to the next one in
// reading order, and Return presses the selected control. Only the topmost such canvas
// that has a control to offer takes part, so a view opened over a menu keeps the keys to
// itself; a shown canvas that keeps its keys (Canvas::keepsKeys) stops the search. A
// focused text field keeps Left, Right and Return for its own editing.
namespace lb {

class EventSystem;

class UiNavigation {
public:
    // Acts on this frame's keys; the event system calls it after the pointers.
    static void Step(EventSystem& events);
};

} // namespace lb
