#pragma once
// The every-wifi-collected panel on "CanvasItemCompleted". The level statistics bring its
// picture into view when the last item is taken; the panel then opens once the hero stands
// on the ground, awards twice the items (at least 10 points), shows the count and holds play
// until it is swiped away (CerrarCanvasDesl). Its open time is not level time.
#include "platform/Behaviour.hpp"
#include "platform/Object.hpp"

namespace lb {

class Canvas;
class Text;
class Animator;
class AudioSource;
class LevelManager;
class EstadistJuego;

class MenuItemCompleted final : public Behaviour {
public:
    static constexpr int kBonusMinimo = 10;

    Ref<LevelManager> levelManager;
    Ref<Canvas> canvasInfo;
    Ref<Canvas> canvasControl;
    Ref<Canvas> canvas;
    Ref<EstadistJuego> estadist;
    Ref<Text> txtNumPuntos;
    Ref<Text> txtItemsRec;
    Ref<Animator> animator;
    Ref<AudioSource> audioSource;
    double dateTimeToSend = 0; // game time at which the panel opened
    int tryToShow = 3;
    bool abierto = false;
    bool premiado = false;

    std::string_view TypeName() const override { return "MenuItemCompleted"; }
    void Awake() override;
    void OnBecameVisible() override;
    void OnBecameInvisible() override;

    void ShowCanvas();
    Routine TryShowIfOnFlour();
    void ActualizarTxtPuntos();
    static int Bonus(int items) { return 2 * items < kBonusMinimo ? kBonusMinimo : 2 * items; }
};

} // namespace lb
