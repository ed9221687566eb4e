#pragma once
// Application services: where data and assets live, the device language, preferences,
// and the quit request.
#include "platform/Preferences.hpp"

#include <string>

namespace lb {

class App {
public:
    // Persistent data directory (created on demand): --data-dir, else $XDG_DATA_HOME/lastbar,
    // else ~/.local/share/lastbar.
    const std::string& dataDir() const { return dataDir_; }
    void SetDataDir(std::string dir);
    static std::string DefaultDataDir();

    // Root of the packaged content (assets/): $LASTBAR_ASSETS, else next to the program,
    // else the source tree.
    const std::string& assetDir() const { return assetDir_; }
    void SetAssetDir(std::string dir) { assetDir_ = std::move(dir); }
    std::string AssetPath(const std::string& relative) const { return assetDir_ + "/" + relative; }
    static std::string DefaultAssetDir();

    // Two-letter device language code ("es", "en", "fr"...): --lang, else the locale.
    const std::string& language() const { return language_; }
    void SetLanguage(std::string code) { language_ = std::move(code); }
    static std::string LanguageFromEnvironment();

    Preferences& prefs() { return prefs_; }

    void Quit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

    // Whether the window should fill the screen; a window follows it at the next frame
    // (F11 and the options screen change it).
    bool fullscreen() const { return fullscreen_; }
    void SetFullscreen(bool on) { fullscreen_ = on; }

    // The device has a touch screen (the touch controls then start shown).
    bool touchScreen() const { return touchScreen_; }
    void SetTouchScreen(bool on) { touchScreen_ = on; }

    bool headless() const { return headless_; }
    void SetHeadless(bool h) { headless_ = h; }

    static App& Get();

    App();

private:
    std::string dataDir_;
    std::string assetDir_;
    std::string language_ = "es";
    Preferences prefs_;
    bool quitRequested_ = false;
    bool headless_ = true;
    bool fullscreen_ = false;
    bool touchScreen_ = false;
};

} // namespace lb
