#pragma once
// A push button: a click (press and release on it) calls the onClick listeners while the
// button is interactable. onClick.Invoke() fires them directly (tests, keyboard paths).
//
// Content may wire a button to the scene by name: "onClick": ["Object.Method",
// "Object.Method:argument"] sends the message Method (with the argument as a string, if
// given) to the active object of that name in the scene or among the kept objects.
#include "platform/ui/Selectable.hpp"
#include "platform/ui/UiEvent.hpp"

#include <string>
#include <vector>

namespace lb {

class Button final : public Selectable {
public:
    struct MessageBinding {
        std::string object, method, argument;
        bool hasArgument = false;
    };
    UiEvent<> onClick;
    std::vector<MessageBinding> messages; // from content; sent before the code listeners

    std::string_view TypeName() const override { return "Button"; }
    void Load(Fields& f) override;
    void OnPointerClick(const PointerEvent& e) override;
    // What a click does: the content messages, then the listeners.
    void Click();
};

} // namespace lb
