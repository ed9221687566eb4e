/*
 * Walks the script once with next_, a cursor into events sorted by frame, and turns each event
 * that is due into queued input.
 */
#include "platform/content/InputReplay.hpp"

namespace lb {

void InputReplay::Feed(Input& input, std::uint64_t frame) {
    const auto& events = script_.events();
    // With events at frames 3, 5 and 5, a first Feed(4) drops the one at 3 and Feed(5) queues the
    // other two in script order.
    while (next_ < events.size() && events[next_].frame < frame)
        ++next_;
    for (; next_ < events.size() && events[next_].frame == frame; ++next_) {
        const ScriptEvent& e = events[next_];
        using A = ScriptEvent::Action;
        switch (e.action) {
        case A::Down:
            // Script keys are keys of the keyboard: they act as the player's bindings say.
            input.QueuePhysicalKey(e.key, true);
            break;
        case A::Up:
            input.QueuePhysicalKey(e.key, false);
            break;
        case A::Text:
            input.QueueText(e.text);
            break;
        case A::Axis:
            // The script's axis is the on-screen joystick's: a finger on it.
            if (e.value != 0) input.NoteDevice(InputDevice::Pointer);
            // Zero is queued too, so the axis can return to rest, but it does not count as use of
            // the device.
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
            // Both halves go into the same frame, press first.
            input.QueuePointer({PointerPhase::Press, e.point, 0});
            input.QueuePointer({PointerPhase::Release, e.point, 0});
            break;
        }
    }
}

} // namespace lb
