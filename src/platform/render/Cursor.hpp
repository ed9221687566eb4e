#pragma once
// The mouse cursor's visibility, under game control (menus show it, play hides it). The
// choice is kept while no window exists and applied when one opens.
namespace lb {

// On a desktop the mouse works as a finger, so while it is in use the cursor stays shown
// whatever the game asks; touch, keys and a controller put it away again.
class Cursor {
public:
    static void SetVisible(bool visible);
    // What the game asked for.
    static bool IsVisible();
    // The input backend tells which device the player uses now.
    static void NoteMouseInUse(bool inUse);
    static bool MouseInUse();
    // Whether the cursor is on screen: asked for, or the mouse in use.
    static bool IsShown();
};

} // namespace lb
