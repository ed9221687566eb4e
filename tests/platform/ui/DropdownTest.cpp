/*
 * Drives a dropdown with real taps and drags at screen positions, then checks its value, its
 * caption, the notifications it sent and the objects of its open list. The fixture builds one with
 * three options and 40 px rows. Open taps the box, EntryCentre gives the point to tap for a row,
 * and a listener gathers the notified values in changes. Entry 0 of the list is an inactive
 * template, so entry k stands for option k - 1 throughout. A list that closes is unexpanded at
 * once, but its objects are looked for only after another Step.
 */
#include "UiFixture.hpp"

#include "platform/ui/Dropdown.hpp"
#include "platform/ui/Text.hpp"
#include "platform/ui/Toggle.hpp"

using namespace lb;
using namespace lb::test;

namespace {

class UiDropdown : public UiFixture {
protected:
    void SetUp() override {
        GameObject* canvas = MakeCanvas("Canvas");
        object = MakeBox("DropdownLevels", canvas, {100, 100, 300, 40});
        GameObject* label = scene->CreateObject("Label", &object->transform());
        EnsureRectTransform(*label).Stretch();
        caption = label->AddComponent<Text>();
        GameObject* icon = MakeBox("Icon", object, {260, 0, 40, 40});
        captionImage = icon->GetComponent<Image>();
        dropdown = object->AddComponent<Dropdown>();
        // The caption parts are handed over before the options are added, so that adding them can
        // show the first option there.
        dropdown->captionText = caption;
        dropdown->captionImage = captionImage;
        dropdown->itemHeight = 40;
        dropdown->AddOptions(std::vector<std::string>{"Nivel 1", "Nivel 2", "Nivel 3"});
        // Added after the options, so changes holds nothing that filling the list might have sent.
        dropdown->onValueChanged.AddListener([this](int v) { changes.push_back(v); });
        Step();
    }
    // Centre of the open list's entry k (entry 1 shows option 0), 40 px rows below the box.
    Vector2 EntryCentre(int k) const { return {250, 140 + 40.0f * static_cast<float>(k - 1) + 20}; }
    // The centre of the box, left of the icon, which starts at x 360.
    void Open() { Tap(250, 120); }

    GameObject* object = nullptr;
    Text* caption = nullptr;
    Image* captionImage = nullptr;
    Dropdown* dropdown = nullptr;
    std::vector<int> changes;
};

TEST_F(UiDropdown, AClickOpensAListWhoseFirstEntryIsTheInactiveTemplate) {
    EXPECT_EQ(caption->text, "Nivel 1");
    EXPECT_EQ(dropdown->list(), nullptr);
    Open();
    ASSERT_TRUE(dropdown->IsExpanded());
    // "A canvas below the dropdown" is how game code tells the list is open.
    EXPECT_NE(object->GetComponentInChildren<Canvas>(), nullptr);

    const auto entries = dropdown->listEntries();
    // Three options and the template in front of them.
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_FALSE(entries[0]->gameObject().activeSelf());
    for (int k = 1; k <= 3; ++k) {
        EXPECT_TRUE(entries[static_cast<size_t>(k)]->gameObject().activeInHierarchy());
        const Text* label = entries[static_cast<size_t>(k)]->gameObject().GetComponentInChildren<Text>();
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->text, "Nivel " + std::to_string(k));
        EXPECT_EQ(entries[static_cast<size_t>(k)]->isOn(), k == 1); // the current option is ticked
        const ScreenRect r = ScreenRectOf(entries[static_cast<size_t>(k)]->gameObject());
        EXPECT_TRUE(r.Contains(EntryCentre(k))) << k;
    }
}

TEST_F(UiDropdown, ClickingAnEntrySelectsItsOptionAndCloses) {
    Open();
    // Row 3 is centred at y 140 + 80 + 20 = 240 and shows option 2.
    const Vector2 p = EntryCentre(3);
    Tap(p.x, p.y);
    EXPECT_EQ(dropdown->value(), 2);
    EXPECT_EQ(caption->text, "Nivel 3");
    EXPECT_EQ(changes, (std::vector<int>{2}));
    EXPECT_FALSE(dropdown->IsExpanded());
    // Checked before the next Step: game code that looks for a canvas below the dropdown must see
    // it closed within the same frame.
    EXPECT_EQ(object->GetComponentInChildren<Canvas>(), nullptr); // gone from lookups at once
    Step();
    EXPECT_EQ(scene->Find("Blocker"), nullptr);
}

