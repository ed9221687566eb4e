/*
 * Builds the advert card object by object in the persistent scene and runs it until it is closed
 * or a rewarded countdown ends. Open lays out the canvas, fills the card's fields and puts a hold
 * on time; Update counts the wait down; Close and the end of a rewarded countdown each report
 * through a callback and then destroy the card's object. finished_ keeps a card from reporting
 * twice, and holding_ pairs the hold with one release in OnDestroy.
 */
#include "services/AdCard.hpp"
#include "localisation/ControladorDiccionarios.hpp"

#include "platform/Engine.hpp"
#include "platform/Scene.hpp"
#include "platform/render/Resources.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/Text.hpp"
#include "services/AdSettings.hpp"

#include <cmath>

namespace lb {
namespace {
GameObject* UiChild(Scene& s, const char* name, Transform& parent, Vector2 anchor, Vector2 pos, Vector2 size) {
    GameObject* g = s.CreateObject(name, &parent);
    EnsureRectTransform(*g).Place(anchor, pos, size);
    return g;
}
Text* AddText(GameObject& g, const std::string& text, int size, Color color) {
    auto* t = g.AddComponent<Text>();
    t->text = text;
    t->fontSize = size;
    t->bold = true;
    t->alignment = TextAnchor::MiddleCenter;
    t->color = color;
    // Text lets the pointer through, so the "X" that covers the close button at its full 100 by 60
    // does not stand between the pointer and the button.
    t->raycastTarget = false;
    return t;
}
} // namespace

AdCard* AdCard::Open(Kind kind, std::function<void()> onFinished, std::function<void()> onClosedEarly) {
    SceneManager& sm = Engine::Current().scenes();
    Scene& s = sm.persistentScene();
    const AdSettings& settings = AdSettings::Get();

    s.BeginBuild();
    GameObject* root = s.CreateObject("HouseAdvert");
    auto* canvas = root->AddComponent<Canvas>();
    canvas->sortingOrder = 1000; // over every game canvas
    EnsureRectTransform(*root).Stretch();

    GameObject* bg = UiChild(s, "Fondo", root->transform(), {0.5f, 0.5f}, {0, 0}, {1280, 720});
    EnsureRectTransform(*bg).Stretch();
    auto* img = bg->AddComponent<Image>();
    img->color = Color(0.09f, 0.11f, 0.2f, 0.96f); // blocks the pointer from the game below

    GameObject* logo = UiChild(s, "Logo", root->transform(), {0.5f, 0.5f}, {0, 120}, {640, 200});
    if (SpriteRef sp = Resources::LoadSprite("Sprites/UI:Logo")) {
        auto* li = logo->AddComponent<Image>();
        li->sprite = sp;
        li->preserveAspect = true;
        li->raycastTarget = false;
    } else {
        AddText(*logo, "LAST BAR", 96, Color(1.0f, 0.82f, 0.2f));
    }
    GameObject* pitch = UiChild(s, "Texto", root->transform(), {0.5f, 0.5f}, {0, -30}, {1000, 80});
    // In the player's language only, as every other screen speaks it.
    const bool english = ControladorDiccionarios::DeviceLanguage() == SystemLanguage::English;
    const char* line = kind == Kind::Rewarded
                           ? (english ? "Watch to the end for one more life!" : "¡Mira hasta el final y gana una vida!")
                           : (english ? "Keep your battery above the last bar!" : "¡No te quedes sin batería!");
    AddText(*pitch, line, 30, Color::White());

    GameObject* count = UiChild(s, "Cuenta", root->transform(), {0.5f, 0.5f}, {0, -120}, {400, 60});
    Text* countdown = AddText(*count, "", 36, Color(0.6f, 0.95f, 0.6f));

    GameObject* close = UiChild(s, "Cerrar", root->transform(), {1, 1}, {-70, -50}, {100, 60});
    auto* closeImg = close->AddComponent<Image>();
    closeImg->color = Color(0.85f, 0.25f, 0.3f);
    auto* closeBtn = close->AddComponent<Button>();
    GameObject* closeLabel = UiChild(s, "X", close->transform(), {0.5f, 0.5f}, {0, 0}, {100, 60});
    AddText(*closeLabel, "X", 36, Color::White());

    auto* card = root->AddComponent<AdCard>();
    card->kind_ = kind;
    // One counter serves both kinds: with the default settings a rewarded card starts at 5
    // seconds, the length to be watched, and an interstitial at 3, the wait for its close button.
    card->remaining_ = kind == Kind::Rewarded ? settings.rewardedSeconds : settings.interstitialCloseAfter;
    card->onFinished_ = std::move(onFinished);
    card->onClosedEarly_ = std::move(onClosedEarly);
    card->countdown_ = countdown;
    card->closeButton_ = close;
    // Set together with the hold, so that OnDestroy gives back exactly what was taken here.
    card->holding_ = true;
    Engine::Current().time().Hold();
    // A rewarded video may be closed at any moment (no reward); an interstitial's close
    // button appears when its wait is over.
    close->SetActive(kind == Kind::Rewarded);
    closeBtn->onClick.AddListener([card] { card->Close(); });
    s.EndBuild();
    return card;
}

void AdCard::Update() {
    if (finished_) return;
    // Real time: a paused game (time scale 0) must not freeze the advert.
    remaining_ -= Engine::Current().time().unscaledDeltaTime();
    // Rounded up, so 2.1 seconds left shows "3" and the last second shows "1"; the text goes empty
    // once the wait is over.
    if (countdown_) countdown_->text = remaining_ > 0 ? std::to_string(static_cast<int>(std::ceil(remaining_))) : "";
    if (remaining_ > 0) return;
    if (kind_ == Kind::Rewarded) {
        // Set before the callback runs, so a Close() made from inside it returns at once and does
        // not report or destroy a second time.
        finished_ = true;
        if (onFinished_) onFinished_();
        Engine::Current().scenes().persistentScene().Destroy(gameObject());
    } else if (closeButton_ && !closeButton_->activeSelf()) {
        // An interstitial does not end by itself: it stays up, with remaining_ falling further
        // below 0, until Close() is called.
        closeButton_->SetActive(true);
    }
}

// The hold is given back here and not in Close or Update, so it ends whichever way the card goes.
// Without a current engine there is no clock to release and the flag is simply cleared.
void AdCard::OnDestroy() {
    if (holding_ && Engine::HasCurrent()) Engine::Current().time().Release();
    holding_ = false;
}

// Closing is an interstitial's normal end and calls onFinished_; for a rewarded card it means
// leaving early and calls onClosedEarly_ instead. A call after the card has finished does nothing.
void AdCard::Close() {
    if (finished_) return;
    finished_ = true;
    if (kind_ == Kind::Interstitial) {
        if (onFinished_) onFinished_();
    } else if (onClosedEarly_) {
        onClosedEarly_();
    }
    Engine::Current().scenes().persistentScene().Destroy(gameObject());
}

} // namespace lb
