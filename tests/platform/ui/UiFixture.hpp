#pragma once
// A small UI world built in code: an engine with an empty scene and the UI systems, helpers
// to lay out boxes in screen pixels, pointer input, and a recorder of the pointer events a
// component receives.
#include "platform/Engine.hpp"
#include "platform/GameObject.hpp"
#include "platform/Input.hpp"
#include "platform/Scene.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/EventSystem.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/PointerEvent.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/UiSystem.hpp"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace lb::test {

// Writes "<id>.<event>" for every pointer event it gets into a shared log.
struct EventRecorder : Behaviour {
    EventRecorder(std::vector<std::string>* log, std::string id) : log_(log), id_(std::move(id)) {}
    void OnPointerDown(const PointerEvent& e) override { Say("down", e); }
    void OnPointerUp(const PointerEvent& e) override { Say("up", e); }
    void OnPointerClick(const PointerEvent& e) override { Say("click", e); }
    void OnPointerEnter(const PointerEvent& e) override { Say("enter", e); }
    void OnPointerExit(const PointerEvent& e) override { Say("exit", e); }
    void OnBeginDrag(const PointerEvent& e) override { Say("begindrag", e); }
    void OnDrag(const PointerEvent& e) override { Say("drag", e); }
    void OnEndDrag(const PointerEvent& e) override { Say("enddrag", e); }
    void OnSelect() override { log_->push_back(id_ + ".select"); }
    void OnDeselect() override { log_->push_back(id_ + ".deselect"); }

    PointerEvent last;

private:
    void Say(const char* what, const PointerEvent& e) {
        last = e;
        log_->push_back(id_ + "." + what);
    }
    std::vector<std::string>* log_;
    std::string id_;
};

class UiFixture : public ::testing::Test {
protected:
    UiFixture() {
        scene = &engine.scenes().NewEmptyScene("UiTest");
        InstallUi(engine);
    }

    GameObject* MakeCanvas(const std::string& name, int sortingOrder = 0) {
        GameObject* g = scene->CreateObject(name);
        g->AddComponent<Canvas>()->sortingOrder = sortingOrder;
        return g;
    }

    // A box at (x, y) with size (w, h) in its parent's pixels, top-left pivot.
    GameObject* MakeBox(const std::string& name, GameObject* parent, ScreenRect r, bool withImage = true) {
        GameObject* g = scene->CreateObject(name, parent ? &parent->transform() : nullptr);
        EnsureRectTransform(*g).Place({0, 0}, {r.x, r.y}, {r.w, r.h}, {0, 0});
        if (withImage) g->AddComponent<Image>();
        return g;
    }

    EventRecorder* Record(GameObject* g, const std::string& id) { return g->AddComponent<EventRecorder>(&log, id); }

    void Queue(PointerPhase phase, float x, float y, int id = 0) { engine.input().QueuePointer({phase, {x, y}, id}); }
    void Press(float x, float y, int id = 0) { Queue(PointerPhase::Press, x, y, id); }
    void Move(float x, float y, int id = 0) { Queue(PointerPhase::Move, x, y, id); }
    void Release(float x, float y, int id = 0) { Queue(PointerPhase::Release, x, y, id); }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine.Frame(1 / 60.0f);
    }
    void Tap(float x, float y, int id = 0) {
        Press(x, y, id);
        Release(x, y, id);
        Step();
    }
    EventSystem& events() { return *EventSystem::current(); }
    // The log without hover events.
    std::vector<std::string> NoHover() const {
        std::vector<std::string> out;
        for (const auto& l : log)
            if (!l.ends_with(".enter") && !l.ends_with(".exit")) out.push_back(l);
        return out;
    }

    std::vector<std::string> log;
    Engine engine;
    Scene* scene = nullptr;
};

} // namespace lb::test
