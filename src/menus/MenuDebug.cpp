/*
 * Fills a dropdown with the names of the build's scenes and loads the one whose name it shows.
 * Start takes the scene count before LlenarComboDebug, which would list nothing with a count of 0.
 * Position in nivelesList and scene index differ by one, and both methods depend on that.
 */
#include "menus/MenuDebug.hpp"

#include "level/LevelManager.hpp"
#include "menus/MenuObjects.hpp"
#include "platform/Engine.hpp"
#include "platform/Fields.hpp"
#include "platform/GameObject.hpp"
#include "platform/SceneManager.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Dropdown.hpp"
#include "platform/ui/Text.hpp"

#include <algorithm>

namespace lb {

void MenuDebug::Load(Fields& f) { f.Read("Btn_ContPart", Btn_ContPart); }

void MenuDebug::Start() {
    SceneManager& sm = Engine::Current().scenes();
    sceneCount = sm.sceneCountInBuildSettings();
    if (GameObject* g = menus::FindObject("Dropdown_debug")) Dropdown_debug = g->GetComponent<Dropdown>();
    if (Button* b = Btn_ContPart ? Btn_ContPart->GetComponent<Button>() : nullptr)
        b->onClick.AddListener([this] { Btn_CargaNivel(); });
    levelManager = LevelManager::Find();
    LlenarComboDebug();
}

void MenuDebug::LlenarComboDebug() {
    if (!Dropdown_debug) return;
    Dropdown_debug->ClearOptions();
    const SceneManager& sm = Engine::Current().scenes();
    // Not cleared first: a second call lists the scenes again.
    for (int s = 1; s < sceneCount; ++s) nivelesList.push_back(SceneManager::NameFromPath(sm.ScenePathByBuildIndex(s)));
    Dropdown_debug->AddOptions(nivelesList);
    Dropdown_debug->RefreshShownValue();
}

void MenuDebug::Btn_CargaNivel() {
    if (!Dropdown_debug || !Dropdown_debug->captionText) return;
    const std::string& caption = Dropdown_debug->captionText->text;
    // Searches by the shown text: a name at position 4 is scene 5, because the list starts at
    // scene 1. If the list was filled twice, the search still stops at the first copy, whose
    // position gives the right scene. An unknown caption loads nothing.
    const auto it = std::find(nivelesList.begin(), nivelesList.end(), caption);
    if (it == nivelesList.end()) return;
    const int nivel = static_cast<int>(it - nivelesList.begin()) + 1;
    if (levelManager) {
        levelManager->CargarNivel(nivel);
    } else {
        Engine::Current().scenes().LoadScene(nivel);
    }
}

} // namespace lb
