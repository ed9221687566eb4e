/*
 * Adds the UI component types to the shared component registry under their names, once per
 * registry however often it is called.
 */
#include "platform/ui/RegisterUiComponents.hpp"

#include "platform/ComponentRegistry.hpp"
#include "platform/ui/Bar.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Dropdown.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/InputField.hpp"
#include "platform/ui/Joystick.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/Text.hpp"
#include "platform/ui/Toggle.hpp"

namespace lb {

void RegisterUiComponents() {
    auto& r = ComponentRegistry::Instance();
    // One name stands for the whole batch: if Canvas is already registered, none of the types
    // below are added, so they must be registered together.
    if (r.Has("Canvas")) return; // already done
    r.Add<RectTransform>("RectTransform");
    r.Add<Canvas>("Canvas");
    r.Add<CanvasScaler>("CanvasScaler");
    r.Add<Text>("Text");
    r.Add<Image>("Image");
    r.Add<Bar>("Bar");
    r.Add<Button>("Button");
    r.Add<Toggle>("Toggle");
    r.Add<InputField>("InputField");
    r.Add<Dropdown>("Dropdown");
    r.Add<Joystick>("Joystick");
}

} // namespace lb
