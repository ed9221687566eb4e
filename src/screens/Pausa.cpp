#include "screens/Pausa.hpp"

#include "level/LevelManager.hpp"
#include "menus/MenuOpciones.hpp"
#include "platform/Engine.hpp"
#include "platform/Input.hpp"
#include "platform/Scene.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/render/Cursor.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Canvas.hpp"

namespace lb {

namespace {
Canvas* CanvasNamed(Scene& scene, const char* name) {
    GameObject* g = scene.Find(name);
    return g ? g->GetComponent<Canvas>() : nullptr;
}
} // namespace

Pausa* Pausa::Find() {
    SceneManager& sm = Engine::Current().scenes();
    return sm.hasActiveScene() ? sm.activeScene().FindComponent<Pausa>() : nullptr;
}

void Pausa::Awake() {
    Scene& scene = gameObject().scene();
    menuPausa = CanvasNamed(scene, "CanvasEnPausa");
    confirmar = CanvasNamed(scene, "CanvasConfirmar");
    for (Canvas* c : {menuPausa.get(), confirmar.get()}) {
        if (!c) continue;
        c->sortingOrder = 11;
        c->planeDistance = 600;
    }
    levelManager = LevelManager::Find();
    // Touch screens have no back key: the HUD's button and the menu's resume button.
    if (GameObject* b = scene.Find("CanvasInfo/BtnPausa")) {
        botonPausa = b;
        if (auto* button = b->GetComponent<Button>()) button->onClick.AddListener([this] { SolicitarCambio(); });
    }
    if (menuPausa)
        if (Transform* t = menuPausa->transform().Find("BtnReanudar"))
            if (auto* button = t->gameObject().GetComponent<Button>())
                button->onClick.AddListener([this] { SolicitarCambio(); });
}

void Pausa::Start() {
    if (menuPausa) menuPausa->gameObject().SetActive(false);
    if (confirmar) confirmar->gameObject().SetActive(false);
}

bool Pausa::Permitido() const {
    if (levelManager && levelManager->nivelFinalizado) return false;
    if (MenuOpciones::AlgunoAbierto()) return false; // the options screen has the back key
    return !(confirmar && confirmar->gameObject().activeInHierarchy());
}

void Pausa::Update() {
    // Over the end-of-level and game-over screens the pause button could do nothing: it
    // goes, and comes back with a life won back.
    if (GameObject* boton = botonPausa.get()) {
        const LevelManager* lm = levelManager.get();
        const bool mostrar = !(lm && lm->nivelFinalizado);
        if (boton->activeSelf() != mostrar) boton->SetActive(mostrar);
    }
    const Input& in = Engine::Current().input();
    const bool cambio = in.GetKeyDown(Key::Escape) || solicitado_;
    solicitado_ = false;
    // A window that loses the focus pauses, and stays paused when it comes back.
    const bool perdido = in.focusLostThisFrame() && !enPausa;
    if ((!cambio && !perdido) || !Permitido()) return;
    if (enPausa) Reanudar();
    else Pausar();
}

void Pausa::Pausar() {
    if (menuPausa) menuPausa->gameObject().SetActive(true);
    enPausa = true;
    AudioListener::SetVolume(0);
    Engine::Current().time().SetTimeScale(0);
    Cursor::SetVisible(true);
}

void Pausa::Reanudar() {
    if (menuPausa) menuPausa->gameObject().SetActive(false);
    enPausa = false;
    AudioListener::SetVolume(1);
    Engine::Current().time().SetTimeScale(1);
    Cursor::SetVisible(false);
}

} // namespace lb
