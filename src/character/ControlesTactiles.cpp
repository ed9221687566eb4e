#include "character/ControlesTactiles.hpp"

#include "menus/Opciones.hpp"
#include "platform/App.hpp"
#include "platform/Engine.hpp"
#include "platform/GameObject.hpp"
#include "platform/Input.hpp"
#include "platform/ui/Canvas.hpp"

namespace lb {

void ControlesTactiles::Start() {
    canvas_ = GetComponent<Canvas>();
    visibles_ = Engine::Current().app().touchScreen();
    Update();
}

void ControlesTactiles::Update() {
    switch (Opciones::ControlesTactiles()) {
    case ModoTactil::Siempre: visibles_ = true; break;
    case ModoTactil::Nunca: visibles_ = false; break;
    case ModoTactil::Auto:
        switch (Engine::Current().input().lastDevice()) {
        case InputDevice::Pointer: visibles_ = true; break;
        case InputDevice::Keyboard:
        case InputDevice::Controller: visibles_ = false; break;
        case InputDevice::None: break;
        }
        break;
    }
    if (canvas_) canvas_->drawn = visibles_;
}

} // namespace lb
