/*
 * Runs the main menu, from the typed name to the loading of the first scene. The constructor
 * registers the operations by name for the buttons, Awake collects the panels and the loading
 * overlay, and Start finds the save files and the level manager. A new game takes two steps:
 * ValidarNomJugador checks the name and writes the profile, then Btn_jugarNueva reads it back and
 * loads a scene. Jugador::sta_namePlayer carries the name from one to the other, and a failure in
 * either step returns to the form through MostrarError.
 */
#include "menus/MenuPrincipal.hpp"

#include "level/LevelManager.hpp"
#include "localisation/ControladorDiccionarios.hpp"
#include "menus/MenuObjects.hpp"
#include "menus/Opciones.hpp"
#include "persistence/AccesoFicheros.hpp"
#include "platform/App.hpp"
#include "platform/Engine.hpp"
#include "platform/GameObject.hpp"
#include "platform/Input.hpp"
#include "platform/Log.hpp"
#include "platform/NotificationCenter.hpp"
#include "platform/Scene.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/InputField.hpp"
#include "platform/ui/Text.hpp"

#include <algorithm>

namespace lb {

namespace {
Text* ActiveText(const char* name) {
    GameObject* g = menus::FindObject(name);
    return g ? g->GetComponent<Text>() : nullptr;
}

// Changes only the letters a to z, so "si" becomes "SI" while the bytes of an accented letter stay
// as they are.
std::string Upper(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return s;
}
} // namespace

MenuPrincipal::MenuPrincipal() {
    RegisterMethod("Btn_nuevaPart", [this] { Btn_nuevaPart(); });
    RegisterMethod("ValidarNomJugador", [this] { ValidarNomJugador(); });
    RegisterMethod("Btn_jugarNueva", [this](const std::any& a) {
        // The cast succeeds only for a std::string. Any other argument, or none, counts as an
        // empty answer, which is not "SI" and so starts at the profile's level.
        const auto* s = std::any_cast<std::string>(&a);
        Btn_jugarNueva(s ? *s : std::string());
    });
    RegisterMethod("VerLogros", [this] { VerLogros(); });
    RegisterMethod("VerMarcadores", [this] { VerMarcadores(); });
    RegisterMethod("SalirDelJuego", [this] { SalirDelJuego(); });
    RegisterMethod("MostrarPanel", [this](const std::any& a) {
        if (const auto* s = std::any_cast<std::string>(&a)) MostrarPanel(*s);
    });
}

void MenuPrincipal::Awake() {
    for (Transform* c : transform().children()) {
        const std::string& n = c->gameObject().name;
        // rfind with position 0 tests the start of the name. Only direct children present now are
        // taken, so a panel added later is not switched by MostrarPanel.
        if (n.rfind("Canvas", 0) == 0 || n.rfind("Panel", 0) == 0) paneles_.push_back(&c->gameObject());
    }
    if (Transform* t = transform().Find("CanvasTutorial")) {
        canTutorial = &t->gameObject();
        canTutorial->SetActive(false);
    }
    if (Transform* t = transform().Find("CanvasNuevaPartida")) canNuevaPart = &t->gameObject();
    const menus::LoadingOverlay o = menus::LoadingOverlay::Find();
    objLoading = o.objLoading;
    canvasLoading = o.canvasLoading;
    objPersonajeBriznoLoading = o.objPersonajeBriznoLoading;
    SetActiveObjLoading(false);
    // The notice under the buttons is this menu's own text: it follows a language chosen
    // in the options opened over it.
    NotificationCenter::Default().AddObserver(*this, Opciones::kNotifIdioma, [this](const Notification&) {
        // The notice is rewritten only while it shows something; otherwise a change of language
        // would make it appear unasked.
        if (txtErrorLoggin && !txtErrorLoggin->text.empty()) AvisarSinSesion(false);
    });
}

void MenuPrincipal::Start() {
    accesFich = menus::SaveFiles();
    levelManager = LevelManager::Find();
    if (canNuevaPart) {
        InpNombre = canNuevaPart->GetComponentInChildren<InputField>(true);
        // Return in the field accepts the name, like the accept button.
        if (InpNombre)
            InpNombre->onEndEdit.AddListener([this](const std::string&) {
                // An edit can end without Return, and then the name is not submitted.
                if (Engine::Current().input().GetKeyDown(Key::Return)) ValidarNomJugador();
            });
    }
}

void MenuPrincipal::MostrarPanel(const std::string& name) {
    // The name is looked for before anything is switched, so an unknown one leaves the panels as
    // they were and not all hidden.
    bool found = false;
    for (const Ref<GameObject>& p : paneles_)
        if (p && p->name == name) found = true;
    if (!found) {
        Log::Line("MenuPrincipal: no panel \"" + name + "\"");
        return;
    }
    for (const Ref<GameObject>& p : paneles_)
        if (p) p->SetActive(p->name == name);
}

void MenuPrincipal::Btn_nuevaPart() {
    // The new-game button opens the form with an empty name, ready for typing.
    MostrarPanel("CanvasNuevaPartida");
    if (Text* t = ActiveText("TxtErrorValidar")) t->text.clear();
    if (InpNombre) {
        InpNombre->SetText("");
        InpNombre->Select();
        InpNombre->ActivateInputField();
    }
}

// Compares against nomFichList, so the caller must refill that list first. The first rule that
// fails gives the message; the duplicate test is exact, and "Ana" and "ana" are different names.
std::string MenuPrincipal::MensajeValidacion(const std::string& nombre) const {
    using CD = ControladorDiccionarios;
    if (nombre.empty()) return CD::ObtenerTexto(TextKey::TxtMenuPrincVacio, "¡Rellene el campo nombre!");
    if (std::find(nomFichList.begin(), nomFichList.end(), nombre) != nomFichList.end()) {
        std::string m =
            CD::ObtenerTexto(TextKey::TxtMenuPrincDupli, "¡Ya existe el nombre: * , introduce uno diferente!");
        // The search goes on after the inserted name, so a star inside the name is not replaced in
        // its turn.
        for (size_t at = m.find('*'); at != std::string::npos; at = m.find('*', at + nombre.size()))
            m.replace(at, 1, nombre);
        return m;
    }
    // Length is counted in characters, not bytes: "Íñigo" takes 7 bytes in UTF-8 but has 5
    // letters. The pattern below also limits the length, but testing it here gives that case its
    // own message.
    const int len = utf8::Length(nombre);
    if (len < minLetrasNom || len > maxLetrasNom)
        return CD::ObtenerTexto(TextKey::TxtMenuPrincLongi,
                                "¡La longitud del nombre debe de estar entre 3 y 10 caracteres!");
    if (!reg.IsMatch(nombre))
        return CD::ObtenerTexto(TextKey::TxtMenuPrincNoLetra,
                                "¡El nombre del jugador solo permite letras y números, sin espacios!");
    return {};
}

void MenuPrincipal::ValidarNomJugador() {
    GameObject* campo = menus::FindObject("TxtNombre");
    txtErrorValidar = ActiveText("TxtErrorValidar");
    if (GameObject* g = menus::FindObject("CanvasNuevaPartida")) canNuevaPart = g;
    // The field on "TxtNombre" comes first; the one found in Start serves only when there is no
    // such object.
    InputField* input = campo ? campo->GetComponent<InputField>() : InpNombre.get();
    if (!input) return;
    const std::string nombre = input->text();
    Jugador::sta_namePlayer = nombre; // follows the typed name, even a rejected one
    if (!accesFich) accesFich = menus::SaveFiles();
    // Read again on each attempt, so that profiles created since the last one count as duplicates.
    nomFichList = accesFich->LlenarNomFicheros(minLetrasNom, maxLetrasNom, kNombreRegex);
    if (txtErrorValidar) txtErrorValidar->text.clear();

    const std::string mensaje = MensajeValidacion(nombre);
    if (!mensaje.empty()) {
        if (txtErrorValidar) txtErrorValidar->text = mensaje;
        input->ActivateInputField(); // the player corrects the name straight away
        return;
    }
    // The profile is on file before the tutorial question appears, because Btn_jugarNueva loads it
    // by name when the question is answered.
    const ProfileFileResult r = accesFich->GuardarPartida(nombre, 1, 0, 0, 0, {});
    if (!r) {
        Log::Line("New game: " + r.error);
        MostrarError(r.error);
        return;
    }
    if (canTutorial) canTutorial->SetActive(true);
    if (canNuevaPart) canNuevaPart->SetActive(false);
}

// Puts the form back in place of the tutorial question, whichever of the two was showing, and adds
// the detail on a second line.
void MenuPrincipal::MostrarError(const std::string& detalle) {
    if (canTutorial) canTutorial->SetActive(false);
    if (canNuevaPart) canNuevaPart->SetActive(true);
    if (!txtErrorValidar) txtErrorValidar = ActiveText("TxtErrorValidar");
    if (txtErrorValidar)
        txtErrorValidar->text =
            ControladorDiccionarios::ObtenerTexto(TextKey::TxtMenuPrincErrFich, "¡Error guardando fichero!") + ", \n" +
            detalle;
}

void MenuPrincipal::Btn_jugarNueva(const std::string& respTutorial) {
    if (!accesFich) accesFich = menus::SaveFiles();
    const std::string nombre = Jugador::sta_namePlayer.value_or(std::string());
    // Without a name no file is read, and the case is handled as a profile that could not be
    // loaded.
    jugador = nombre.empty() ? std::nullopt : accesFich->CargarPartida(nombre);
    if (!jugador) {
        // The profile just written cannot be read back: starting would play without saving.
        // Back to the form with the file error, so the player can try again.
        Log::Line("New game: the profile \"" + nombre + "\" cannot be read back");
        MostrarError(ControladorDiccionarios::DeviceLanguage() == SystemLanguage::English
                         ? "the new profile cannot be read back"
                         : "no se puede leer el perfil nuevo");
        return;
    }
    SetActiveObjLoading(true);
    const int sceneCount = Engine::Current().scenes().sceneCountInBuildSettings();
    // "SI" in any case picks the last scene of the build, index 7 when there are 8; other answers
    // go to the level stored in the profile.
    const int nivel = Upper(respTutorial) == "SI" ? sceneCount - 1 : jugador->Level();
    if (levelManager) {
        levelManager->CargarNivel(nivel);
    } else {
        Engine::Current().scenes().LoadScene(nivel);
    }
}

// Without a level manager nothing can open, so that also counts as not signed in and shows the
// notice.
bool MenuPrincipal::VerLogros() { return AvisarSinSesion(levelManager && levelManager->ShowAchivements()); }

bool MenuPrincipal::VerMarcadores() { return AvisarSinSesion(levelManager && levelManager->ShowLeaderBoardUI()); }

// Returns its argument unchanged, so the two callers can report the result and set the notice in
// one expression. A view that did open clears an earlier notice.
bool MenuPrincipal::AvisarSinSesion(bool abierto) {
    // A view that did not open means the player is not signed in: say so under the buttons.
    txtErrorLoggin = ActiveText("TxtErrorLoggin");
    if (txtErrorLoggin)
        txtErrorLoggin->text =
            abierto ? std::string()
                    : ControladorDiccionarios::ObtenerTexto(TextKey::TxtMenuPrincNoPlayServ,
                                                            "No ha iniciado sesión en Google Play Services.");
    return abierto;
}

void MenuPrincipal::SalirDelJuego() {
    if (levelManager) levelManager->LogOutServices();
    Engine::Current().app().Quit();
}

void MenuPrincipal::SetActiveObjLoading(bool value) {
    // Rebuilds the overlay from the references kept in Awake, which avoids searching by name
    // again.
    menus::LoadingOverlay{objLoading.get(), canvasLoading.get(), objPersonajeBriznoLoading.get()}.SetActive(value);
}

} // namespace lb
