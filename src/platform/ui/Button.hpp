#pragma once
// A push button: a click (press and release on it) calls the onClick listeners while the
// button is interactable. onClick.Invoke() fires them directly (tests, keyboard paths).
#include "platform/ui/Selectable.hpp"
#include "platform/ui/UiEvent.hpp"

namespace lb {

class Button final : public Selectable {
public:
    UiEvent<> onClick;

    std::string_view TypeName() const override { return "Button"; }
    void OnPointerClick(const PointerEvent& e) override;
};

} // namespace lb
