/*
 * Turns the argument list into a CommandLine, or into a one-line error message. Parse walks the
 * arguments once: it splits off an inline value, matches the flag name, then takes the value from
 * the same argument or the next one. Numbers, language codes and player names pass a check of
 * their own before they are stored. Rules between flags are tested after the loop, so the order of
 * the flags does not matter. Parse stops at the first fault and leaves its result partly filled,
 * so the result counts only when Parse returns true.
 */
#include "app/CommandLine.hpp"

// Must come before pcre2.h: it makes the plain pcre2_ names stand for the 8-bit functions, which
// take the bytes of a std::string.
#define PCRE2_CODE_UNIT_WIDTH 8
#include <charconv>
#include <pcre2.h>

namespace lb {

namespace {

// The whole string has to be the number: "12x" stops at the x and fails the end test. from_chars
// skips no spaces and takes no plus sign, and a value too large for T comes back as an error, so
// the type of out sets the range.
template <class T> bool ParseNumber(const std::string& s, T& out) {
    const auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    return !s.empty() && r.ec == std::errc() && r.ptr == s.data() + s.size();
}

// Checks the half-open range [from, to), where to must not exceed the size. Plain ASCII
// comparisons keep the result independent of the locale.
bool Letters(const std::string& s, std::size_t from, std::size_t to) {
    for (std::size_t i = from; i < to; ++i)
        if (!((s[i] >= 'a' && s[i] <= 'z') || (s[i] >= 'A' && s[i] <= 'Z'))) return false;
    return true;
}

// "es", "en", "fr", also "en_GB" or "pt-BR": the language part, lower case.
bool LanguageCode(const std::string& s, std::string& out) {
    // "pt-BR" gives sep 2 and len 2, so out becomes "pt". Without a separator the whole string is
    // the language part.
    const std::size_t sep = s.find_first_of("_-");
    const std::size_t len = sep == std::string::npos ? s.size() : sep;
    if (len < 2 || len > 3 || !Letters(s, 0, len)) return false;
    if (sep != std::string::npos) {
        // A separator with nothing after it, as in "en_", is refused.
        if (sep + 1 >= s.size()) return false;
        // The region is checked but not kept. A second separator fails here, since it is neither
        // letter nor digit.
        for (std::size_t i = sep + 1; i < s.size(); ++i)
            if (!std::isalnum(static_cast<unsigned char>(s[i]))) return false;
    }
    out = s.substr(0, len);
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return true;
}

} // namespace

bool CommandLine::ValidPlayerName(const std::string& name) {
    // Compiled on the first call and kept for the rest of the process. If compiling fails, the
    // pointer stays null and each name is refused.
    static pcre2_code* const re = [] {
        int code = 0;
        PCRE2_SIZE offset = 0;
        const char* pattern =
            "^[0-9a-zA-Z\u00f1\u00d1\u00e1\u00e9\u00ed\u00f3\u00fa\u00c1\u00c9\u00cd\u00d3\u00da]{3,10}$";
        // PCRE2_UTF makes the class and the {3,10} count work on characters instead of bytes:
        // "ñandú" counts as 5, though it takes 7 bytes.
        return pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern), PCRE2_ZERO_TERMINATED, PCRE2_UTF, &code,
                             &offset, nullptr);
    }();
    if (!re) return false;
    pcre2_match_data* md = pcre2_match_data_create_from_pattern(re, nullptr);
    // Text that is not valid UTF-8 makes the match fail with an error: not a valid name either.
    const int rc = pcre2_match(re, reinterpret_cast<PCRE2_SPTR>(name.data()), name.size(), 0, 0, md, nullptr);
    pcre2_match_data_free(md);
    // No match and errors are both negative codes.
    return rc >= 0;
}

