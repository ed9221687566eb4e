/*
 * Reads and writes input scripts, text with one event per line. Parse splits the text into lines,
 * resolves each frame number, checks the action's arguments and passes the event to Add, which
 * keeps the list sorted by frame. A "script" line makes Parse call itself on another file and
 * merge the events, shifted in time. Format is the way back for a single event and shares the
 * kActions table with Parse, so both use the same action names. Errors are thrown as ContentError
 * with file and line.
 */
#include "platform/content/InputScript.hpp"

#include "platform/Fields.hpp"
#include "platform/TextFile.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>

namespace lb {

namespace {

using Action = ScriptEvent::Action;

// Parse looks words up here and NameOf looks up actions, so a new action needs an entry to be both
// read and written. "script" is absent because Parse expands it and no event carries it.
constexpr std::pair<std::string_view, Action> kActions[] = {
    {"down", Action::Down},   {"up", Action::Up},     {"text", Action::Text},       {"axis", Action::Axis},
    {"press", Action::Press}, {"move", Action::Move}, {"release", Action::Release}, {"tap", Action::Tap}};

std::string_view NameOf(Action a) {
    for (const auto& [n, act] : kActions)
        if (act == a) return n;
    return "?";
}

bool IsSpace(char c) {
    return c == ' ' || c == '\t';
}

// The words are views into `s`, so the text behind it must outlive them. Runs of blanks count as
// one separator, and blank input gives an empty list.
std::vector<std::string_view> Words(std::string_view s) {
    std::vector<std::string_view> out;
    std::size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && IsSpace(s[i]))
            ++i;
        if (i >= s.size()) break;
        std::size_t j = i;
        while (j < s.size() && !IsSpace(s[j]))
            ++j;
        out.push_back(s.substr(i, j - i));
        i = j;
    }
    return out;
}

// The whole word must be a number: "0.5x" fails because parsing stops before the end. from_chars
// takes no leading '+', so one is removed first, and it does accept "inf" and "nan", which
// isfinite turns away.
bool ParseFloat(std::string_view s, float& out) {
    if (!s.empty() && s[0] == '+') s.remove_prefix(1);
    const auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    return !s.empty() && r.ec == std::errc() && r.ptr == s.data() + s.size() && std::isfinite(out);
}

std::string Number(float v) {
    char buf[32];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

} // namespace

InputScript InputScript::Parse(std::string_view text, const std::string& file) { return Parse(text, file, 0); }

