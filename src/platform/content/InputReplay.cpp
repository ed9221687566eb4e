#include "platform/content/InputReplay.hpp"

namespace lb {

namespace {
// The arrow keys work like A and D, as they do on the keyboard.
void QueueWithAlias(Input& input, Key key, bool down) {
    input.QueueKey(key, down);
    if (key == Key::Left) input.QueueKey(Key::A, down);
    if (key == Key::Right) input.QueueKey(Key::D, down);
}
} // namespace

void InputReplay::Feed(Input& input, std::uint64_t frame) {
    const auto& events = script_.events();
    while (next_ < events.size() && events[next_].frame < frame)
        ++next_;
    for (; next_ < events.size() && events[next_].frame == frame; ++next_) {
        const ScriptEvent& e = events[next_];
        using A = ScriptEvent::Action;
        switch (e.action) {
        case A::Down:
            QueueWithAlias(input, e.key, true);
            break;
        case A::Up:
            QueueWithAlias(input, e.key, false);
            break;
        case A::Text:
            input.QueueText(e.text);
            break;
        case A::Axis:
            input.QueueAxis(e.value);
            break;
        case A::Press:
            input.QueuePointer({PointerPhase::Press, e.point, 0});
            break;
        case A::Move:
            input.QueuePointer({PointerPhase::Move, e.point, 0});
            break;
        case A::Release:
            input.QueuePointer({PointerPhase::Release, e.point, 0});
            break;
        case A::Tap:
            input.QueuePointer({PointerPhase::Press, e.point, 0});
            input.QueuePointer({PointerPhase::Release, e.point, 0});
            break;
        }
    }
}

} // namespace lb
