/*
 * Shows the chosen option in a caption and, when clicked, builds a popup list from scratch, which
 * is destroyed again on closing. Show picks the side and row height, creates a full-view blocker
 * and one toggle row per option, and LayoutRows then places the rows in view and deactivates the
 * rest. Scrolling moves the first shown option and lays the same rows out again. Picking a row
 * sets the value, tells the listeners and closes the list. Rows and blocker call back into the
 * dropdown, so it hides the list when it is disabled or destroyed.
 */
#include "platform/ui/Dropdown.hpp"

#include "platform/Fields.hpp"
#include "platform/GameObject.hpp"
#include "platform/Scene.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/PointerEvent.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/Text.hpp"
#include "platform/ui/Toggle.hpp"

#include <algorithm>

namespace lb {

namespace {
// Above every canvas the game lays out, like a popup should be.
constexpr int kListSortingOrder = 30000;

// Pointers into one row that the scene owns. With a custom template, label and image may stay
// null, so users of them must check.
struct Item {
    GameObject* root = nullptr;
    Toggle* toggle = nullptr;
    Text* label = nullptr;
    Image* image = nullptr;
};

// The built-in item: a background that tints as the toggle's target, a checkmark, an
// optional icon and a label.
Item BuildDefaultItem(Scene& scene, Transform* parent, const Dropdown& d) {
    Item it;
    it.root = scene.CreateObject("Item", parent);
    EnsureRectTransform(*it.root);
    auto* bg = it.root->AddComponent<Image>();
    bg->color = d.listColor;
    it.toggle = it.root->AddComponent<Toggle>();
    it.toggle->targetGraphic = bg;

    GameObject* check = scene.CreateObject("Item Checkmark", &it.root->transform());
    auto& crt = EnsureRectTransform(*check);
    crt.Place({0, 0.5f}, {14, 0}, {12, 12});
    auto* mark = check->AddComponent<Image>();
    mark->color = d.itemTextColor;
    // The checkmark, icon and label take no pointer events, which leaves the row's background to
    // receive the click for the toggle.
    mark->raycastTarget = false;
    it.toggle->graphic = mark;

    GameObject* icon = scene.CreateObject("Item Image", &it.root->transform());
    auto& irt = EnsureRectTransform(*icon);
    // Anchored to the right edge over the full row height: with an itemHeight of 30 the icon is 24
    // wide, 3 px short of the row at top and bottom, and 6 px in from the right.
    irt.anchorMin = {1, 0};
    irt.anchorMax = {1, 1};
    irt.pivot = {1, 0.5f};
    irt.sizeDelta = {d.itemHeight - 6, -6};
    irt.anchoredPosition = {-6, 0};
    it.image = icon->AddComponent<Image>();
    it.image->preserveAspect = true;
    it.image->raycastTarget = false;

    GameObject* label = scene.CreateObject("Item Label", &it.root->transform());
    auto& lrt = EnsureRectTransform(*label);
    lrt.Stretch();
    // With an itemHeight of 30 the label is 58 px narrower than the row and its centre sits at 28
    // - 29 = -1. That leaves 28 px on the left for the checkmark and 30 px on the right, just what
    // the icon and its margin take up.
    lrt.sizeDelta = {-(28 + d.itemHeight), 0};
    lrt.anchoredPosition = {28 - (28 + d.itemHeight) * 0.5f, 0}; // left edge 28 px in
    lrt.pivot = {0.5f, 0.5f};
    it.label = label->AddComponent<Text>();
    it.label->alignment = TextAnchor::MiddleLeft;
    it.label->fontSize = d.itemFontSize;
    it.label->color = d.itemTextColor;
    it.label->wrap = false;
    it.label->raycastTarget = false;
    return it;
}

Item BuildItem(Scene& scene, Transform* parent, const Dropdown& d) {
    if (!d.itemTemplate) return BuildDefaultItem(scene, parent, d);
    Item it;
    it.root = scene.Instantiate(*d.itemTemplate, {}, {}, parent);
    // A template that yields no object falls back to the built-in row, so a usable item comes back
    // either way.
    if (!it.root) return BuildDefaultItem(scene, parent, d);
    EnsureRectTransform(*it.root);
    it.toggle = it.root->GetComponentInChildren<Toggle>(true);
    // A row needs a toggle: listEntries finds the rows by it, and picking an option is its event.
    // A missing label or icon just stays unfilled.
    if (!it.toggle) it.toggle = it.root->AddComponent<Toggle>();
    it.label = it.root->GetComponentInChildren<Text>(true);
    if (Transform* icon = it.root->transform().Find("Item Image")) it.image = icon->gameObject().GetComponent<Image>();
    return it;
}

// Dragging the open list up or down scrolls it by whole rows; a drag that scrolled is not
// also a click on the item it started on (the event system cancels that click).
class ListScroller final : public Behaviour {
public:
    Dropdown* dropdown = nullptr;
    std::string_view TypeName() const override { return "DropdownListScroller"; }
    void OnBeginDrag(const PointerEvent&) override { carried_ = 0; }
    void OnDrag(const PointerEvent& e) override {
        // A row height of zero would keep the loops below from ending, as carried_ would not
        // change.
        if (!dropdown || dropdown->shownItemHeight() <= 0) return;
        // Small movements add up until they make a whole row. With rows of 30 px, two moves of -20
        // give -40: the list scrolls by one row and -10 is kept for the next move.
        carried_ += e.delta.y;
        const float row = dropdown->shownItemHeight();
        // Content follows the finger: dragging up shows the options further down.
        while (carried_ <= -row) {
            dropdown->ScrollBy(1);
            carried_ += row;
        }
        // The distance is used up even when the list is already at its end and ScrollBy changes
        // nothing, so dragging back responds without first undoing the excess.
        while (carried_ >= row) {
            dropdown->ScrollBy(-1);
            carried_ -= row;
        }
    }
    void OnEndDrag(const PointerEvent&) override { carried_ = 0; }

private:
    float carried_ = 0;
};

void Fill(Item& it, const OptionData& o) {
    if (it.label) it.label->text = o.text;
    if (it.image) {
        it.image->sprite = o.image;
        // An option without a picture switches the image off, so no blank box is drawn in its
        // place.
        it.image->SetEnabled(o.image != nullptr);
    }
}
} // namespace

void Dropdown::Load(Fields& f) {
    Selectable::Load(f);
    std::vector<std::string> texts;
    f.Read("options", texts);
    for (auto& t : texts) options.push_back({std::move(t), nullptr});
    f.Read("value", value_);
    // Must come after the options are read, since their number is the limit. With three options a
    // value of 7 becomes 2, and with none it is 0.
    value_ = options.empty() ? 0 : std::clamp(value_, 0, static_cast<int>(options.size()) - 1);
    if (f.Has("captionText")) f.Read("captionText", captionTextObject_);
    if (f.Has("captionImage")) f.Read("captionImage", captionImageObject_);
    f.Read("itemTemplate", itemTemplate);
    f.Read("itemHeight", itemHeight);
    f.Read("maxVisibleItems", maxVisibleItems);
    f.Read("listColor", listColor);
    f.Read("itemTextColor", itemTextColor);
    f.Read("itemFontSize", itemFontSize);
}

void Dropdown::Start() {
    Selectable::Start();
    // A caption set from code comes first, then the one named in content, then the first Text
    // found among the children, inactive ones included. The caption image has no such last resort.
    if (!captionText && captionTextObject_) captionText = captionTextObject_->GetComponent<Text>();
    if (!captionImage && captionImageObject_) captionImage = captionImageObject_->GetComponent<Image>();
    if (!captionText) captionText = gameObject().GetComponentInChildren<Text>(true);
    RefreshShownValue();
}

void Dropdown::OnDisable() {
    // The blocker is created without a parent, so it would not go inactive along with the dropdown
    // and would go on catching clicks over the whole view.
    Hide();
    Selectable::OnDisable();
}

// The blocker's and rows' listeners hold a plain pointer to this dropdown, so they must not
// outlive it.
void Dropdown::OnDestroy() { Hide(); }

void Dropdown::SetValue(int v) {
    if (options.empty()) return;
    v = std::clamp(v, 0, static_cast<int>(options.size()) - 1);
    // Choosing the current option again raises no event. Otherwise the value and caption are
    // updated first, so a listener already sees the new state.
    if (v == value_) return;
    value_ = v;
    RefreshShownValue();
    onValueChanged.Invoke(value_);
}

void Dropdown::SetValueWithoutNotify(int v) {
    if (options.empty()) return;
    // Refreshes the caption even when the value is unchanged, which also picks up an option whose
    // text was edited in place.
    value_ = std::clamp(v, 0, static_cast<int>(options.size()) - 1);
    RefreshShownValue();
}

void Dropdown::RefreshShownValue() {
    // With no options the value stays 0 but points at nothing, so the caption is emptied instead
    // of reading past the end.
    const bool has = value_ >= 0 && value_ < static_cast<int>(options.size());
    if (Text* t = captionText.get()) t->text = has ? options[static_cast<size_t>(value_)].text : std::string{};
    if (Image* img = captionImage.get()) {
        img->sprite = has ? options[static_cast<size_t>(value_)].image : nullptr;
        img->SetEnabled(img->sprite != nullptr);
    }
}

void Dropdown::ClearOptions() {
    options.clear();
    value_ = 0;
    RefreshShownValue();
}

void Dropdown::AddOptions(const std::vector<std::string>& texts) {
    for (const auto& t : texts) options.push_back({t, nullptr});
    // The value may point at an option that has just come into being: after ClearOptions it is 0,
    // and the first text added shows up in the caption here.
    RefreshShownValue();
}

void Dropdown::AddOptions(const std::vector<OptionData>& more) {
    options.insert(options.end(), more.begin(), more.end());
    RefreshShownValue();
}

// A list waiting to be destroyed counts as closed, so the dropdown can be opened again in the same
// frame.
bool Dropdown::IsExpanded() const { return list_ && list_->activeSelf() && !list_->DestroyRequested(); }

GameObject* Dropdown::list() const { return IsExpanded() ? list_.get() : nullptr; }

std::vector<Toggle*> Dropdown::listEntries() const {
    GameObject* l = list();
    // Includes inactive toggles, because the template entry and the rows scrolled out of view are
    // inactive. LayoutRows relies on entry k being option k - 1, so a row should hold a single
    // toggle.
    return l ? l->GetComponentsInChildren<Toggle>(true) : std::vector<Toggle*>{};
}

void Dropdown::Show() {
    if (!IsInteractable() || IsExpanded() || !gameObject().activeInHierarchy()) return;
    Scene& scene = gameObject().scene();
    const int n = static_cast<int>(options.size());
    const ScreenRect own = LayoutRectOf(gameObject());

    // At most maxVisibleItems rows show at a time; the rest scroll into view.
    const int rows = maxVisibleItems > 0 ? std::min(n, maxVisibleItems) : n;
    // Room below the dropdown, else above it; items shrink when neither is enough.
    const float wanted = itemHeight * static_cast<float>(rows);
    // Measured in the root canvas's layout units, the same space as the dropdown's own rectangle,
    // so a scaled canvas gives the right amount of room.
    Canvas* inCanvas = gameObject().GetComponentInParent<Canvas>();
    const float viewH = inCanvas ? inCanvas->rootCanvas()->layoutSize().y : Canvas::kViewHeight;
    const float below = viewH - own.yMax();
    const float above = own.y;
    // Example with 8 rows of 30, so 240 wanted: with 180 below and 500 above the list opens
    // upwards at full height. With 180 below and 100 above it opens downwards and the rows shrink
    // to 180 / 8 = 22.5.
    const bool down = below >= wanted || below >= above;
    const float room = std::max(down ? below : above, itemHeight);
    const float itemH = (wanted > room && rows > 0) ? room / static_cast<float>(rows) : itemHeight;
    const float listH = itemH * static_cast<float>(rows);
    // Kept for scrolling and layout while the list is open. With 10 options, 5 rows and value 6,
    // the first shown is 6 - 2 = 4, which puts the choice in the middle row. Value 9 would give 7
    // and is held at 5, so no row is left blank.
    shownRows_ = rows;
    shownItemHeight_ = itemH;
    // Opened with the chosen option in view, as near the middle as the ends allow.
    firstShown_ = std::clamp(value_ - rows / 2, 0, std::max(n - rows, 0));

    scene.BeginBuild();
    // A full-view catcher under the list: a click beside the list closes it.
    GameObject* blocker = scene.CreateObject("Blocker");
    // One below the list's order, so the blocker covers lower canvases but leaves the rows
    // clickable. Having its own canvas and no parent, it is laid out over the whole view, not
    // inside the dropdown.
    blocker->AddComponent<Canvas>()->sortingOrder = kListSortingOrder - 1;
    auto* catcher = blocker->AddComponent<Image>();
    catcher->color = Color::Clear();
    auto* close = blocker->AddComponent<Button>();
    close->onClick.AddListener([this] { Hide(); });

    GameObject* listObj = scene.CreateObject("Dropdown List", &transform());
    auto& lrt = EnsureRectTransform(*listObj);
    // Layout y grows downwards, so anchor 1 with pivot 0 hangs the list's top from the dropdown's
    // bottom edge. Opening upwards swaps the two and rests the list's bottom on the top edge.
    lrt.anchorMin = {0, down ? 1.0f : 0.0f};
    lrt.anchorMax = {1, down ? 1.0f : 0.0f};
    lrt.pivot = {0.5f, down ? 0.0f : 1.0f};
    lrt.sizeDelta = {0, listH};
    lrt.anchoredPosition = {0, 0};
    auto* canvas = listObj->AddComponent<Canvas>();
    // Without this the nested canvas would draw in its parent's order, and the blocker would lie
    // over the list.
    canvas->overrideSorting = true;
    canvas->sortingOrder = kListSortingOrder;
    listObj->AddComponent<Image>()->color = listColor;

    listObj->AddComponent<ListScroller>()->dropdown = this;

    GameObject* content = scene.CreateObject("Content", &listObj->transform());
    EnsureRectTransform(*content).Stretch();

    // Runs to n inclusive because entry 0 is the template, so option i is entry i + 1. With no
    // options just the inactive template is made and the list has no height.
    for (int k = 0; k <= n; ++k) {
        Item it = BuildItem(scene, &content->transform(), *this);
        auto& rt = EnsureRectTransform(*it.root);
        rt.anchorMin = {0, 0};
        rt.anchorMax = {1, 0};
        rt.pivot = {0.5f, 0};
        rt.sizeDelta = {0, itemH};
        if (k == 0) {
            // The template item stays in the list, inactive, as entry 0.
            it.root->name = "Item";
            it.root->SetActive(false);
            continue;
        }
        const int option = k - 1;
        it.root->name = "Item " + std::to_string(option) + ": " + options[static_cast<size_t>(option)].text;
        Fill(it, options[static_cast<size_t>(option)]);
        if (it.toggle) {
            // Marking the current option must not notify, as that would count as a pick and close
            // the list while it is being built.
            it.toggle->SetIsOnWithoutNotify(option == value_);
            // The new toggle state is ignored: clicking the option already chosen switches its
            // toggle off, yet it still counts as picking it and closes the list.
            it.toggle->onValueChanged.AddListener([this, option](bool) { OnSelectItem(option); });
        }
    }
    scene.EndBuild();
    // Set before LayoutRows, which finds the rows through list_ and would see none without it.
    list_ = listObj;
    blocker_ = blocker;
    LayoutRows();
}

int Dropdown::firstShownOption() const { return IsExpanded() ? firstShown_ : 0; }

void Dropdown::ScrollBy(int rows) {
    if (!IsExpanded()) return;
    const int n = static_cast<int>(options.size());
    // With 10 options and 5 rows the first shown stays within 0 to 5. When all options fit, the
    // upper limit is 0 and the list does not scroll.
    const int first = std::clamp(firstShown_ + rows, 0, std::max(n - shownRows_, 0));
    if (first == firstShown_) return;
    firstShown_ = first;
    LayoutRows();
}

void Dropdown::LayoutRows() {
    const std::vector<Toggle*> entries = listEntries();
    // Starts at 1 to leave the template entry inactive. With firstShown_ at 4, entry 5 is option 4
    // and goes to row 0, while entry 4 gets row -1 and is hidden.
    for (size_t k = 1; k < entries.size(); ++k) {
        GameObject& item = entries[k]->gameObject();
        const int row = static_cast<int>(k) - 1 - firstShown_;
        const bool shown = row >= 0 && row < shownRows_;
        if (shown) EnsureRectTransform(item).anchoredPosition = {0, shownItemHeight_ * static_cast<float>(row)};
        if (item.activeSelf() != shown) item.SetActive(shown);
    }
}

void Dropdown::Hide() { DestroyList(); }

void Dropdown::DestroyList() {
    for (Ref<GameObject>* r : {&list_, &blocker_}) {
        // A list that is already gone or on its way out is skipped, and both references are
        // cleared, so hiding twice does no harm.
        if (GameObject* g = r->get(); g && !g->DestroyRequested()) {
            g->SetActive(false); // gone from lookups at once; removed at the end of the frame
            g->scene().Destroy(*g);
        }
        r->reset();
    }
}

void Dropdown::OnSelectItem(int option) {
    // The value is set first, so its listeners run while the list is still open. The row whose
    // event is running here is destroyed later, at the end of the frame.
    SetValue(option);
    Hide();
}

void Dropdown::OnPointerClick(const PointerEvent&) { Show(); }

} // namespace lb
