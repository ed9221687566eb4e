/*
 * Fills a dropdown with level names and keeps the ones beyond the player's level locked. A
 * notification carrying a Jugador rebuilds the options, while one without data empties them. The
 * locked positions are remembered in indexesToDisable, apart from the list's toggles, and are
 * applied to those toggles when a click finds the list open. Option i stands for the scene with
 * build index i + 1, a shift that the label, lock and selection code all rely on.
 */
#include "menus/DropDownLevels.hpp"

#include "platform/Engine.hpp"
#include "platform/GameObject.hpp"
#include "platform/Log.hpp"
#include "platform/NotificationCenter.hpp"
#include "platform/SceneManager.hpp"
#include "platform/render/Resources.hpp"
#include "platform/ui/Dropdown.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Text.hpp"
#include "platform/ui/Toggle.hpp"

#include <algorithm>

namespace lb {

void DropDownLevels::Awake() {
    _dropdownLevels = gameObject().GetComponentInChildren<Dropdown>(true);
    spriteUsb = Resources::LoadAllSprites("Sprites/DropDowns");
    spriteIcons = Resources::LoadAllSprites("Sprites/iconosMenu");
    Engine::Current().notifications().AddObserver(*this, "RecargarDropdownLevelsNotif",
                                                  [this](const Notification& n) { RecargarDropdownLevelsNotif(n); });
    sceneCount = Engine::Current().scenes().sceneCountInBuildSettings();
}

// Gives an empty string when the dropdown or its caption is missing.
std::string DropDownLevels::ValueDropDown() const {
    const Dropdown* d = _dropdownLevels.get();
    return d && d->captionText ? d->captionText->text : std::string();
}

void DropDownLevels::SetValueDropDown(const std::string& caption) {
    if (_dropdownLevels && _dropdownLevels->captionText) _dropdownLevels->captionText->text = caption;
}

int DropDownLevels::IndexDropDown() const { return _dropdownLevels ? _dropdownLevels->value() : 0; }

std::string DropDownLevels::Etiqueta(const std::string& scenePath) {
    const std::string name = SceneManager::NameFromPath(scenePath);
    // "Nivel_3_b" gives sep 5 and next 7, so one character is taken after the first underscore and
    // the label is "Nivel 3". A name without an underscore is returned whole.
    const size_t sep = name.find('_');
    if (sep == std::string::npos) return name;
    const size_t next = name.find('_', sep + 1);
    return name.substr(0, sep) + " " + name.substr(sep + 1, next == std::string::npos ? std::string::npos : next - sep - 1);
}

void DropDownLevels::RecargarDropdownLevelsNotif(const Notification& n) {
    if (!n.data.has_value()) {
        VaciarDropDown();
        return;
    }
    // The pointer form of any_cast gives null instead of throwing, so data of another type is
    // ignored and the list stays as it was.
    if (const auto* j = std::any_cast<Jugador>(&n.data)) RecargarDropdownLevels(*j);
}

// Without a player or a dropdown it leaves the current options alone; emptying them is the job of
// VaciarDropDown.
void DropDownLevels::RecargarDropdownLevels(const std::optional<Jugador>& jugador) {
    if (!jugador || !_dropdownLevels) return;
    _dropdownLevels->ClearOptions();
    const SceneManager& sm = Engine::Current().scenes();
    // With no icons loaded the locked levels simply show no icon; their locking does not depend on
    // it.
    const SpriteRef locked = spriteIcons.empty() ? nullptr : spriteIcons.front();
    std::vector<OptionData> options;
    // Skips build index 0 and the last one. With sceneCount 12 it lists scenes 1 to 10, and a
    // player at level 3 gets the icon on scenes 4 to 10.
    for (int s = 1; s <= sceneCount - 2; ++s)
        options.push_back({Etiqueta(sm.ScenePathByBuildIndex(s)), s > jugador->Level() ? locked : nullptr});
    _dropdownLevels->AddOptions(options);
    // Needs the new options in place, because it takes its count from them.
    DeshabilitarBloqueados(jugador->Level());
    _dropdownLevels->SetValueWithoutNotify(jugador->Level() - 1); // clamped to the last option
    _dropdownLevels->RefreshShownValue();
}

void DropDownLevels::VaciarDropDown() {
    if (!_dropdownLevels) return;
    _dropdownLevels->ClearOptions();
    _dropdownLevels->RefreshShownValue();
}

// The first `levels` options are unlocked and the rest locked: with levels 3 and 10 options, 0 to
// 2 are enabled and 3 to 9 disabled. Both loops stop at the option count, and a negative level
// locks everything.
void DropDownLevels::DeshabilitarBloqueados(int levels) {
    const int count = _dropdownLevels ? static_cast<int>(_dropdownLevels->options.size()) : 0;
    for (int i = 0; i < levels && i < count; ++i) EnableOption(i, true);
    for (int i = std::max(levels, 0); i < count; ++i) EnableOption(i, false);
}

void DropDownLevels::EnableOption(int index, bool enable) {
    const int count = _dropdownLevels ? static_cast<int>(_dropdownLevels->options.size()) : 0;
    if (index < 0 || index >= count) {
        Log::Line("Index out of range -> ignored!");
        return;
    }
    // The search keeps each index in the vector at most once, however often the same option is
    // disabled.
    const auto at = std::find(indexesToDisable.begin(), indexesToDisable.end(), index);
    if (enable && at != indexesToDisable.end()) indexesToDisable.erase(at);
    if (!enable && at == indexesToDisable.end()) indexesToDisable.push_back(index);
    const std::vector<Toggle*> entries = _dropdownLevels->listEntries();
    // Toggles are shifted by one against options, and the size test covers a list that has no
    // toggle for this option. The remembered index is then what ApplyLocks uses later.
    if (static_cast<size_t>(index) + 1 < entries.size()) entries[static_cast<size_t>(index) + 1]->interactable = enable;
}

// Acts on the first option with this text; a label that is not found changes nothing.
void DropDownLevels::EnableOption(const std::string& label, bool enable) {
    if (!_dropdownLevels) return;
    const auto& o = _dropdownLevels->options;
    const auto it = std::find_if(o.begin(), o.end(), [&](const OptionData& d) { return d.text == label; });
    if (it != o.end()) EnableOption(static_cast<int>(it - o.begin()), enable);
}

void DropDownLevels::ApplyLocks() {
    // Entry 0 is the list's template item; entry k shows option k - 1.
    const std::vector<Toggle*> entries = _dropdownLevels ? _dropdownLevels->listEntries() : std::vector<Toggle*>{};
    for (size_t k = 1; k < entries.size(); ++k) {
        const int option = static_cast<int>(k) - 1;
        entries[k]->interactable =
            std::find(indexesToDisable.begin(), indexesToDisable.end(), option) == indexesToDisable.end();
    }
}

void DropDownLevels::OnPointerClick(const PointerEvent&) {
    // A click that leaves the list closed changes neither the looks nor the locks.
    if (!_dropdownLevels || !_dropdownLevels->IsExpanded()) return;
    Looks(3, true);
    ApplyLocks();
}

void DropDownLevels::OnSelect() { Looks(1, false); }
void DropDownLevels::OnDeselect() { Looks(1, false); }

void DropDownLevels::Looks(int sprite, bool lightCaption) {
    // An image without a matching sprite keeps its present one, while the caption colour is still
    // set.
    if (auto* img = gameObject().GetComponent<Image>(); img && static_cast<size_t>(sprite) < spriteUsb.size())
        img->sprite = spriteUsb[static_cast<size_t>(sprite)];
    if (_dropdownLevels && _dropdownLevels->captionText)
        _dropdownLevels->captionText->color = lightCaption ? Color::White() : Color::Black();
}

} // namespace lb
