#include "platform/Input.hpp"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace lb {
namespace {

// A busy frame (several keys, eight taps, a typed word longer than a string keeps inline)
// is applied whole, and from the very first frame the events pass through the same two
// buffers, taking turns: queuing them never allocates.
TEST(Input, ABusyFrameIsAppliedWholeThroughBuffersMadeBeforeTheFirstEvent) {
    Input in;
    std::set<const void*> pointerBuffers{in.pointersThisFrame().data()};
    std::set<const void*> textBuffers{in.textThisFrame().data()};
    const std::string word = "contraseñaLargaDeVerdad";
    for (int frame = 0; frame < 6; ++frame) {
        for (Key k : {Key::A, Key::D, Key::W, Key::Space}) in.QueueKey(k, frame % 2 == 0);
        for (int i = 0; i < 8; ++i) {
            in.QueuePointer({PointerPhase::Press, {static_cast<float>(i), 1}, 0});
            in.QueuePointer({PointerPhase::Release, {static_cast<float>(i), 1}, 0});
        }
        in.QueueText(word);
        in.BeginFrame();
        EXPECT_EQ(in.GetKeyDown(Key::Space), frame % 2 == 0) << frame;
        EXPECT_EQ(in.GetKeyUp(Key::Space), frame % 2 == 1) << frame;
        ASSERT_EQ(in.pointersThisFrame().size(), 16u);
        EXPECT_EQ(in.pointersThisFrame().back().position.x, 7.0f);
        EXPECT_EQ(in.textThisFrame(), word);
        pointerBuffers.insert(in.pointersThisFrame().data());
        textBuffers.insert(in.textThisFrame().data());
    }
    EXPECT_EQ(pointerBuffers.size(), 2u);
    EXPECT_EQ(textBuffers.size(), 2u);
}

// Whatever a frame brings alone after quiet ones shows in that frame and is gone in the
// next quiet one; what lasts (held keys, the device, the pointer's place) stays.
TEST(Input, EachLoneEventShowsForOneFrameAfterQuietOnes) {
    struct Case {
        const char* what;
        void (*queue)(Input&);
        bool (*shows)(const Input&);
    };
    const Case cases[] = {
        {"key down", [](Input& in) { in.QueueKey(Key::J, true); }, [](const Input& in) { return in.GetKeyDown(Key::J); }},
        {"pointer", [](Input& in) { in.QueuePointer({PointerPhase::Move, {3, 4}, 0}); },
         [](const Input& in) { return !in.pointersThisFrame().empty(); }},
        {"text", [](Input& in) { in.QueueText("ñ"); }, [](const Input& in) { return in.textThisFrame() == "ñ"; }},
        {"physical key", [](Input& in) { in.NotePhysicalKey(Key::Q); },
         [](const Input& in) { return in.physicalKeyDownThisFrame() == Key::Q; }},
        {"pad button", [](Input& in) { in.NotePadButton(PadButton::A); },
         [](const Input& in) { return in.padButtonDownThisFrame() == PadButton::A; }},
        {"focus lost", [](Input& in) { in.QueueFocusLost(); }, [](const Input& in) { return in.focusLostThisFrame(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Input in;
        for (int i = 0; i < 3; ++i) in.BeginFrame();
        c.queue(in);
        in.BeginFrame();
        EXPECT_TRUE(c.shows(in));
        in.BeginFrame();
        EXPECT_FALSE(c.shows(in));
        in.BeginFrame();
        EXPECT_FALSE(c.shows(in));
    }
    // A key held across quiet frames, then released alone.
    Input in;
    in.QueueKey(Key::D, true);
    in.BeginFrame();
    in.BeginFrame();
    in.BeginFrame();
    EXPECT_TRUE(in.GetKey(Key::D));
    EXPECT_FALSE(in.GetKeyDown(Key::D));
    in.QueueKey(Key::D, false);
    in.BeginFrame();
    EXPECT_TRUE(in.GetKeyUp(Key::D));
    EXPECT_FALSE(in.GetKey(Key::D));
    in.BeginFrame();
    EXPECT_FALSE(in.GetKeyUp(Key::D));
    // The device noted alone is the last one used, and stays so.
    in.NoteDevice(InputDevice::Controller);
    in.BeginFrame();
    in.BeginFrame();
    EXPECT_EQ(in.lastDevice(), InputDevice::Controller);
}

} // namespace
} // namespace lb
