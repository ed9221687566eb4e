#pragma once
// A developer's shortcut: a dropdown of every scene of the build but the menu (the
// tutorial included, names as they stand) and a button that loads the chosen one. Lives in
// its own scene, which only the --debug-levels flag opens; no profile is involved.
#include "platform/Behaviour.hpp"
#include "platform/Object.hpp"

#include <string>
#include <vector>

namespace lb {

class Button;
class Dropdown;
class LevelManager;

class MenuDebug final : public Behaviour {
public:
    Ref<GameObject> Btn_ContPart; // the load button, set in the scene
    Ref<Dropdown> Dropdown_debug;
    std::vector<std::string> nivelesList;
    int sceneCount = 0;
    Ref<LevelManager> levelManager;

    std::string_view TypeName() const override { return "MenuDebug"; }
    void Load(Fields& f) override;
    void Start() override;

    void LlenarComboDebug();

private:
    void Btn_CargaNivel();
};

} // namespace lb
