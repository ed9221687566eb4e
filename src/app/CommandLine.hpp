#pragma once
// The program's flags (all combinable; "--flag value" or "--flag=value"):
//   --headless            no window, no audio device, fixed frame time
//   --scene N|NAME        start in that scene of the build list instead of scene 0
//   --scene-file PATH     start in a scene file outside the build list
//   --frames N            run N frames, then exit 0
//   --replay FILE         feed input from a script; --record FILE writes one
//   --screenshot FILE     write the last rendered frame as PNG
//   --state               print a one-line JSON summary at exit
//   --debug-levels        start in the developers' level chooser (nothing in the game opens it)
//   --frame-times FILE    one line per presented frame: number, ms since the last, update, draw
//   --data-dir DIR, --lang CODE, --player NAME, --seed N, --fps N (default 60: the headless
//                         frame time, the windowed frame limiter)
//   --help
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace lb {

struct CommandLine {
    bool headless = false;
    std::optional<std::string> scene; // index or name
    std::optional<std::string> sceneFile;
    std::optional<std::uint64_t> frames;
    std::string replay, record, screenshot, frameTimes;
    bool state = false;
    std::string dataDir;
    std::string lang; // two or three lower-case letters
    std::optional<std::string> player;
    std::optional<std::uint32_t> seed;
    int fps = 60;
    bool help = false;
    bool debugLevels = false;

    // False with a one-line message for an unknown flag, a missing or malformed value.
    static bool Parse(const std::vector<std::string>& args, CommandLine& out, std::string& error);
    static std::string Usage();
    // Profile names the menus admit: 3 to 10 digits, Latin letters and ñ Ñ á é í ó ú Á É Í Ó Ú.
    // The name becomes a file name, so nothing else gets through.
    static bool ValidPlayerName(const std::string& name);
};

} // namespace lb