// `depth` counts the includes above this text: 0 for the outermost script, one more for each
// nested file.
InputScript InputScript::Parse(std::string_view text, const std::string& file, int depth) {
    InputScript script;
    int lineNo = 0;
    std::uint64_t previous = 0;  // the frame "+N" counts from
    std::uint64_t lastFrame = 0; // the frame of the file's previous line
    std::size_t pos = 0;
    // `<=` lets a last line without a newline through. After a final newline it yields one more
    // empty line, which is skipped below.
    while (pos <= text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        ++lineNo;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        // Always throws, so code after a failed check may rely on what was checked, as `*key` does
        // further down.
        auto fail = [&](const std::string& what) -> void {
            throw ContentError(file + ":" + std::to_string(lineNo) + ": " + what);
        };

        const std::size_t first = line.find_first_not_of(" \t");
        if (first == std::string_view::npos || line[first] == '#') continue;
        line.remove_prefix(first);

        // FRAME and ACTION first; the text action keeps the rest of its line verbatim.
        const std::size_t frameEnd = std::min(line.find_first_of(" \t"), line.size());
        const std::string_view frameWord = line.substr(0, frameEnd);
        ScriptEvent e;
        e.line = lineNo;
        {
            // "+N" counts from the previous event: after a line at frame 100, "+20" means 120. On
            // the first line it counts from 0.
            const bool relative = !frameWord.empty() && frameWord[0] == '+';
            const std::string_view digits = relative ? frameWord.substr(1) : frameWord;
            const auto r = std::from_chars(digits.data(), digits.data() + digits.size(), e.frame);
            if (digits.empty() || r.ec != std::errc() || r.ptr != digits.data() + digits.size())
                fail("expected a frame number, got \"" + std::string(frameWord) + "\"");
            if (relative) e.frame += previous;
            // Recorded scripts are in frame order; a line out of it is a damaged or
            // hand-edited file whose events would be fed at the wrong moment. (An included
            // script's events may interleave with the lines after it.)
            if (e.frame < lastFrame)
                fail("frame " + std::to_string(e.frame) + " after frame " + std::to_string(lastFrame) +
                     ": lines must be in frame order");
            // Holds the frame of the line itself, even for an include, while `previous` moves on
            // to the end of the included events.
            lastFrame = e.frame;
        }
        std::string_view rest = line.substr(frameEnd);
        const std::size_t actionStart = rest.find_first_not_of(" \t");
        if (actionStart == std::string_view::npos) fail("missing action after the frame number");
        rest.remove_prefix(actionStart);
        const std::size_t actionEnd = std::min(rest.find_first_of(" \t"), rest.size());
        const std::string_view actionWord = rest.substr(0, actionEnd);
        if (actionWord == "script") {
            std::string_view args = rest.substr(actionEnd);
            // A comment needs a blank before its '#', so a file name such as "a#b" stays whole.
            if (const std::size_t hash = args.find(" #"); hash != std::string_view::npos) args = args.substr(0, hash);
            const std::vector<std::string_view> words = Words(args);
            const bool untilLastTap = words.size() == 2 && words[1] == "until-last-tap";
            if (words.empty() || words.size() > 2 || (words.size() == 2 && !untilLastTap))
                fail("script needs a file, then optionally until-last-tap");
            // Ends a script that includes itself, directly or through others, with an error
            // instead of endless recursion.
            if (depth >= kMaxScriptDepth) fail("scripts include each other too deeply");
            const std::filesystem::path named{std::string(words[0])};
            // A relative name is looked up beside the including file, not in the working
            // directory.
            const std::string path =
                named.is_absolute() ? named.string() : (std::filesystem::path(file).parent_path() / named).string();
            std::string why;
            const std::optional<std::string> included = ReadTextFile(path, &why);
            if (!included) fail("cannot read the script " + path + ": " + why);
            // The nested call has already sorted its events by frame, so back() is the latest one.
            std::vector<ScriptEvent> events = Parse(*included, path, depth + 1).events_;
            std::uint64_t end = events.empty() ? 0 : events.back().frame;
            if (untilLastTap) {
                const auto tap = std::find_if(events.rbegin(), events.rend(),
                                              [](const ScriptEvent& x) { return x.action == Action::Tap; });
                if (tap == events.rend()) fail(path + " has no tap to stop at");
                end = tap->frame;
                // next(tap).base() is the forward iterator at the tap itself, so the tap and
                // everything after it go. With taps at 10 and 30, events before the second tap
                // stay and `end` is 30, the moment it would have come.
                events.erase(std::next(tap).base(), events.end());
            }
            for (ScriptEvent& x : events) {
                // Frames in the included file count from the including line: an event at 40 under
                // "100 script ..." lands on 140.
                x.frame += e.frame;
                script.Add(std::move(x));
            }
            // If the included events end at 40, "+5" after "100 script ..." means 145. A plain 120
            // is accepted too, since lastFrame is still 100, and Add sorts it in among them.
            previous = e.frame + end;
            continue;
        }
        const auto action = std::find_if(std::begin(kActions), std::end(kActions),
                                         [&](const auto& a) { return a.first == actionWord; });
        if (action == std::end(kActions)) fail("unknown action \"" + std::string(actionWord) + "\"");
        e.action = action->second;
        rest.remove_prefix(actionEnd);

        if (e.action == Action::Text) {
            // `rest` still starts with the separating blank, so a size of 1 means that nothing
            // follows it.
            if (rest.empty() || rest.size() == 1) fail("text needs something to type");
            e.text = std::string(rest.substr(1)); // one separating space, then the text as is
            previous = e.frame;
            script.Add(std::move(e));
            continue;
        }
        // Text lines have left the loop body by now, so a '#' in typed text is kept while other
        // actions lose their trailing comment.
        if (const std::size_t hash = rest.find(" #"); hash != std::string_view::npos)
            rest = rest.substr(0, hash);
        if (const std::size_t hash = rest.find("\t#"); hash != std::string_view::npos)
            rest = rest.substr(0, hash);
        const std::vector<std::string_view> args = Words(rest);

        switch (e.action) {
        case Action::Down:
        case Action::Up: {
            if (args.size() != 1) fail(std::string(actionWord) + " needs one key");
            const auto key = KeyFromName(args[0]);
            if (!key) fail("unknown key \"" + std::string(args[0]) + "\"");
            e.key = *key;
            break;
        }
        case Action::Axis:
            if (args.size() != 1) fail("axis needs one value");
            if (!ParseFloat(args[0], e.value))
                fail("expected an axis value, got \"" + std::string(args[0]) + "\"");
            if (e.value < -1 || e.value > 1) fail("axis value " + std::string(args[0]) + " is outside -1..1");
            break;
        // Press, move, release and tap share this form. The view's edges are included, so 0 and
        // kViewWidth are both valid for X.
        default: {
            if (args.size() != 2) fail(std::string(actionWord) + " needs X and Y");
            if (!ParseFloat(args[0], e.point.x) || !ParseFloat(args[1], e.point.y))
                fail("expected pixel coordinates, got \"" + std::string(args[0]) + " " +
                     std::string(args[1]) + "\"");
            if (e.point.x < 0 || e.point.x > kViewWidth || e.point.y < 0 || e.point.y > kViewHeight)
                fail("point " + std::string(args[0]) + " " + std::string(args[1]) +
                     " is outside the 1280x720 view");
            break;
        }
        }
        previous = e.frame;
        script.Add(std::move(e));
    }
    return script;
}