bool CommandLine::Parse(const std::vector<std::string>& args, CommandLine& out, std::string& error) {
    // Clears whatever an earlier use left in out, so flags that are not given hold their defaults.
    out = CommandLine{};
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string flag = args[i];
        std::optional<std::string> inlineValue;
        // Only arguments that begin with two dashes are split, at the first '=': "--record=a=b"
        // gives the value "a=b", while "-h=x" stays whole and ends as an unknown flag.
        if (flag.rfind("--", 0) == 0) {
            if (const auto eq = flag.find('='); eq != std::string::npos) {
                inlineValue = flag.substr(eq + 1);
                flag = flag.substr(0, eq);
            }
        }
        // Takes the inline value if there is one, else the next argument as it stands, even if
        // that begins with a dash. Advancing i, which is captured by reference, keeps the loop
        // from reading that argument again as a flag. Empty values are refused in both forms.
        auto value = [&](std::string& v) -> bool {
            if (inlineValue) {
                v = *inlineValue;
            } else {
                if (i + 1 >= args.size()) {
                    error = flag + " needs a value";
                    return false;
                }
                v = args[++i];
            }
            if (v.empty()) {
                error = flag + " needs a value";
                return false;
            }
            return true;
        };
        // Tests that a value is present, not what it holds, so "--headless=" is refused just like
        // "--headless=1".
        auto noValue = [&]() -> bool {
            if (!inlineValue) return true;
            error = flag + " takes no value";
            return false;
        };
        std::string v;
        if (flag == "--headless") {
            if (!noValue()) return false;
            out.headless = true;
        } else if (flag == "--state") {
            if (!noValue()) return false;
            out.state = true;
        } else if (flag == "--debug-levels") {
            if (!noValue()) return false;
            out.debugLevels = true;
        } else if (flag == "--help" || flag == "-h") {
            // Parsing goes on after this flag, so a fault in a later argument still gives an error
            // instead of the help text.
            if (!noValue()) return false;
            out.help = true;
        } else if (flag == "--scene") {
            if (!value(v)) return false;
            // Kept as text: LoadStartScene decides whether it is an index or a name, once the
            // build list is at hand.
            out.scene = v;
        } else if (flag == "--scene-file") {
            if (!value(v)) return false;
            out.sceneFile = v;
        } else if (flag == "--frames") {
            std::uint64_t n = 0;
            if (!value(v)) return false;
            // 0 is accepted and differs from a missing flag: the frame loop then runs no frame at
            // all.
            if (!ParseNumber(v, n)) {
                error = "--frames expects a number of frames, got \"" + v + "\"";
                return false;
            }
            out.frames = n;
        } else if (flag == "--replay") {
            // For the plain string fields, empty means the flag was not given; value() keeps that
            // true by refusing empty text.
            if (!value(out.replay)) return false;
        } else if (flag == "--record") {
            if (!value(out.record)) return false;
        } else if (flag == "--screenshot") {
            if (!value(out.screenshot)) return false;
            // The length test keeps size() - 4 from wrapping below zero on short names. "Shot.PNG"
            // yields ".PNG", which passes once lowered; "a.p" yields an empty extension and is
            // refused.
            std::string ext = out.screenshot.size() >= 4 ? out.screenshot.substr(out.screenshot.size() - 4) : "";
            for (char& c : ext)
                c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            if (ext != ".png") {
                error = "--screenshot writes a PNG: the name must end in .png, got \"" + out.screenshot + "\"";
                return false;
            }
        } else if (flag == "--frame-times") {
            if (!value(out.frameTimes)) return false;
        } else if (flag == "--data-dir") {
            if (!value(out.dataDir)) return false;
        } else if (flag == "--lang") {
            if (!value(v)) return false;
            if (!LanguageCode(v, out.lang)) {
                error = "--lang expects a language code such as es, en or fr, got \"" + v + "\"";
                return false;
            }
        } else if (flag == "--player") {
            if (!value(v)) return false;
            if (!ValidPlayerName(v)) {
                error = "--player expects 3 to 10 letters or digits, got \"" + v + "\"";
                return false;
            }
            out.player = v;
        } else if (flag == "--seed") {
            // The 32-bit type is what enforces the upper limit: 4294967296 does not fit, so
            // ParseNumber fails.
            std::uint32_t n = 0;
            if (!value(v)) return false;
            if (!ParseNumber(v, n)) {
                error = "--seed expects a number 0..4294967295, got \"" + v + "\"";
                return false;
            }
            out.seed = n;
        } else if (flag == "--fps") {
            int n = 0;
            if (!value(v)) return false;
            // The int type lets "-5" parse, and the range test then refuses it. The lower bound
            // matters because the run divides 1 by this number to get the fixed frame time.
            if (!ParseNumber(v, n) || n < 1 || n > 1000) {
                error = "--fps expects a frame rate 1..1000, got \"" + v + "\"";
                return false;
            }
            out.fps = n;
        } else {
            // An inline value is already cut off here: "--foo=3" is reported as unknown flag
            // --foo, and "level1" as an unexpected argument.
            error = (flag.rfind("-", 0) == 0 ? "unknown flag " : "unexpected argument ") + flag;
            return false;
        }
    }
    // Each of these flags, like --debug-levels below, picks the start scene, and LoadStartScene
    // follows just one of them.
    if (out.scene && out.sceneFile) {
        error = "--scene and --scene-file cannot be used together";
        return false;
    }
    if (out.debugLevels && (out.scene || out.sceneFile)) {
        error = "--debug-levels cannot be used with --scene or --scene-file";
        return false;
    }
    return true;
}

// Written by hand, apart from Parse: a new flag or a changed default, such as the 60 of fps, has
// to be entered here as well.
std::string CommandLine::Usage() {
    return "usage: lastbar [flags]\n"
           "  --headless            no window and no audio device; fixed frame time\n"
           "  --scene N|NAME        start in that scene of the build list instead of scene 0\n"
           "  --scene-file PATH     start in a scene file that is not in the build list\n"
           "  --frames N            run N frames, then exit\n"
           "  --replay FILE         feed input from a script (lines in frame order; an empty\n"
           "                        script feeds nothing); headless and without --frames, the\n"
           "                        run ends a second after the script's last event; in a\n"
           "                        window too the frames take the fixed frame time and the\n"
           "                        player's own input is left out\n"
           "  --record FILE         write the input of this session as a script; in a window\n"
           "                        the frames take the fixed frame time, so it replays exactly\n"
           "  --screenshot FILE     write the last rendered frame as PNG\n"
           "  --state               print a one-line JSON summary at exit\n"
           "  --debug-levels        start in the developers' level chooser, which lists every\n"
           "                        scene of the build; nothing in the game's menus opens it\n"
           "  --data-dir DIR        where profiles, preferences and the log live\n"
           "  --lang CODE           device language (es, en, fr...)\n"
           "  --player NAME         the current player name\n"
           "  --seed N              seed of the random numbers\n"
           "  --frame-times FILE    write one line per presented frame: frame number, ms since\n"
           "                        the previous present, update ms, draw ms\n"
           "  --fps N               frame rate (default 60): the fixed frame time headless, the\n"
           "                        frame limiter in a window\n"
           "  --help                this text\n"
           "The window's renderer: LASTBAR_RENDERER=auto|software|accelerated, else the\n"
           "preference \"Renderer\"; auto takes the accelerated one only with a real GPU.\n";
}

} // namespace lb
