#pragma once
// An on-screen letter pad for the new-game name on touch screens whose platform brings up
// no keyboard of its own: the letters and digits a name may hold (with ñ and the accented
// vowels), shift, backspace and accept. It opens by itself the first time the name field
// is focused after a touch, and the form's keyboard button opens or closes it at any time.
#include "platform/Behaviour.hpp"
#include "platform/Object.hpp"

#include <string>
#include <vector>

namespace lb {

class InputField;
class Text;

class TecladoPantalla final : public Behaviour {
public:
    Ref<GameObject> campo; // the name field, set in the scene

    TecladoPantalla();
    std::string_view TypeName() const override { return "TecladoPantalla"; }
    void Load(Fields& f) override;
    void Awake() override;
    void OnEnable() override;
    void Update() override;

    bool abierto() const;
    void Abrir(bool abrir);
    void AlternarTeclado() { Abrir(!abierto()); }
    // A key of the pad, by its upper-case label or symbol.
    void Pulsar(const std::string& tecla);
    bool mayusculas() const { return mayusculas_; }

private:
    void Etiquetar();
    InputField* Campo() const;
    Ref<GameObject> panel_;
    std::vector<std::pair<Ref<Text>, std::string>> letras_; // label and its upper-case letter
    bool mayusculas_ = true;
    bool touchSeen_ = false;
    bool autoOpened_ = false;
};

} // namespace lb
