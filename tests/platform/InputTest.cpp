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

} // namespace
} // namespace lb
