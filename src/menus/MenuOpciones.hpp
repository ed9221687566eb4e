#pragma once
// The options screen, opened from the main menu and from the pause menu: music and effects
// volumes, full screen, language, when the touch controls show, the two assists, and the
// controls page where the keyboard keys and controller buttons of the player's actions are
// changed (press the new key; conflicts are refused with a message) or reset, and the
// touch-layout page (EditorDisenoTactil), where the on-screen controls are moved and sized.
//
// The component sits on an object inside its host's panel and builds its own widgets when
// it wakes: an opening button at `posicionBoton` (pixels of the 1280x720 view), shown with
// the host, and the screen itself on a canvas of its own above everything, built hidden.
// Every choice is saved and applied at once. Keys: arrows move, Return presses (the
// navigable canvas, so "<" and ">" are reached with Left and Right), Escape goes back.
#include "localisation/TextKey.hpp"
#include "platform/Behaviour.hpp"
#include "platform/KeyBindings.hpp"
#include "platform/Math.hpp"
#include "platform/Object.hpp"

#include <functional>
#include <string>
#include <vector>

namespace lb {

class Button;
class EditorDisenoTactil;
class Text;

class MenuOpciones final : public Behaviour {
public:
    Vector2 posicionBoton{1150, 660};
    Vector2 tamanoBoton{220, 64};

    std::string_view TypeName() const override { return "MenuOpciones"; }
    void Load(Fields& f) override;
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    void Abrir();
    void Cerrar();
    bool abierto() const;
    // True while any options screen is open (the pause leaves the back key to it).
    static bool AlgunoAbierto();

    // The message of the controls page (empty when none), for tests and screenshots.
    std::string mensaje() const;
    // The touch-layout page, opened from the options page.
    EditorDisenoTactil* editorTactil() const { return editor_.get(); }
    void AbrirDisenoTactil();

private:
    struct Fila {
        Ref<Text> valor;
        std::function<void(int)> cambiar; // -1 or +1
        std::function<std::string()> mostrar;
    };
    struct FilaControl {
        PlayerAction accion;
        Ref<Text> tecla, boton, nombre;
    };

    GameObject& Pagina(const char* name, TextKey titulo, const char* spanishTitle);
    Button& Boton(GameObject& parent, const char* name, Vector2 pos, Vector2 size, const std::string& label,
                  Ref<Text>* labelOut = nullptr);
    // A button whose caption follows the language.
    Button& Boton(GameObject& parent, const char* name, Vector2 pos, Vector2 size, TextKey key, const char* spanish);
    void FilaValor(GameObject& page, int fila, TextKey key, const char* spanish, std::function<void(int)> cambiar,
                   std::function<std::string()> mostrar);
    void ConstruirOpciones();
    void ConstruirControles();
    void Refrescar();
    void MostrarPagina(bool controles);
    void EsperarTecla(PlayerAction a, bool mando);
    void Asignar(PlayerAction a, bool mando);
    std::string NombreAccion(PlayerAction a) const;

    Ref<GameObject> pantalla_, paginaOpciones_, paginaControles_;
    Ref<EditorDisenoTactil> editor_;
    Ref<Text> txtMensaje_;
    std::vector<Fila> filas_;
    std::vector<FilaControl> filasControl_;
    bool esperando_ = false, esperandoMando_ = false;
    int esperaDesde_ = 0;
    PlayerAction esperandoAccion_ = PlayerAction::Jump;
    int frame_ = 0;
};

} // namespace lb
