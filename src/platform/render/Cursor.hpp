#pragma once
// The mouse cursor's visibility, under game control (menus show it, play hides it). The
// choice is kept while no window exists and applied when one opens.
namespace lb {

class Cursor {
public:
    static void SetVisible(bool visible);
    static bool IsVisible();
};

} // namespace lb
