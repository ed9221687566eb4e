/*
 * Runs the panel that continues a saved game: it finds its widgets by name, loads the chosen
 * player, deletes one after a confirmation and starts the chosen level. Awake collects the
 * services and hides the loading overlay; Start connects the buttons and fills the player list,
 * then the player, then the levels, each step needing the one before. The buttons read the player
 * list again when pressed, so the dropdown, not `player`, decides who is meant. SetConfirm swaps
 * the panel and the confirmation.
 */
#include "menus/MenuContinPart.hpp"

#include "level/LevelManager.hpp"
#include "menus/DropDownLevels.hpp"
#include "menus/DropDownPlayers.hpp"
#include "menus/MenuObjects.hpp"
#include "persistence/AccesoFicheros.hpp"
#include "platform/Engine.hpp"
#include "platform/GameObject.hpp"
#include "platform/Log.hpp"
#include "platform/Scene.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Text.hpp"

namespace lb {

namespace {
// Looks for the component on the named child and then further down, inactive objects included. A
// missing child or component gives null, which Start stores and the other methods test for, so the
// panel works without an optional widget.
template <class T> T* Below(Transform& parent, const char* name) {
    Transform* t = parent.Find(name);
    return t ? t->gameObject().GetComponentInChildren<T>(true) : nullptr;
}

// Searches the whole scene, inactive objects included: the confirmation starts hidden.
GameObject* AnyNamed(const char* name) {
    // The active scene is searched before the persistent one and the first match wins. Objects
    // already marked for destruction are passed over, as a reference to one would soon be useless.
    for (Scene* s : {&Engine::Current().scenes().activeScene(), &Engine::Current().scenes().persistentScene()})
        for (const auto& g : s->objects())
            if (g->name == name && !g->DestroyRequested()) return g.get();
    return nullptr;
}
} // namespace

void MenuContinPart::Awake() {
    accesFich = menus::SaveFiles();
    levelManager = LevelManager::Find();
    const menus::LoadingOverlay o = menus::LoadingOverlay::Find();
    objLoading = o.objLoading;
    canvasLoading = o.canvasLoading;
    objPersonajeBriznoLoading = o.objPersonajeBriznoLoading;
    // Needs the three references above, because the overlay is switched through them.
    SetActiveObjLoading(false);
}

void MenuContinPart::Start() {
    Transform& t = transform();
    // The confirmation is not looked up below this object but in the whole scene; without it the
    // two confirmation buttons stay null and get no listener.
    if (GameObject* c = AnyNamed("CanvasConfirm")) {
        canvasConfirm = c->GetComponentInChildren<Canvas>(true);
        Transform& ct = c->transform();
        _BtnAceptar = Below<Button>(ct, "BtnAceptar");
        _BtnCancelar = Below<Button>(ct, "TxtCancelar");
        txtNombreBorrar = Below<Text>(ct, "TxtNombreBorrar");
    }
    canvasContin = gameObject().GetComponentInChildren<Canvas>(true);
    _btnTxtBorrarPart = Below<Button>(t, "TxtBorrarPart");
    _BtnContPart = Below<Button>(t, "BtnContPart");
    if (_btnTxtBorrarPart) _btnTxtBorrarPart->onClick.AddListener([this] { Btn_borrarPartida(); });
    if (_BtnContPart) _BtnContPart->onClick.AddListener([this] { Btn_jugarContPart(); });
    if (_BtnAceptar) _BtnAceptar->onClick.AddListener([this] { Btn_AceptarBorrado(); });
    if (_BtnCancelar) _BtnCancelar->onClick.AddListener([this] { Btn_CancelarBorrado(); });
    _dropdownPlayers = Below<DropDownPlayers>(t, "DropdownPlayers");
    _dropdownLevels = Below<DropDownLevels>(t, "DropdownLevels");
    txtErrorCargar = Below<Text>(t, "TxtErrorCargar");

    if (_dropdownPlayers) _dropdownPlayers->RecargarDropDownPlayers();
    // Has to follow the refill, as it reads the name the list now shows; the level list below is
    // then built from the player loaded here.
    GetPlayerFromDropDown();
    if (_dropdownLevels) _dropdownLevels->RecargarDropdownLevels(player);
}

// Loads the profile whose name the list shows. With no name it turns on the error line and leaves
// `player` as it was, so callers must check the name or reset `player` themselves, as
// Btn_jugarContPart and Btn_AceptarBorrado do.
void MenuContinPart::GetPlayerFromDropDown() {
    const std::string name = _dropdownPlayers ? _dropdownPlayers->ValueDropDown() : std::string();
    if (name.empty()) {
        if (txtErrorCargar) txtErrorCargar->SetEnabled(true);
        return;
    }
    if (txtErrorCargar) txtErrorCargar->SetEnabled(false);
    if (!accesFich) accesFich = menus::SaveFiles();
    player = accesFich->CargarPartida(name);
}

void MenuContinPart::Btn_borrarPartida() {
    const std::string name = _dropdownPlayers ? _dropdownPlayers->ValueDropDown() : std::string();
    // With no player shown there is nothing to delete, and the confirmation does not open.
    if (name.empty()) return;
    SetConfirm(true);
    if (txtNombreBorrar) txtNombreBorrar->text = name;
}

void MenuContinPart::Btn_AceptarBorrado() {
    const std::string name = _dropdownPlayers ? _dropdownPlayers->ValueDropDown() : std::string();
    if (!name.empty() && accesFich) {
        const ProfileFileResult r = accesFich->BorrarPartida(name);
        // A failed deletion is only logged; the list is reloaded and the confirmation closed all
        // the same.
        if (!r) Log::Line("Delete player: " + r.error);
    }
    if (_dropdownPlayers) _dropdownPlayers->RecargarDropDownPlayers();
    // Tested after the reload, so it is true only when no player is left to show.
    if (!_dropdownPlayers || _dropdownPlayers->ValueDropDown().empty()) {
        if (_dropdownLevels) _dropdownLevels->VaciarDropDown();
        // Nothing is left to play: the no-saved-game line says so, and play finds no player.
        if (txtErrorCargar) txtErrorCargar->SetEnabled(true);
        player.reset();
    }
    SetConfirm(false);
}

void MenuContinPart::Btn_CancelarBorrado() { SetConfirm(false); }

void MenuContinPart::Btn_jugarContPart() {
    // Loads the profile again at the press, since the choice may have changed since Start.
    GetPlayerFromDropDown();
    const bool chosen = _dropdownLevels && !_dropdownLevels->ValueDropDown().empty();
    // The name is tested as well as `player`, because an empty list leaves the earlier profile in
    // place.
    if (player && chosen && !(_dropdownPlayers && _dropdownPlayers->ValueDropDown().empty())) {
        gameObject().SetActive(false);
        SetActiveObjLoading(true);
        // List rows count from 0 and levels from 1: the third row, index 2, loads level 3. Without
        // a level manager the same number is used as the scene's index.
        const int nivel = _dropdownLevels->IndexDropDown() + 1;
        if (levelManager) {
            levelManager->CargarNivel(nivel);
        } else {
            Engine::Current().scenes().LoadScene(nivel);
        }
        return;
    }
    SetActiveObjLoading(false);
}

// The confirmation's object is made active even when closing, as it starts hidden; whether it
// shows depends on its Canvas being enabled. The panel's own canvas is switched as an object, the
// opposite way.
void MenuContinPart::SetConfirm(bool open) {
    if (canvasConfirm) {
        canvasConfirm->gameObject().SetActive(true);
        canvasConfirm->SetEnabled(open);
    }
    if (canvasContin) canvasContin->gameObject().SetActive(!open);
}

void MenuContinPart::SetActiveObjLoading(bool value) {
    menus::LoadingOverlay{objLoading.get(), canvasLoading.get(), objPersonajeBriznoLoading.get()}.SetActive(value);
}

} // namespace lb
