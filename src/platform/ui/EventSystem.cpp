#include "platform/ui/EventSystem.hpp"
#include "platform/ui/UiNavigation.hpp"

#include "platform/Engine.hpp"
#include "platform/GameObject.hpp"
#include "platform/Input.hpp"
#include "platform/Scene.hpp"
#include "platform/ScratchList.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Graphic.hpp"
#include "platform/ui/PointerEvent.hpp"
#include "platform/ui/Selectable.hpp"

#include <algorithm>

namespace lb {

struct EventSystem::Pointer {
    int id = 0;
    bool known = false; // has a last position
    bool pressed = false;
    bool dragging = false;
    Vector2 position, pressPosition;
    // The object under the pointer and every parent that was sent an enter, deepest first.
    std::vector<Ref<GameObject>> entered;
    Ref<GameObject> pressHit;    // what the press landed on
    Ref<GameObject> pressTarget; // what took the down
    Ref<GameObject> dragTarget;  // what took the begin drag
};

namespace {
using Handler = void (Behaviour::*)(const PointerEvent&);

// The object's live behaviours, taken first: handlers may add components. Lists here are
// borrowed scratch lists: pointer events cost no allocation in steady play.
void LiveBehaviours(const GameObject& g, std::vector<Behaviour*>& out) {
    out.clear();
    if (!g.activeInHierarchy()) return;
    for (const auto& c : g.components())
        if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && b->isActiveAndEnabled()) out.push_back(b);
}

// Calls the handler on every live behaviour of the object; true when one of them handles
// it (overrides the default).
bool SendTo(GameObject& g, Handler h, const PointerEvent& e) {
    bool handled = false;
    ScratchList<Behaviour*> live;
    LiveBehaviours(g, *live);
    for (Behaviour* b : *live) {
        if (!b->isActiveAndEnabled()) continue;
        Behaviour::PointerEventUnhandled() = false;
        (b->*h)(e);
        if (!Behaviour::PointerEventUnhandled()) handled = true;
    }
    Behaviour::PointerEventUnhandled() = false;
    return handled;
}

// From the object up through its parents, to the first that handles the event.
GameObject* Bubble(GameObject* start, Handler h, const PointerEvent& e) {
    for (Transform* t = start ? &start->transform() : nullptr; t; t = t->parent())
        if (SendTo(t->gameObject(), h, e)) return &t->gameObject();
    return nullptr;
}

Selectable* LiveSelectable(const GameObject& g) {
    for (const auto& c : g.components())
        if (auto* s = dynamic_cast<Selectable*>(c.get()); s && s->isActiveAndEnabled()) return s;
    return nullptr;
}

// The object and its parents, deepest first.
void ChainOf(GameObject* hit, std::vector<GameObject*>& chain) {
    chain.clear();
    for (Transform* t = hit ? &hit->transform() : nullptr; t; t = t->parent()) chain.push_back(&t->gameObject());
}
} // namespace

EventSystem::EventSystem() { ++selectionChanges_; }
EventSystem::~EventSystem() { ++selectionChanges_; }

EventSystem* EventSystem::current() {
    return Engine::HasCurrent() ? Engine::Current().FindSystem<EventSystem>() : nullptr;
}

void EventSystem::SetSelectedGameObject(GameObject* object) {
    if (selecting_ || selected_.get() == object) return;
    selecting_ = true; // a handler selecting something else meanwhile is ignored
    GameObject* old = selected_.get();
    selected_ = object;
    ++selectionChanges_;
    ScratchList<Behaviour*> live;
    if (old) {
        LiveBehaviours(*old, *live);
        for (Behaviour* b : *live) b->OnDeselect();
    }
    if (object) {
        LiveBehaviours(*object, *live);
        for (Behaviour* b : *live) b->OnSelect();
    }
    selecting_ = false;
}

Graphic* EventSystem::RaycastGraphic(Vector2 point) const {
    ScratchList<Canvas*> canvases;
    Canvas::SortedCanvases(*canvases);
    ScratchList<Graphic*> graphics;
    for (auto it = canvases->rbegin(); it != canvases->rend(); ++it) {
        graphics->clear();
        (*it)->CollectGraphics(*graphics);
        for (auto g = graphics->rbegin(); g != graphics->rend(); ++g)
            if ((*g)->raycastTarget && (*g)->isActiveAndEnabled() && (*g)->Raycast(point)) return *g;
    }
    return nullptr;
}

GameObject* EventSystem::RaycastTop(Vector2 point) const {
    Graphic* g = RaycastGraphic(point);
    return g ? &g->gameObject() : nullptr;
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
    for (const auto& p : pointers_)
        if (p->id == pointerId) return !p->entered.empty() && p->entered.front();
    return false;
}

EventSystem::Pointer& EventSystem::PointerFor(int id) {
    for (auto& p : pointers_)
        if (p->id == id) return *p;
    if (spare_.empty()) {
        pointers_.push_back(std::make_unique<Pointer>());
        pointers_.back()->entered.reserve(16); // a hover chain's depth, so hovering never grows it
    } else {
        pointers_.push_back(std::move(spare_.back()));
        spare_.pop_back();
    }
    pointers_.back()->id = id;
    return *pointers_.back();
}

