#pragma once
// Input scripts: one event per line, "FRAME ACTION [ARGS]", frames counted from 0.
//   down KEY | up KEY          KEY: Space, A, D, Escape, Return, Backspace, Left, Right, ...
//   text STRING                the rest of the line, as typed (a '#' in it is text)
//   axis VALUE                 the on-screen joystick's horizontal axis, -1..1
//   press X Y | move X Y | release X Y | tap X Y
//                              a pointer at screen pixels of the 1280x720 view; tap is a
//                              press and a release in the same frame
//   script FILE [until-last-tap]
//                              plays another script (its path relative to this one) from
//                              this frame on; until-last-tap leaves out its last tap and
//                              everything after it
// FRAME may be "+N": N frames after the previous line's event (after an included script,
// after its last event, or the left-out tap).
// A line whose first character (after spaces) is '#' is a comment, and so is anything from
// a '#' that follows a space on the other lines. Errors read "FILE:LINE: what".
#include "platform/Input.hpp"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace lb {

struct ScriptEvent {
    enum class Action : std::uint8_t { Down, Up, Text, Axis, Press, Move, Release, Tap };
    std::uint64_t frame = 0;
    Action action = Action::Down;
    Key key = Key::Space;
    std::string text;
    float value = 0;
    Vector2 point{};
    int line = 0; // where it was read, 0 for recorded events
    bool operator==(const ScriptEvent&) const = default;
};

class InputScript {
public:
    static constexpr float kViewWidth = 1280, kViewHeight = 720;

    // Throws ContentError "FILE:LINE: ..." on the first bad line.
    static InputScript Parse(std::string_view text, const std::string& file);
    static InputScript Load(const std::string& path);

    // In frame order; events of one frame keep the order of their lines.
    const std::vector<ScriptEvent>& events() const { return events_; }
    void Add(ScriptEvent e);

    // One event as a script line, without the newline; Parse reads it back unchanged.
    static std::string Format(const ScriptEvent& e);
    std::string ToText() const;

private:
    static constexpr int kMaxScriptDepth = 4;
    static InputScript Parse(std::string_view text, const std::string& file, int depth);
    std::vector<ScriptEvent> events_;
};

} // namespace lb
