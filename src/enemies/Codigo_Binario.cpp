/*
 * Steps a child's sprite through the sheet loaded in Start: Update counts its calls and swaps the
 * picture only at the listed counts.
 */
#include "enemies/Codigo_Binario.hpp"

#include "platform/GameObject.hpp"
#include "platform/render/Resources.hpp"
#include "platform/render/SpriteRenderer.hpp"

namespace lb {

void Codigo_Binario::Start() {
    for (Transform* child : transform().children()) {
        if (child->gameObject().name != "Cuerpo_2") continue;
        spRenderer = child->gameObject().GetComponentInChildren<SpriteRenderer>(true);
        break;
    }
    spLaserHoja = Resources::LoadAllSprites(kHoja);
    length = static_cast<int>(spLaserHoja.size());
}

void Codigo_Binario::Update() {
    switch (contador) {
    case 0: cambiar(0); break;
    case 7: cambiar(1); break;
    case 10: cambiar(2); break;
    case 15: cambiar(3); break;
    case 20: cambiar(4); break;
    case 28: cambiar(0); break;
    case 30: cambiar(1); break;
    case 32: cambiar(2); break;
    case 35: cambiar(3); break;
    case 40:
        cambiar(4);
        // The increment below makes this 1, so case 0 runs only on the first pass; later passes
        // take 40 updates and hold frame 4 from count 40 through 6.
        contador = 0;
        break;
    default: break;
    }
    ++contador;
}

void Codigo_Binario::cambiar(int num) {
    // A sheet with fewer frames than asked for leaves the current picture up.
    if (spRenderer && num >= 0 && num < length) spRenderer->sprite = spLaserHoja[static_cast<size_t>(num)];
}

void Codigo_Binario::desabilitar() {
    if (spRenderer) spRenderer->sprite = nullptr;
}

} // namespace lb
