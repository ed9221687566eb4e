/*
 * Turns wiring strings from content into object, method and argument once at load, then on a click
 * looks each object up by name and sends it the message. Names are resolved at click time, so a
 * target may be created after the button. Listeners added in code run after the messages.
 */
#include "platform/ui/Button.hpp"

#include "platform/Engine.hpp"
#include "platform/Fields.hpp"
#include "platform/GameObject.hpp"
#include "platform/Log.hpp"
#include "platform/Scene.hpp"

namespace lb {

void Button::Load(Fields& f) {
    Selectable::Load(f);
    std::vector<std::string> wiring;
    f.Read("onClick", wiring);
    for (const std::string& w : wiring) {
        // The first dot and first colon split the text: in "Menu.Open:2" they are at 4 and 9,
        // giving object "Menu", a method of 9 - 4 - 1 = 4 letters, "Open", and argument "2". An
        // empty object or method, or a colon before the dot, is refused. "Menu.Open:" passes, with
        // an empty argument that still counts as given.
        const size_t dot = w.find('.');
        const size_t colon = w.find(':');
        if (dot == std::string::npos || dot == 0 || dot + 1 >= w.size() || (colon != std::string::npos && colon < dot) ||
            colon == dot + 1)
            f.Fail("onClick", "\"" + w + "\" is not \"Object.Method\" or \"Object.Method:argument\"");
        MessageBinding b;
        b.object = w.substr(0, dot);
        b.method = w.substr(dot + 1, colon == std::string::npos ? std::string::npos : colon - dot - 1);
        if (colon != std::string::npos) {
            b.argument = w.substr(colon + 1);
            b.hasArgument = true;
        }
        messages.push_back(std::move(b));
    }
}

void Button::OnPointerClick(const PointerEvent&) {
    if (IsInteractable()) Click();
}

void Button::Click() {
    // Copied: a message may load a scene or rebuild this very button.
    const std::vector<MessageBinding> wiring = messages;
    for (const MessageBinding& b : wiring) {
        // Scenes are asked for again for each message, since the one before may have changed the
        // active scene. The active scene is searched first, so its object hides a kept one of the
        // same name.
        SceneManager& sm = Engine::Current().scenes();
        GameObject* target = sm.hasActiveScene() ? sm.activeScene().Find(b.object) : nullptr;
        if (!target) target = sm.persistentScene().Find(b.object);
        const bool sent = target && (b.hasArgument ? target->SendMessage(b.method, std::any(b.argument))
                                                   : target->SendMessage(b.method));
        // A target that is not found or does not take the message is logged, and the remaining
        // messages still go out.
        if (!sent) Log::Line("Button \"" + gameObject().name + "\": no active object \"" + b.object + "\" with " + b.method);
    }
    onClick.Invoke();
}

} // namespace lb
