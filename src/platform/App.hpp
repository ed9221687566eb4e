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

    // The screen the window is shown on, as the video driver names it, with its desktop
    // size in pixels; empty (no name, 0x0) without a window. Settings kept per screen key
    // on it; `displayChanges` counts every change so that they can follow a window moved
    // to another screen.
    struct Display {
        std::string name;
        int width = 0, height = 0;
        bool operator==(const Display&) const = default;
    };
    const Display& display() const { return display_; }
    void SetDisplay(Display d) {
        if (d == display_) return;
        display_ = std::move(d);
        ++displayChanges_;
    }
    unsigned displayChanges() const { return displayChanges_; }

    bool headless() const { return headless_; }
    void SetHeadless(bool h) { headless_ = h; }

    // The run's input comes from a script (a replay or a recording): whatever a window would
    // add on its own clock (a card that waits for a tap, a load that takes a second) must
    // happen as it does headless, or the script plays a different game in a window.
    bool scripted() const { return scripted_; }
    void SetScripted(bool s) { scripted_ = s; }

    static App& Get();

    App();

private:
    std::string dataDir_;
    std::string assetDir_;
    std::string language_ = "es";
    Preferences prefs_;
    bool quitRequested_ = false;
    bool headless_ = true;
    bool scripted_ = false;
    bool fullscreen_ = false;
    bool touchScreen_ = false;
    Display display_;
    unsigned displayChanges_ = 0;
};

} // namespace lb
