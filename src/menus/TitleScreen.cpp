/*
 * Waits for a released pointer or the Return key, then asks the level manager found in Start to
 * load scene nivel, once.
 */
#include "menus/TitleScreen.hpp"

#include "level/LevelManager.hpp"
#include "platform/Engine.hpp"
#include "platform/Fields.hpp"
#include "platform/Input.hpp"

#include <algorithm>

namespace lb {

void TitleScreen::Load(Fields& f) {
    f.Read("nivel", nivel);
    if (nivel < 1) f.Fail("nivel", "the title starts a level, scene 1 or later");
}

void TitleScreen::Start() {
    levelManager_ = LevelManager::Find();
}

void TitleScreen::Update() {
    const Input& in = Engine::Current().input();
    // A tap ends when the finger lifts: the level starts after the whole tap.
    const auto& pointers = in.pointersThisFrame();
    const bool tapped = std::any_of(pointers.begin(), pointers.end(),
                                    [](const PointerInput& p) { return p.phase == PointerPhase::Release; });
    if (tapped || in.GetKeyDown(Key::Return)) Empezar();
}

void TitleScreen::Empezar() {
    // Without a level manager empezado_ stays false and the input has no effect.
    if (empezado_ || !levelManager_) return;
    // Set before the load, so a further Update cannot start it again.
    empezado_ = true;
    levelManager_->CargarNivel(nivel);
}

} // namespace lb