InputScript InputScript::Load(const std::string& path) {
    std::string why;
    const std::optional<std::string> text = ReadTextFile(path, &why);
    if (!text) throw ContentError(path + ": cannot be read: " + why);
    // The path goes along as the file name, for error messages and as the base for relative
    // includes.
    return Parse(*text, path);
}

void InputScript::Add(ScriptEvent e) {
    // Keeps frame order; a later line of the same frame goes after the earlier ones.
    auto at = std::upper_bound(events_.begin(), events_.end(), e.frame,
                               [](std::uint64_t f, const ScriptEvent& x) { return f < x.frame; });
    // upper_bound finds the first later frame: with 5, 8, 8 in the list, a new 8 goes last and a 6
    // goes between 5 and 8. InputReplay needs this order, as its cursor only moves forward.
    events_.insert(at, std::move(e));
}

// Writes the absolute frame, so a "+N" from the source does not come back, and adds no newline;
// the callers do.
std::string InputScript::Format(const ScriptEvent& e) {
    std::string s = std::to_string(e.frame) + " " + std::string(NameOf(e.action));
    switch (e.action) {
    case Action::Down:
    case Action::Up:
        return s + " " + std::string(KeyName(e.key));
    case Action::Text:
        return s + " " + e.text;
    case Action::Axis:
        return s + " " + Number(e.value);
    default:
        return s + " " + Number(e.point.x) + " " + Number(e.point.y);
    }
}

// Included scripts appear as their own events, already shifted, so the result stands without the
// files it came from.
std::string InputScript::ToText() const {
    std::string out;
    for (const ScriptEvent& e : events_)
        out += Format(e) + "\n";
    return out;
}

} // namespace lb