TEST_F(UiDropdown, ANonInteractableEntryIgnoresClicksAndTheListStaysOpen) {
    Open();
    auto entries = dropdown->listEntries();
    // The lock is set on the open list's entry, not on the option.
    entries[2]->interactable = false; // option 1 locked
    const Vector2 locked = EntryCentre(2);
    Tap(locked.x, locked.y);
    EXPECT_EQ(dropdown->value(), 0);
    EXPECT_TRUE(changes.empty());
    EXPECT_TRUE(dropdown->IsExpanded());
    // The tick must not move to the locked entry either; it stays on option 0.
    EXPECT_TRUE(entries[1]->isOn());

    const Vector2 open = EntryCentre(3);
    Tap(open.x, open.y);
    EXPECT_EQ(dropdown->value(), 2);
}

TEST_F(UiDropdown, ClickingBesideTheListClosesItWithoutAChange) {
    Open();
    // Well clear of the box and of the list, which ends at y 260.
    Tap(1000, 600);
    EXPECT_FALSE(dropdown->IsExpanded());
    EXPECT_TRUE(changes.empty());
    Open(); // and it opens again
    EXPECT_TRUE(dropdown->IsExpanded());
}

TEST_F(UiDropdown, ANonInteractableDropdownDoesNotOpen) {
    dropdown->interactable = false;
    Open();
    EXPECT_FALSE(dropdown->IsExpanded());
}

TEST_F(UiDropdown, ValuesAreClampedAndNotifiedOnlyOnChange) {
    dropdown->SetValue(7); // past the end: the last option
    EXPECT_EQ(dropdown->value(), 2);
    // The value is 2 already, so this call sends nothing, and changes ends up as 2 and 0.
    dropdown->SetValue(2);
    dropdown->SetValue(-3);
    EXPECT_EQ(dropdown->value(), 0);
    EXPECT_EQ(changes, (std::vector<int>{2, 0}));
    dropdown->SetValueWithoutNotify(1);
    // The silent setter still updates the caption; it leaves out the notification alone.
    EXPECT_EQ(caption->text, "Nivel 2");
    EXPECT_EQ(changes.size(), 2u);
}

TEST_F(UiDropdown, ClearingLeavesAnEmptyCaptionAndRefillingShowsTheFirstOption) {
    dropdown->SetValue(2);
    // Clearing also takes the value from 2 back to 0, so it cannot point past the options added
    // later.
    dropdown->ClearOptions();
    EXPECT_EQ(caption->text, "");
    EXPECT_EQ(dropdown->value(), 0);
    dropdown->SetValue(1); // no options: ignored
    EXPECT_EQ(dropdown->value(), 0);
    dropdown->AddOptions(std::vector<std::string>{"Ana", "Íñigo"});
    EXPECT_EQ(caption->text, "Ana");
}

TEST_F(UiDropdown, OptionImagesShowInTheCaptionAndTheEntries) {
    // An empty sprite is enough, because the checks compare which sprite is shown and draw
    // nothing.
    auto icon = std::make_shared<Sprite>();
    icon->name = "candado";
    dropdown->ClearOptions();
    dropdown->AddOptions(std::vector<OptionData>{{"Nivel 1", nullptr}, {"Nivel 2", icon}});
    // An option without a picture disables the image rather than leaving an earlier sprite in
    // view.
    EXPECT_FALSE(captionImage->enabled()); // text only
    dropdown->SetValue(1);
    EXPECT_TRUE(captionImage->enabled());
    EXPECT_EQ(captionImage->sprite, icon);

    Open();
    const auto entries = dropdown->listEntries();
    ASSERT_EQ(entries.size(), 3u);
    // Entry 2 is the option with the icon. The child is looked up by name, so "Item Image" is part
    // of what the built-in item must provide.
    const Image* shown = entries[2]->gameObject().transform().Find("Item Image")->gameObject().GetComponent<Image>();
    EXPECT_EQ(shown->sprite, icon);
    EXPECT_TRUE(shown->enabled());
    EXPECT_FALSE(entries[1]->gameObject().transform().Find("Item Image")->gameObject().GetComponent<Image>()->enabled());
}

