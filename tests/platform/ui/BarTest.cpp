/*
 * Checks that a bar's size stays within 0 to 1 and that its fill image shows that fraction of the
 * bar's width. The parameterised cases need only a bar; the fill test also links a child image and
 * steps once before changing the size.
 */
#include "UiFixture.hpp"

#include "platform/ui/Bar.hpp"

#include <limits>

using namespace lb;
using namespace lb::test;

namespace {

struct ClampCase {
    float given;
    float kept;
};
class UiBarClamp : public UiFixture, public ::testing::WithParamInterface<ClampCase> {};

TEST_P(UiBarClamp, KeepsTheSizeInsideZeroToOne) {
    GameObject* canvas = MakeCanvas("CanvasInfo");
    Bar* bar = MakeBox("BarraVida", canvas, {10, 10, 200, 20}, false)->AddComponent<Bar>();
    bar->SetSize(GetParam().given);
    EXPECT_FLOAT_EQ(bar->Size(), GetParam().kept);
}

// Infinity must end at 1 and NaN at 0; a plain std::clamp would let NaN through, since its
// comparisons with NaN are false.
INSTANTIATE_TEST_SUITE_P(UiBarCases, UiBarClamp,
                         ::testing::Values(ClampCase{0.5f, 0.5f}, ClampCase{-0.2f, 0}, ClampCase{1.05f, 1},
                                           ClampCase{0.01f, 0.01f}, ClampCase{std::numeric_limits<float>::infinity(), 1},
                                           ClampCase{std::numeric_limits<float>::quiet_NaN(), 0}));

class UiBar : public UiFixture {};

TEST_F(UiBar, FillFollowsTheSizeLeftToRight) {
    GameObject* canvas = MakeCanvas("CanvasInfo");
    GameObject* obj = MakeBox("BarraBateria", canvas, {100, 50, 200, 20}, false);
    Bar* bar = obj->AddComponent<Bar>();
    GameObject* fill = MakeBox("Fill", obj, {0, 0, 200, 20});
    bar->fillImage = fill->GetComponent<Image>();
    Step();

    bar->SetSize(0.95f);
    bar->SetSize(bar->Size() + 0.1f); // a battery at 0.95 fills the bar to 1
    EXPECT_FLOAT_EQ(bar->Size(), 1);
    bar->SetSize(0.25f);
    // A quarter of the 200 width is 50, and the left edge stays at 100. No Step runs after
    // SetSize, so the rectangles must be current at once.
    EXPECT_EQ(bar->FillRect(), (ScreenRect{100, 50, 50, 20}));
    const Image* img = fill->GetComponent<Image>();
    EXPECT_FLOAT_EQ(img->fillAmount, 0.25f);
    EXPECT_EQ(img->DrawRect(), (ScreenRect{100, 50, 50, 20}));
}

} // namespace
