/*
 * Finds by name the objects the menus share, at the moment of each call, and keeps no result
 * between calls. The two other lookups go through FindObject, so both also reach kept objects. The
 * overlay comes back as plain pointers, null for a part that was not found, and its SetActive
 * skips those.
 */
#include "menus/MenuObjects.hpp"

#include "persistence/AccesoFicheros.hpp"
#include "platform/Engine.hpp"
#include "platform/GameObject.hpp"
#include "platform/Scene.hpp"
#include "platform/ui/Canvas.hpp"

namespace lb::menus {

GameObject* FindObject(std::string_view name) {
    SceneManager& sm = Engine::Current().scenes();
    GameObject* g = sm.hasActiveScene() ? sm.activeScene().Find(name) : nullptr;
    return g ? g : sm.persistentScene().Find(name);
}

AccesoFicheros* SaveFiles() {
    if (GameObject* g = FindObject("AccesoFicheros"))
        if (auto* a = g->GetComponent<AccesoFicheros>()) return a;
    GameObject* g = Engine::Current().scenes().activeScene().CreateObject("AccesoFicheros");
    return g->AddComponent<AccesoFicheros>(); // kept across loads from its Awake
}

LoadingOverlay LoadingOverlay::Find() {
    LoadingOverlay o;
    o.objLoading = FindObject("ObjLoading");
    if (!o.objLoading) return o;
    Transform& t = o.objLoading->transform();
    if (Transform* c = t.Find("CanvasLoading")) o.canvasLoading = c->gameObject().GetComponentInChildren<Canvas>(true);
    // The character needs at least two children here; with fewer, its pointer stays null.
    if (t.childCount() > 1) o.objPersonajeBriznoLoading = &t.GetChild(1)->gameObject();
    return o;
}

void LoadingOverlay::SetActive(bool value) const {
    if (canvasLoading) canvasLoading->SetEnabled(value);
    if (objPersonajeBriznoLoading) objPersonajeBriznoLoading->SetActive(value);
}

} // namespace lb::menus
