#pragma once
// The fonts UI texts use, opened once per file and size. The default font is DejaVu Sans
// from the system's font package; the environment variable LASTBAR_FONT (and
// LASTBAR_FONT_BOLD), or else the preferences "UiFont" and "UiFontBold", point elsewhere.
// Without a bold file the regular font is emboldened.
#include <string>

namespace lb {

class FontLibrary {
public:
    // The font file for regular or bold text; empty when none is found.
    static std::string DefaultFontPath(bool bold);
    // An open TTF_Font (opaque here), or null when the file cannot be opened (logged once).
    // `file` empty: the default font. Fonts stay open until Shutdown.
    static void* Get(const std::string& file, int size, bool bold);
    // The font is a regular file drawn emboldened (a bold request without a bold file).
    static bool Emboldened(void* font);
    static void Shutdown();
    // Changes when fonts are closed (Shutdown): fonts remembered elsewhere are gone.
    static unsigned generation();
};

} // namespace lb
