#pragma once
// A dropdown: options with a text and an optional image, the selected option's index
// (`value`), and a caption showing it. A click opens the list (Show) as a child object
// "Dropdown List" with a canvas of its own on top, so "a canvas below the dropdown" means
// the list is open. The list's entries are toggles in option order after one extra entry:
// entry 0 is the template item itself, kept inactive, and entry k shows option k - 1.
// Making an entry's toggle non-interactable locks that option: clicking it does nothing.
// Clicking an entry selects its option and closes the list; clicking anywhere else closes
// it too. At most maxVisibleItems entries show at once (0: all); the list opens with the
// chosen option in view and scrolls by whole rows when dragged, or through ScrollBy. Items are built from `itemTemplate` when set (a prefab with a Toggle, and a Text
// and an Image below it), else from a plain built-in item.
#include "platform/Assets.hpp"
#include "platform/Object.hpp"
#include "platform/Prefab.hpp"
#include "platform/ui/Selectable.hpp"
#include "platform/ui/UiEvent.hpp"

#include <string>
#include <vector>

namespace lb {

class Text;
class Image;
class Toggle;
class GameObject;

struct OptionData {
    std::string text;
    SpriteRef image;
};

class Dropdown final : public Selectable {
public:
    std::vector<OptionData> options;
    Ref<Text> captionText;
    Ref<Image> captionImage;
    UiEvent<int> onValueChanged;

    // Looks of the built-in list.
    PrefabRef itemTemplate;
    float itemHeight = 40;
    int maxVisibleItems = 8;
    Color listColor{1, 1, 1, 1};
    Color itemTextColor{0.196f, 0.196f, 0.196f, 1};
    int itemFontSize = 22;

    std::string_view TypeName() const override { return "Dropdown"; }
    void Load(Fields& f) override;
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;

    int value() const { return value_; }
    // Clamped to the options; ignored without options; notifies when it changed.
    void SetValue(int v);
    void SetValueWithoutNotify(int v);
    void RefreshShownValue();
    void ClearOptions();
    void AddOptions(const std::vector<std::string>& texts);
    void AddOptions(const std::vector<OptionData>& more);

    void Show();
    void Hide();
    bool IsExpanded() const;
    // The open list object (null when closed) and its entries (see above).
    GameObject* list() const;
    std::vector<Toggle*> listEntries() const;
    // Scrolling of the open list: the first option shown and the rows' height on screen.
    void ScrollBy(int rows);
    int firstShownOption() const;
    float shownItemHeight() const { return shownItemHeight_; }

    void OnPointerClick(const PointerEvent& e) override;

private:
    void OnSelectItem(int option);
    void DestroyList();
    void LayoutRows();
    int firstShown_ = 0, shownRows_ = 0;
    float shownItemHeight_ = 0;
    int value_ = 0;
    Ref<GameObject> list_;
    Ref<GameObject> blocker_;
    Ref<GameObject> captionTextObject_, captionImageObject_; // from content
};

} // namespace lb
