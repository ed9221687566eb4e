/*
 * Moves the selection among controls by arrow keys and Tab, and operates the selected one on
 * Return. A step with such a key pressed gathers the candidates afresh and looks for the selected
 * object among them, then handles Return, a missing selection, Tab and arrows in that order.
 * Nothing is remembered between steps, as the selection lives in the event system.
 */
#include "platform/ui/UiNavigation.hpp"

#include "platform/Engine.hpp"
#include "platform/GameObject.hpp"
#include "platform/Input.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Dropdown.hpp"
#include "platform/ui/EventSystem.hpp"
#include "platform/ui/InputField.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/Toggle.hpp"

#include <algorithm>
#include <cmath>

namespace lb {

namespace {
struct Candidate {
    Selectable* selectable;
    Vector2 centre;
};

// The interactable controls of the topmost navigable canvas that has any, in reading order.
std::vector<Candidate> Candidates() {
    const std::vector<Canvas*> canvases = Canvas::SortedCanvases();
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        // A canvas that keeps the keys ends the search, so nothing beneath it can be reached; one
        // without navigation or interactable controls is merely passed over.
        if ((*it)->keepsKeys) return {};
        if (!(*it)->navigation) continue;
        std::vector<Candidate> out;
        for (Selectable* s : (*it)->gameObject().GetComponentsInChildren<Selectable>(false))
            if (s->IsInteractable()) out.push_back({s, ScreenRectOf(s->gameObject()).center()});
        if (out.empty()) continue;
        std::stable_sort(out.begin(), out.end(), [](const Candidate& a, const Candidate& b) {
            // Centres at y 100 and 106 count as one row and go left to right; 100 and 112 are
            // separate rows, smaller y first.
            if (std::abs(a.centre.y - b.centre.y) > 8) return a.centre.y < b.centre.y;
            return a.centre.x < b.centre.x;
        });
        return out;
    }
    return {};
}

void Submit(GameObject& g) {
    if (auto* b = g.GetComponent<Button>(); b && b->IsInteractable()) {
        b->Click();
    } else if (auto* d = g.GetComponent<Dropdown>()) {
        d->Show();
    } else if (auto* t = g.GetComponent<Toggle>()) {
        t->SetIsOn(!t->isOn());
    } else if (auto* f = g.GetComponent<InputField>()) {
        f->ActivateInputField();
    }
}
} // namespace

void UiNavigation::Step(EventSystem& events) {
    const Input& in = Engine::Current().input();
    Vector2 dir{0, 0};
    // A later key overrides an earlier one pressed in the same frame, so dir is never diagonal.
    if (in.GetKeyDown(Key::Up)) dir = {0, -1};
    if (in.GetKeyDown(Key::Down)) dir = {0, 1};
    if (in.GetKeyDown(Key::Left)) dir = {-1, 0};
    if (in.GetKeyDown(Key::Right)) dir = {1, 0};
    const bool tab = in.GetKeyDown(Key::Tab);
    const bool submit = in.GetKeyDown(Key::Return);
    if (dir == Vector2{0, 0} && !tab && !submit) return;

    const std::vector<Candidate> all = Candidates();
    if (all.empty()) return;
    GameObject* selected = events.currentSelectedGameObject();
    const auto current = std::find_if(all.begin(), all.end(), [&](const Candidate& c) {
        return selected && &c.selectable->gameObject() == selected;
    });
    const auto* field = selected ? selected->GetComponent<InputField>() : nullptr;
    const bool editing = field && field->isFocused();

    if (submit) {
        if (current != all.end() && !editing) Submit(*selected);
        return;
    }
    if (editing && dir.y == 0 && !tab) return; // Left and Right belong to the field
    // With no selection among the candidates there is nowhere to move from, so Tab or an arrow
    // picks the first in reading order.
    if (current == all.end()) {
        events.SetSelectedGameObject(&all.front().selectable->gameObject());
        return;
    }
    if (tab) {
        const auto next = std::next(current) == all.end() ? all.begin() : std::next(current);
        events.SetSelectedGameObject(&next->selectable->gameObject());
        return;
    }
    // The nearest control that way, with sideways distance counting double.
    const Candidate* best = nullptr;
    float bestScore = 0;
    for (const Candidate& c : all) {
        const Vector2 d{c.centre.x - current->centre.x, c.centre.y - current->centre.y};
        const float along = d.x * dir.x + d.y * dir.y;
        // Drops the current control itself, at distance 0, and those level with it or behind.
        if (along <= 1) continue;
        // Going right, a control at offset (100, 20) scores 100 + 2 * 20 = 140 and beats a closer
        // one at (60, 50), which scores 160.
        const float across = std::abs(d.x * dir.y - d.y * dir.x);
        const float score = along + 2 * across;
        if (!best || score < bestScore) {
            best = &c;
            bestScore = score;
        }
    }
    if (best) events.SetSelectedGameObject(&best->selectable->gameObject());
}

} // namespace lb
