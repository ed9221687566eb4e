#pragma once
// The game-over screen on "CanvasGameOver". Its canvas follows its picture: the level
// controller moves the screen into view and switches the picture on at game over. It
// offers one extra life for a rewarded video (once per level load), retry and the main
// menu; neither of those writes the profile.
#include "platform/Behaviour.hpp"
#include "platform/Object.hpp"

namespace lb {

class Button;
class Canvas;
class AudioSource;
class LevelManager;
class GoogleMobileAdsController;

class MenuGameOver final : public Behaviour {
public:
    Ref<Button> btn_MenuPrincip;
    Ref<Button> btn_repetirNiv;
    Ref<LevelManager> levelManager;
    Ref<GoogleMobileAdsController> adsController;
    Ref<AudioSource> audioSource;
    Ref<Canvas> canvas;

    std::string_view TypeName() const override { return "MenuGameOver"; }
    void Awake() override;
    void Start() override;
    void OnBecameVisible() override;
    void OnBecameInvisible() override;

    void Btn_VerVideoAd();
    void Btn_repetirNivel();
    void Btn_MenuPrincipal();
};

} // namespace lb
