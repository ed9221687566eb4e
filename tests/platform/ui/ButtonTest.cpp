#include "UiFixture.hpp"

#include "platform/ui/Button.hpp"
#include "platform/ui/Toggle.hpp"

#include <array>
#include <cmath>
#include <cstring>
#include <functional>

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
    EXPECT_EQ(image->tint(), button->colors.normal);
    Move(150, 150);
    Step();
    EXPECT_EQ(button->currentState(), SelectionState::Highlighted);
    EXPECT_EQ(image->tint(), button->colors.highlighted);
    Press(150, 150);
    Step();
    EXPECT_EQ(image->tint(), button->colors.pressed);
    Move(600, 600); // slid off while held
    Step();
    EXPECT_EQ(button->currentState(), SelectionState::Selected);
    Release(600, 600);
    Step();
    EXPECT_EQ(clicks, 0);
    button->interactable = false;
    Step();
    EXPECT_EQ(image->tint(), button->colors.disabled);
    EXPECT_EQ(image->color, Color::White()); // the game's own colour is left alone
}

// A frame looks at the target only when something that decides the tint changed, so every
// such input must be noticed: someone else's write, the colours, the target, the
// selection, the interactable switch. The state's colour is stored bit for bit (a negative
// zero is not the same value as a zero).
namespace {
std::array<unsigned char, sizeof(Color)> Bits(const Color& c) {
    std::array<unsigned char, sizeof(Color)> b{};
    std::memcpy(b.data(), &c, sizeof(Color));
    return b;
}
} // namespace

TEST_F(UiButton, TheStateColourIsPutBackBitForBitEveryFrame) {
    image->SetTint({0.1f, 0.2f, 0.3f, 0.4f});
    Step();
    EXPECT_EQ(Bits(image->tint()), Bits(button->colors.normal));
    button->colors.normal = {0.25f, 0.5f, 0.75f, 1};
    Step();
    EXPECT_EQ(Bits(image->tint()), Bits(button->colors.normal));
    image->SetTint({0.0f, 0.5f, 0.75f, 1});
    button->colors.normal = {-0.0f, 0.5f, 0.75f, 1};
    Step();
    EXPECT_TRUE(std::signbit(image->tint().r));
    button->colors.normal = {0.0f, 0.5f, 0.75f, 1};
    Step();
    EXPECT_FALSE(std::signbit(image->tint().r));
    // A graphic chosen as the target later gets the state's colour from then on.
    GameObject* other = MakeBox("Otro", scene->Find("Canvas"), {400, 100, 50, 50});
    Image* otherImage = other->GetComponent<Image>();
    otherImage->SetTint({0, 0, 0, 0});
    Step();
    button->targetGraphic = otherImage;
    Step();
    EXPECT_EQ(Bits(otherImage->tint()), Bits(button->colors.normal));
    button->interactable = false;
    Step();
    EXPECT_EQ(Bits(otherImage->tint()), Bits(button->colors.disabled));
}