void EventSystem::UpdateHover(Pointer& p, GameObject* hit, PointerEvent& e) {
    ScratchList<GameObject*> nowList, beforeList;
    std::vector<GameObject*>& now = *nowList;
    std::vector<GameObject*>& before = *beforeList;
    ChainOf(hit, now);
    for (const auto& r : p.entered)
        if (GameObject* g = r.get()) before.push_back(g);
    if (now == before) return;
    auto contains = [](const std::vector<GameObject*>& v, GameObject* g) {
        return std::find(v.begin(), v.end(), g) != v.end();
    };
    p.entered.clear();
    for (GameObject* g : now) p.entered.emplace_back(g);
    for (GameObject* g : before)
        if (!contains(now, g)) SendTo(*g, &Behaviour::OnPointerExit, e);
    for (GameObject* g : now)
        if (!contains(before, g)) SendTo(*g, &Behaviour::OnPointerEnter, e);
}

void EventSystem::Process(const PointerInput& in) {
    Pointer& p = PointerFor(in.pointerId);
    const Vector2 delta = p.known ? in.position - p.position : Vector2{0, 0};
    p.position = in.position;
    p.known = true;
    GameObject* hit = RaycastTop(in.position);
    const bool finger = in.pointerId != 0;

    PointerEvent e;
    e.position = in.position;
    e.pressPosition = p.pressed ? p.pressPosition : in.position;
    e.delta = delta;
    e.pointerId = in.pointerId;
    e.pointerEnter = hit;
    e.pointerPress = p.pressTarget.get();
    e.pointerDrag = p.dragTarget.get();
    e.dragging = p.dragging;

    switch (in.phase) {
    case PointerPhase::Press: {
        if (p.pressed) { // a press we never saw released: close it first
            PointerInput release{PointerPhase::Release, in.position, in.pointerId};
            Process(release);
            Process(in);
            return;
        }
        UpdateHover(p, hit, e);
        p.pressed = true;
        p.dragging = false;
        p.pressPosition = in.position;
        p.pressHit = hit;
        p.pressTarget = nullptr;
        p.dragTarget = nullptr;
        e.pressPosition = in.position;
        e.pointerPress = e.pointerDrag = nullptr;
        e.dragging = false;
        // The press selects the nearest selectable it lands in, or clears the selection
        // (also when that selectable is not interactable).
        GameObject* select = nullptr;
        ScratchList<GameObject*> chain;
        ChainOf(hit, *chain);
        for (GameObject* g : *chain) {
            if (Selectable* s = LiveSelectable(*g)) {
                if (s->IsInteractable()) select = g;
                break;
            }
        }
        SetSelectedGameObject(select);
        if (hit) p.pressTarget = Bubble(hit, &Behaviour::OnPointerDown, e);
        break;
    }
    case PointerPhase::Move: {
        UpdateHover(p, hit, e);
        if (!p.pressed) break;
        if (!p.dragging && Vector2::Distance(in.position, p.pressPosition) > dragThreshold) {
            p.dragging = true;
            e.dragging = true;
            if (GameObject* start = p.pressHit.get()) p.dragTarget = Bubble(start, &Behaviour::OnBeginDrag, e);
            e.pointerDrag = p.dragTarget.get();
        }
        if (p.dragging)
            if (GameObject* d = p.dragTarget.get()) SendTo(*d, &Behaviour::OnDrag, e);
        break;
    }
    case PointerPhase::Release: {
        if (!finger) UpdateHover(p, hit, e);
        if (p.pressed) {
            if (GameObject* t = p.pressTarget.get()) SendTo(*t, &Behaviour::OnPointerUp, e);
            // Click: from what the press landed on up to what took the down, on the first
            // object that handles it, if the release is over that object (or inside it).
            // A drag taken by another object cancels the click.
            GameObject* dragT = p.dragTarget.get();
            const bool cancelled = p.dragging && dragT && dragT != p.pressTarget.get();
            if (!cancelled && hit) {
                GameObject* stop = p.pressTarget.get();
                ScratchList<GameObject*> chain;
                ChainOf(p.pressHit.get(), *chain);
                for (GameObject* g : *chain) {
                    const bool inside = hit->transform().IsChildOf(&g->transform());
                    if (inside && SendTo(*g, &Behaviour::OnPointerClick, e)) break;
                    // A known click handler that the release left ends the search.
                    if (g == stop || (!inside && LiveSelectable(*g))) break;
                }
            }
            if (p.dragging)
                if (GameObject* d = p.dragTarget.get()) SendTo(*d, &Behaviour::OnEndDrag, e);
        }
        p.pressed = false;
        p.dragging = false;
        p.pressHit = nullptr;
        p.pressTarget = nullptr;
        p.dragTarget = nullptr;
        if (finger) UpdateHover(p, nullptr, e); // a lifted finger leaves what it touched
        break;
    }
    }
}

void EventSystem::BeforeUpdate() {
    if (!Engine::HasCurrent()) return;
    const auto& frame = Engine::Current().input().pointersThisFrame();
    // Most frames no pointer moved: nothing to copy or deliver.
    if (!frame.empty()) {
        // Copied: handlers may queue more input (for the next frame).
        ScratchList<PointerInput> events;
        events->assign(frame.begin(), frame.end());
        for (const PointerInput& in : *events) Process(in);
    }
    UiNavigation::Step(*this);
}

void EventSystem::OnSceneUnloading(Scene&) {
    for (auto& p : pointers_) {
        std::vector<Ref<GameObject>> entered = std::move(p->entered);
        entered.clear();
        *p = Pointer{};
        p->entered = std::move(entered); // keeps its room
        spare_.push_back(std::move(p));
    }
    pointers_.clear();
    selected_ = nullptr;
    ++selectionChanges_;
}

} // namespace lb
