/*
 * Keeps two flags, the game's wish and whether the mouse is in use, and shows the SDL cursor while
 * either is set; both setters hand the result to SDL through Apply.
 */
#include "platform/render/Cursor.hpp"

#include "platform/Engine.hpp"

#include <SDL.h>

namespace lb {

namespace {
bool g_visible = true;
bool g_mouse = false;

// A run starts with the pointer shown (a level hides it while it plays).
[[maybe_unused]] const bool kCursorPorRun = (Engine::OnNewRun([] {
                                                 g_visible = true;
                                                 g_mouse = false;
                                             }),
                                             true);

void Apply() {
    // Without SDL video only the flags change, and a later Apply picks them up.
    if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_ShowCursor(Cursor::IsShown() ? SDL_ENABLE : SDL_DISABLE);
}
} // namespace

void Cursor::SetVisible(bool visible) {
    g_visible = visible;
    Apply();
}

bool Cursor::IsVisible() { return g_visible; }

void Cursor::NoteMouseInUse(bool inUse) {
    if (g_mouse == inUse) return;
    g_mouse = inUse;
    Apply();
}

bool Cursor::MouseInUse() { return g_mouse; }

bool Cursor::IsShown() { return g_visible || g_mouse; }

} // namespace lb
