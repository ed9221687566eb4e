#include "UiFixture.hpp"

#include "platform/ui/Button.hpp"
#include "platform/ui/Toggle.hpp"

#include <array>
#include <cmath>
#include <cstring>

using namespace lb;
using namespace lb::test;

namespace {

class UiButton : public UiFixture {
protected:
    void SetUp() override {
        GameObject* canvas = MakeCanvas("Canvas");
        GameObject* obj = MakeBox("BtnJugar", canvas, {100, 100, 200, 80});
        image = obj->GetComponent<Image>();
        button = obj->AddComponent<Button>();
        button->colors.highlighted = {0.9f, 0.9f, 0.9f, 1};
        button->colors.pressed = {0.5f, 0.5f, 0.5f, 1};
        button->colors.disabled = {0.3f, 0.3f, 0.3f, 0.5f};
        button->onClick.AddListener([this] { ++clicks; });
        Step();
    }
    Image* image = nullptr;
    Button* button = nullptr;
    int clicks = 0;
};

TEST_F(UiButton, AClickCallsTheListenersOnce) {
    Tap(150, 150);
    EXPECT_EQ(clicks, 1);
    Press(150, 150);
    Step(5); // holding does not repeat
    Release(150, 150);
    Step();
    EXPECT_EQ(clicks, 2);
    button->onClick.Invoke();
    EXPECT_EQ(clicks, 3);
    button->onClick.RemoveAllListeners();
    Tap(150, 150);
    EXPECT_EQ(clicks, 3);
}

TEST_F(UiButton, ANonInteractableOrDisabledButtonIgnoresClicks) {
    button->interactable = false;
    Tap(150, 150);
    EXPECT_EQ(clicks, 0);
    button->interactable = true;
    button->SetEnabled(false);
    Tap(150, 150);
    EXPECT_EQ(clicks, 0);
    button->SetEnabled(true);
    Tap(150, 150);
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiButton, ItsLooksFollowHoverPressAndTheInteractableSwitch) {
    EXPECT_EQ(image->tint, button->colors.normal);
    Move(150, 150);
    Step();
    EXPECT_EQ(button->currentState(), SelectionState::Highlighted);
    EXPECT_EQ(image->tint, button->colors.highlighted);
    Press(150, 150);
    Step();
    EXPECT_EQ(image->tint, button->colors.pressed);
    Move(600, 600); // slid off while held
    Step();
    EXPECT_EQ(button->currentState(), SelectionState::Selected);
    Release(600, 600);
    Step();
    EXPECT_EQ(clicks, 0);
    button->interactable = false;
    Step();
    EXPECT_EQ(image->tint, button->colors.disabled);
    EXPECT_EQ(image->color, Color::White()); // the game's own colour is left alone
}

// The tint is only written when it would differ, so it must still be put back every frame
// after anyone else wrote it, follow colours changed meanwhile, and store exactly the
// state's colour (a negative zero is not the same value as a zero).
TEST_F(UiButton, TheStateColourIsPutBackBitForBitEveryFrame) {
    const auto bits = [](const Color& c) {
        std::array<unsigned char, sizeof(Color)> b{};
        std::memcpy(b.data(), &c, sizeof(Color));
        return b;
    };
    image->tint = {0.1f, 0.2f, 0.3f, 0.4f};
    Step();
    EXPECT_EQ(bits(image->tint), bits(button->colors.normal));
    button->colors.normal = {0.25f, 0.5f, 0.75f, 1};
    Step();
    EXPECT_EQ(bits(image->tint), bits(button->colors.normal));
    image->tint = {0.0f, 0.5f, 0.75f, 1};
    button->colors.normal = {-0.0f, 0.5f, 0.75f, 1};
    Step();
    EXPECT_TRUE(std::signbit(image->tint.r));
    button->colors.normal = {0.0f, 0.5f, 0.75f, 1};
    Step();
    EXPECT_FALSE(std::signbit(image->tint.r));
    // A graphic chosen as the target later gets the state's colour from then on.
    GameObject* other = MakeBox("Otro", scene->Find("Canvas"), {400, 100, 50, 50});
    Image* otherImage = other->GetComponent<Image>();
    otherImage->tint = {0, 0, 0, 0};
    button->targetGraphic = otherImage;
    button->interactable = false;
    Step();
    EXPECT_EQ(bits(otherImage->tint), bits(button->colors.disabled));
}

TEST_F(UiButton, AToggleFlipsOnClickUnlessLocked) {
    GameObject* obj = MakeBox("Sonido", scene->Find("Canvas"), {500, 100, 80, 80});
    GameObject* mark = MakeBox("Check", obj, {10, 10, 60, 60});
    auto* toggle = obj->AddComponent<Toggle>();
    toggle->graphic = mark->GetComponent<Image>();
    std::vector<bool> seen;
    toggle->onValueChanged.AddListener([&](bool on) { seen.push_back(on); });
    Step();
    ASSERT_TRUE(toggle->isOn());
    Tap(540, 140);
    EXPECT_FALSE(toggle->isOn());
    EXPECT_FALSE(mark->GetComponent<Image>()->enabled()); // the checkmark hides
    toggle->interactable = false;
    Tap(540, 140);
    EXPECT_FALSE(toggle->isOn());
    toggle->SetIsOnWithoutNotify(true);
    EXPECT_EQ(seen, (std::vector<bool>{false}));
}

} // namespace
