#pragma once
// Lookups the front-end menus share: scene objects by name (the active scene first, then
// the objects kept across loads), the save-file component, and the loading overlay
// ("ObjLoading" with its child "CanvasLoading" and the animated character at index 1).
#include <string_view>

namespace lb {

class GameObject;
class Canvas;
class AccesoFicheros;

namespace menus {

GameObject* FindObject(std::string_view name);
// The kept "AccesoFicheros"; made here when the run has none yet, so the menus always
// reach the profile files.
AccesoFicheros* SaveFiles();

struct LoadingOverlay {
    GameObject* objLoading = nullptr;
    Canvas* canvasLoading = nullptr;
    GameObject* objPersonajeBriznoLoading = nullptr;

    static LoadingOverlay Find();
    void SetActive(bool value) const;
};

} // namespace menus
} // namespace lb
