/*
 * Lets the player choose a saved game by name and tells the level list which player that is. The
 * names come from the save files, the shown name is loaded into `jugador`, and Avisar posts that
 * player under the notification name DropDownLevels listens to. An empty `jugador` is posted as
 * empty data, which makes the level list clear itself.
 */
#include "menus/DropDownPlayers.hpp"

#include "menus/MenuObjects.hpp"
#include "menus/MenuPrincipal.hpp"
#include "persistence/AccesoFicheros.hpp"
#include "platform/Engine.hpp"
#include "platform/GameObject.hpp"
#include "platform/render/Resources.hpp"
#include "platform/ui/Dropdown.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Text.hpp"

namespace lb {

void DropDownPlayers::Awake() {
    _dropdownPlayers = gameObject().GetComponentInChildren<Dropdown>(true);
    spriteUsb = Resources::LoadAllSprites("Sprites/DropDowns");
    Avisar(); // no player yet: a level list already listening empties itself
    accesFich = menus::SaveFiles();
    sceneCount = Engine::Current().scenes().sceneCountInBuildSettings();
    if (_dropdownPlayers) _dropdownPlayers->onValueChanged.AddListener([this](int v) { DropdownOnChage(v); });
}

std::string DropDownPlayers::ValueDropDown() const {
    const Dropdown* d = _dropdownPlayers.get();
    // The empty check also protects the indexed read below, which is used when there is no
    // caption.
    if (!d || d->options.empty()) return {};
    return d->captionText ? d->captionText->text : d->options[static_cast<size_t>(d->value())].text;
}

void DropDownPlayers::RecargarDropDownPlayers() {
    // Covers a call that comes before Awake has set the pointer.
    if (!accesFich) accesFich = menus::SaveFiles();
    nomFichList = accesFich->LlenarNomFicheros(minLetrasNom, maxLetrasNom, MenuPrincipal::kNombreRegex);
    if (!_dropdownPlayers) return;
    _dropdownPlayers->ClearOptions();
    _dropdownPlayers->AddOptions(nomFichList);
    // Must come before the name is read, since ValueDropDown prefers the caption to the option's
    // text.
    _dropdownPlayers->RefreshShownValue();
    const std::string shown = ValueDropDown();
    jugador = shown.empty() ? std::nullopt : accesFich->CargarPartida(shown);
}

// Ignores the index it is given and loads by the shown name. With no name or no file access
// `jugador` becomes empty, so the old player is not announced again.
void DropDownPlayers::DropdownOnChage(int) {
    const std::string shown = ValueDropDown();
    jugador = shown.empty() || !accesFich ? std::nullopt : accesFich->CargarPartida(shown);
    Avisar();
}

void DropDownPlayers::OnPointerClick(const PointerEvent&) {
    Looks(2, true);
    Avisar();
}

void DropDownPlayers::OnSelect() {
    Looks(0, false);
    Avisar();
}

void DropDownPlayers::OnDeselect() { Looks(0, false); }

// Clicks use sprite 2 and selection changes sprite 0, from the same sheet where the level list
// uses 3 and 1.
void DropDownPlayers::Looks(int sprite, bool lightCaption) {
    if (auto* img = gameObject().GetComponent<Image>(); img && static_cast<size_t>(sprite) < spriteUsb.size())
        img->sprite = spriteUsb[static_cast<size_t>(sprite)];
    if (_dropdownPlayers && _dropdownPlayers->captionText)
        _dropdownPlayers->captionText->color = lightCaption ? Color::White() : Color(0, 0, 0, 1);
}

// The std::any must hold a Jugador itself, not the optional around it, because the level list
// casts to exactly that type. The player is copied, so later changes to `jugador` do not alter a
// notification already built.
void DropDownPlayers::Avisar() {
    Engine::Current().notifications().Post(this, "RecargarDropdownLevelsNotif",
                                           jugador ? std::any(*jugador) : std::any());
}

} // namespace lb