TEST_F(UiButton, TheTintFollowsEachOfItsInputsInTheNextFrame) {
    GameObject* second = MakeBox("BtnOtro", scene->Find("Canvas"), {400, 100, 50, 50});
    auto* other = second->AddComponent<Button>();
    other->colors.selected = {0.1f, 0.2f, 0.3f, 1};
    button->colors.selected = {0.6f, 0.7f, 0.8f, 1};
    Step();
    struct Case {
        const char* what;
        std::function<void()> change;
        std::function<Color()> expected;
    };
    EventSystem& events = *EventSystem::current();
    const Case cases[] = {
        {"written by someone else", [&] { image->SetTint({0.5f, 0, 0, 1}); }, [&] { return button->colors.normal; }},
        {"the same colour written again", [&] { image->SetTint(button->colors.normal); },
         [&] { return button->colors.normal; }},
        {"selected by code", [&] { events.SetSelectedGameObject(&button->gameObject()); },
         [&] { return button->colors.selected; }},
        {"its colour for the state changed", [&] { button->colors.selected = {0.2f, 0.4f, 0.6f, 1}; },
         [&] { return button->colors.selected; }},
        {"another one selected", [&] { events.SetSelectedGameObject(second); }, [&] { return button->colors.normal; }},
        {"not interactable", [&] { button->interactable = false; }, [&] { return button->colors.disabled; }},
        {"interactable again", [&] { button->interactable = true; }, [&] { return button->colors.normal; }},
        {"disabled and enabled in one frame", [&] { button->SetEnabled(false), button->SetEnabled(true); },
         [&] { return button->colors.normal; }},
        {"hovered", [&] { Move(150, 150); }, [&] { return button->colors.highlighted; }},
        {"pressed", [&] { Press(150, 150); }, [&] { return button->colors.pressed; }},
        {"slid off while held (the press selected it)", [&] { Move(600, 600); },
         [&] { return button->colors.selected; }},
        {"released off it, then another selected", [&] { Release(600, 600), events.SetSelectedGameObject(second); },
         [&] { return button->colors.normal; }},
    };
    for (const Case& c : cases) {
        c.change();
        Step();
        EXPECT_EQ(Bits(image->tint()), Bits(c.expected())) << c.what;
        // The other button keeps its own target right while this one changes.
        const Color& otherExpected =
            events.currentSelectedGameObject() == second ? other->colors.selected : other->colors.normal;
        EXPECT_EQ(Bits(second->GetComponent<Image>()->tint()), Bits(otherExpected)) << c.what;
    }
    // The selected one goes: the other is no longer selected by anyone, and this one is
    // unaffected.
    scene->Destroy(*second);
    Step(2);
    EXPECT_EQ(events.currentSelectedGameObject(), nullptr);
    EXPECT_EQ(Bits(image->tint()), Bits(button->colors.normal));
}

// Frames in which nothing changed leave every tint alone; the first change shows at once.
TEST_F(UiButton, QuietFramesWriteNoTint) {
    Step();
    const std::uint64_t before = Graphic::tintChanges();
    Step(5);
    EXPECT_EQ(Graphic::tintChanges(), before);
    button->interactable = false;
    Step();
    EXPECT_EQ(Bits(image->tint()), Bits(button->colors.disabled));
    EXPECT_GT(Graphic::tintChanges(), before);
}

// The selection is dropped without a word to anyone when the scene goes; a kept button
// that was selected looks normal again.
TEST_F(UiButton, AKeptSelectedButtonLooksNormalOnceTheSceneGoes) {
    engine.scenes().DontDestroyOnLoad(*scene->Find("Canvas"));
    EventSystem::current()->SetSelectedGameObject(&button->gameObject());
    Step();
    ASSERT_EQ(Bits(image->tint()), Bits(button->colors.selected));
    engine.scenes().NewEmptyScene("Otra");
    Step();
    EXPECT_EQ(EventSystem::current()->currentSelectedGameObject(), nullptr);
    EXPECT_EQ(Bits(image->tint()), Bits(button->colors.normal));
}

// A destroyed target is not tinted, and a new graphic (maybe at the old one's address) is
// tinted once it becomes the target.
TEST_F(UiButton, AGoneTargetIsLeftAndANewOneTinted) {
    GameObject* canvas = scene->Find("Canvas");
    GameObject* box = MakeBox("Marco", canvas, {400, 100, 50, 50});
    button->targetGraphic = box->GetComponent<Image>();
    button->interactable = false;
    Step();
    EXPECT_EQ(Bits(box->GetComponent<Image>()->tint()), Bits(button->colors.disabled));
    scene->Destroy(*box);
    Step(2);
    EXPECT_EQ(button->targetGraphic.get(), nullptr);
    for (int i = 0; i < 4; ++i) {
        GameObject* again = MakeBox("Marco", canvas, {400, 100, 50, 50});
        Image* fresh = again->GetComponent<Image>();
        button->targetGraphic = fresh;
        Step();
        EXPECT_EQ(Bits(fresh->tint()), Bits(button->colors.disabled)) << i;
        scene->Destroy(*again);
        Step();
    }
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
