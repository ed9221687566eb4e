/*
 * Ties the game-over canvas to the visibility of its picture and leads the player on from there.
 * Awake fetches the canvas, Start the other components and the button listeners; the visibility
 * callbacks then show or hide the canvas, and the buttons lead to the ad controller, the level
 * controller or the main menu scene. Missing buttons and controllers are passed over.
 */
#include "screens/MenuGameOver.hpp"

#include "level/LevelManager.hpp"
#include "platform/Engine.hpp"
#include "platform/Scene.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Canvas.hpp"
#include "services/GoogleMobileAdsController.hpp"

namespace lb {

namespace {
// The button must sit on the object at the end of the path itself; objects below it are not
// searched.
Button* ButtonAt(const Transform& parent, const char* path) {
    Transform* t = parent.Find(path);
    return t ? t->gameObject().GetComponent<Button>() : nullptr;
}
} // namespace

void MenuGameOver::Awake() { canvas = GetComponent<Canvas>(); }

void MenuGameOver::Start() {
    if (GameObject* cam = gameObject().scene().FindWithTag("MainCamera"))
        adsController = cam->GetComponent<GoogleMobileAdsController>();
    levelManager = LevelManager::Find();
    audioSource = GetComponent<AudioSource>();
    const Transform& t = transform();
    if (Button* b = ButtonAt(t, "ObjVerVideoAd/ImgCarrete/BtnVerVideoAd"))
        b->onClick.AddListener([this] { Btn_VerVideoAd(); });
    btn_repetirNiv = ButtonAt(t, "BtnReintentar");
    btn_MenuPrincip = ButtonAt(t, "BtnMenuPrincipal");
    if (btn_repetirNiv) btn_repetirNiv->onClick.AddListener([this] { Btn_repetirNivel(); });
    if (btn_MenuPrincip) btn_MenuPrincip->onClick.AddListener([this] { Btn_MenuPrincipal(); });
}

void MenuGameOver::OnBecameVisible() {
    if (canvas) canvas->SetEnabled(true);
    // Plays each time the picture comes into view, not once per level.
    if (audioSource) audioSource->Play();
}

void MenuGameOver::OnBecameInvisible() {
    if (canvas) canvas->SetEnabled(false);
}

// The offer is hidden before the video is requested, so a second press cannot request another. It
// goes even without an ad controller.
void MenuGameOver::Btn_VerVideoAd() {
    // The offer goes for good in this level load, whether or not the video is watched.
    if (Transform* offer = transform().Find("ObjVerVideoAd")) offer->gameObject().SetActive(false);
    if (adsController) adsController->Display_RewardBasedVideoAd();
}

void MenuGameOver::Btn_repetirNivel() {
    if (levelManager) levelManager->ReiniciarNivel();
}

void MenuGameOver::Btn_MenuPrincipal() {
    Engine::Current().scenes().LoadScene(0);
    if (levelManager) levelManager->ResetearValores();
}

} // namespace lb
