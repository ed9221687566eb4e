#include "platform/App.hpp"

#include "platform/Engine.hpp"

#include <SDL_locale.h>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <unistd.h>

namespace lb {

App::App() : assetDir_(DefaultAssetDir()), language_(LanguageFromEnvironment()) {}

App& App::Get() { return Engine::Current().app(); }

std::string App::DefaultDataDir() {
    if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) return std::string(x) + "/lastbar";
    if (const char* h = std::getenv("HOME"); h && *h) return std::string(h) + "/.local/share/lastbar";
    return "./lastbar-data";
}

void App::SetDataDir(std::string dir) {
    while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    dataDir_ = std::move(dir);
    std::error_code ec;
    std::filesystem::create_directories(dataDir_, ec);
    prefs_.Open(dataDir_ + "/preferences.json");
}

std::string App::DefaultAssetDir() {
    namespace fs = std::filesystem;
    if (const char* a = std::getenv("LASTBAR_ASSETS"); a && *a) return a;
    // Beside the binary (a build folder or an unpacked archive), one folder up (the source
    // tree's build/), or the installed layout: /usr/games/lastbar reads /usr/share/games/lastbar.
    // The paths stay relative to the binary so an unpacked package runs from any root.
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        const fs::path dir = exe.parent_path();
        for (const fs::path& candidate :
             {dir / "assets", dir.parent_path() / "assets", dir.parent_path() / "share/games/lastbar"})
            if (fs::exists(candidate / "build.json", ec)) return candidate.string();
    }
    // A packaged build knows no source tree: it must find its data by the layout above.
    const std::string source = LASTBAR_SOURCE_DIR;
    return source.empty() ? (exe.parent_path().parent_path() / "share/games/lastbar").string() : source + "/assets";
}

namespace {
// The language part of a locale name, lower-cased ("es_ES.UTF-8" -> "es", "en-GB" -> "en");
// empty for the plain C/POSIX locale, which names no language.
std::string LanguageOfLocale(const std::string& locale) {
    std::string code = locale.substr(0, locale.find_first_of("_-.@"));
    for (char& c : code) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (code == "c" || code == "posix") return {};
    return code;
}
} // namespace

std::string App::LanguageFromEnvironment() {
    // The first of LC_ALL, LC_MESSAGES, LANG that is set decides, as the C library does: a
    // plain C/POSIX locale there means untranslated messages, and the OS setting below must
    // not override it.
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* v = std::getenv(var);
        if (v && *v) {
            const std::string code = LanguageOfLocale(v);
            return code.empty() ? "en" : code;
        }
    }
    // None set: the platform's own preference list (LANGUAGE on Linux, the OS elsewhere).
    if (SDL_Locale* locales = SDL_GetPreferredLocales()) {
        std::string code = locales[0].language ? LanguageOfLocale(locales[0].language) : "";
        SDL_free(locales);
        if (!code.empty()) return code;
    }
    return "en";
}

} // namespace lb
