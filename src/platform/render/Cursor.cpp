#include "platform/render/Cursor.hpp"

#include <SDL.h>

namespace lb {

namespace {
bool g_visible = true;
}

void Cursor::SetVisible(bool visible) {
    g_visible = visible;
    if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
}

bool Cursor::IsVisible() { return g_visible; }

} // namespace lb
