#pragma once
// The code ray's screen: a 5-frame animation of scrolling code that loops for as long as
// the object exists, one step per rendered frame, on the child "Cuerpo_2".
#include "platform/Assets.hpp"
#include "platform/Behaviour.hpp"
#include "platform/Object.hpp"

#include <vector>

namespace lb {

class SpriteRenderer;

class Codigo_Binario final : public Behaviour {
public:
    static constexpr const char* kHoja = "Sprites/binario_nuevo";

    Ref<SpriteRenderer> spRenderer;
    std::vector<SpriteRef> spLaserHoja;
    int contador = 0;
    int length = 0; // frames loaded

    std::string_view TypeName() const override { return "Codigo_Binario"; }
    void Start() override;
    void Update() override;

    void cambiar(int num);
    void desabilitar();
};

} // namespace lb