TEST_F(UiDropdown, ItemsCanComeFromATemplate) {
    int built = 0;
    dropdown->itemTemplate = std::make_shared<CodePrefab>("Item", [&built](Scene& s) {
        ++built;
        GameObject* root = s.CreateObject("Item");
        root->AddComponent<Image>();
        root->AddComponent<Toggle>();
        GameObject* label = s.CreateObject("Texto", &root->transform());
        EnsureRectTransform(*label).Stretch();
        // Keeps the label from being what the pointer hits, so the tap lands on the item that
        // carries the Toggle.
        label->AddComponent<Text>()->raycastTarget = false;
        return root;
    });
    Open();
    // The prefab runs when the list opens, once for each of the four entries.
    EXPECT_EQ(built, 4); // the template item and one per option
    const auto entries = dropdown->listEntries();
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_EQ(entries[3]->gameObject().GetComponentInChildren<Text>()->text, "Nivel 3");
    const Vector2 p = EntryCentre(2);
    Tap(p.x, p.y);
    EXPECT_EQ(dropdown->value(), 1);
}

TEST_F(UiDropdown, WithoutRoomBelowTheListOpensAbove) {
    // The box now covers y 660 to 700 on a screen 720 high, too little for the 120 px of three
    // rows.
    EnsureRectTransform(*object).anchoredPosition = {100, 660}; // 20 px left below it
    Tap(250, 680);
    ASSERT_TRUE(dropdown->IsExpanded());
    const ScreenRect list = ScreenRectOf(*dropdown->list());
    // The list ends where the box begins: 660 - 120 = 540.
    EXPECT_EQ(list, (ScreenRect{100, 540, 300, 120}));
    // The order of the rows is not turned round: the last one spans 620 to 660 and is option 2.
    Tap(250, 640); // the last entry, just above the dropdown
    EXPECT_EQ(dropdown->value(), 2);
}

TEST_F(UiDropdown, ALongListShowsSomeRowsAroundTheChoiceAndScrollsWhenDragged) {
    std::vector<std::string> many;
    for (int i = 1; i <= 30; ++i) many.push_back("Nivel " + std::to_string(i));
    dropdown->ClearOptions();
    dropdown->AddOptions(many);
    dropdown->maxVisibleItems = 5;
    dropdown->SetValueWithoutNotify(20);
    Open();
    ASSERT_TRUE(dropdown->IsExpanded());
    EXPECT_EQ(ScreenRectOf(*dropdown->list()).h, 200); // five 40 px rows, not thirty squeezed
    // Two of the five rows go above the choice: 20 - 2 = 18.
    EXPECT_EQ(dropdown->firstShownOption(), 18); // the choice in the middle
    auto shown = [&] {
        std::vector<int> out;
        const auto entries = dropdown->listEntries();
        // Starts at 1 to pass over the template, then turns the entry number back into an option
        // number.
        for (size_t k = 1; k < entries.size(); ++k)
            if (entries[k]->gameObject().activeInHierarchy()) out.push_back(static_cast<int>(k) - 1);
        return out;
    };
    EXPECT_EQ(shown(), (std::vector<int>{18, 19, 20, 21, 22}));
    const Vector2 top = EntryCentre(1);
    Tap(top.x, top.y); // the top row is option 18
    EXPECT_EQ(dropdown->value(), 18);

    Open();
    // Opening again centres on the new choice: 18 - 2 = 16.
    EXPECT_EQ(dropdown->firstShownOption(), 16);
    // Two rows up: options further down come into view, and the drag picks nothing.
    Press(250, 300);
    // The first move already covers 40 px, enough to count as a drag and not a tap. In all the
    // pointer goes up 85 px, which is two whole rows of 40, so the first option shown goes from 16
    // to 18.
    Move(250, 260);
    Move(250, 215);
    Release(250, 215);
    Step();
    ASSERT_TRUE(dropdown->IsExpanded());
    EXPECT_EQ(dropdown->firstShownOption(), 18);
    EXPECT_EQ(dropdown->value(), 18);
    // The last place to start is 30 - 5 = 25, so the five rows stay full at the end.
    dropdown->ScrollBy(100); // clamped at the end
    EXPECT_EQ(shown(), (std::vector<int>{25, 26, 27, 28, 29}));
    dropdown->ScrollBy(-100);
    EXPECT_EQ(dropdown->firstShownOption(), 0);
    // Scrolled to the top, the second row is option 1, so the tap must follow the scrolled
    // position and not the one at opening.
    const Vector2 second = EntryCentre(2);
    Tap(second.x, second.y);
    EXPECT_EQ(caption->text, "Nivel 2");
}

TEST_F(UiDropdown, DisablingTheDropdownClosesItsList) {
    Open();
    // Closes the list at once; the Blocker is looked for only after a frame.
    dropdown->SetEnabled(false);
    EXPECT_FALSE(dropdown->IsExpanded());
    Step();
    EXPECT_EQ(scene->Find("Blocker"), nullptr);
}

} // namespace
