#include "platform/ui/FontLibrary.hpp"

#include "platform/App.hpp"
#include "platform/Engine.hpp"
#include "platform/Log.hpp"

#include <SDL_ttf.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <tuple>
#include <vector>

namespace lb {

namespace {
constexpr const char* kDejaVuDir = "/usr/share/fonts/truetype/dejavu/";

// Open fonts by file, size and emboldening; closed when the program ends.
struct OpenFonts {
    std::map<std::tuple<std::string, int, bool>, TTF_Font*> map;
    ~OpenFonts() { Close(); }
    void Close() {
        for (auto& [key, f] : map)
            if (f) TTF_CloseFont(f);
        map.clear();
    }
};
OpenFonts& Open() {
    static OpenFonts fonts;
    return fonts;
}
std::map<std::tuple<std::string, int, bool>, TTF_Font*>& Fonts() { return Open().map; }
std::set<std::string>& Failed() {
    static std::set<std::string> failed;
    return failed;
}

bool Exists(const std::string& p) {
    std::error_code ec;
    return !p.empty() && std::filesystem::is_regular_file(p, ec);
}

std::string Setting(const char* env, const char* pref) {
    if (const char* v = std::getenv(env); v && *v) return v;
    if (Engine::HasCurrent()) {
        const std::string p = Engine::Current().app().prefs().GetString(pref);
        if (!p.empty()) return p;
    }
    return {};
}
} // namespace

std::string FontLibrary::DefaultFontPath(bool bold) {
    if (bold) {
        const std::string b = Setting("LASTBAR_FONT_BOLD", "UiFontBold");
        if (Exists(b)) return b;
    }
    const std::string regular = Setting("LASTBAR_FONT", "UiFont");
    if (Exists(regular)) return regular; // emboldened by the caller when bold
    const std::string dejavu = std::string(kDejaVuDir) + (bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf");
    if (Exists(dejavu)) return dejavu;
    const std::string plain = std::string(kDejaVuDir) + "DejaVuSans.ttf";
    return Exists(plain) ? plain : std::string{};
}

namespace {
// Requests answered so far, as asked (the file as given, "" for the default): a text that
// looks its font up again (made visible, restyled) finds it without building paths or
// asking the file system. Cleared with the fonts.
struct Request {
    std::string file;
    int size;
    bool bold;
    TTF_Font* font;
};
std::vector<TTF_Font*>& EmboldenedFonts() {
    static std::vector<TTF_Font*> fonts;
    return fonts;
}
std::vector<Request>& Requests() {
    static std::vector<Request> requests;
    return requests;
}
TTF_Font* OpenFont(const std::string& file, int size, bool bold);
} // namespace

void* FontLibrary::Get(const std::string& file, int size, bool bold) {
    if (size < 1) size = 1;
    if (size > 512) size = 512;
    for (const Request& r : Requests())
        if (r.size == size && r.bold == bold && r.file == file) return r.font;
    TTF_Font* f = OpenFont(file, size, bold);
    // A failure is not remembered: the font may be installed or the setting changed later.
    if (f) Requests().push_back(Request{file, size, bold, f});
    return f;
}

namespace {
TTF_Font* OpenFont(const std::string& file, int size, bool bold) {
    std::string path = file.empty() ? FontLibrary::DefaultFontPath(bold) : file;
    if (path.empty()) {
        if (Failed().insert("<default>").second) Log::Line("UI: no font found (install fonts-dejavu-core or set LASTBAR_FONT)");
        return nullptr;
    }
    // A bold request that got a regular file is drawn emboldened.
    const bool synthetic = bold && path.find("Bold") == std::string::npos;
    const auto key = std::make_tuple(path, size, synthetic);
    auto& fonts = Fonts();
    if (auto it = fonts.find(key); it != fonts.end()) return it->second;
    if (!TTF_WasInit() && TTF_Init() != 0) {
        if (Failed().insert("<ttf>").second) Log::Line(std::string("UI: cannot start the font library: ") + TTF_GetError());
        return nullptr;
    }
    TTF_Font* f = TTF_OpenFont(path.c_str(), size);
    if (!f) {
        if (Failed().insert(path).second) Log::Line("UI: cannot open font " + path + ": " + TTF_GetError());
    } else if (synthetic) {
        TTF_SetFontStyle(f, TTF_STYLE_BOLD);
        EmboldenedFonts().push_back(f);
    }
    fonts[key] = f;
    return f;
}
} // namespace

namespace {
unsigned g_fontGeneration = 1;
}

unsigned FontLibrary::generation() { return g_fontGeneration; }

bool FontLibrary::Emboldened(void* font) {
    const auto& e = EmboldenedFonts();
    return std::find(e.begin(), e.end(), static_cast<TTF_Font*>(font)) != e.end();
}

void FontLibrary::Shutdown() {
    ++g_fontGeneration;
    Requests().clear();
    EmboldenedFonts().clear();
    Open().Close();
    Failed().clear();
}

} // namespace lb
