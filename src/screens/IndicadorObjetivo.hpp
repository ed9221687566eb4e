#pragma once
// A HUD marker for the level's objective: while the charger lies off screen, an arrow at
// the view's edge points the way to it, with a small picture of it; once the charger is
// carried the arrow points to the socket instead. Hidden while the target is in view and
// once the level is over. The level is one screen high, so the target is only ever off to
// the left or the right; the marker follows its height along the edge.
#include "platform/Assets.hpp"
#include "platform/Behaviour.hpp"
#include "platform/Object.hpp"

namespace lb {

class Cargador;
class LevelManager;
class Image;
class RectTransform;

class IndicadorObjetivo final : public Behaviour {
public:
    static constexpr float kMargen = 70;   // pixels from the view's edge
    static constexpr float kAltoMin = 190; // keeps clear of the HUD's bars and counters
    static constexpr float kAltoMax = 560; // and of the touch controls

    // ---- Editor values ----
    SpriteRef flechaIzquierda, flechaDerecha, iconoCargador, iconoEnchufe;

    // ---- Found when the level starts ----
    Ref<Cargador> cargador;
    Ref<GameObject> enchufe;
    Ref<LevelManager> levelManager;
    Ref<Image> flecha, icono;

    std::string_view TypeName() const override { return "IndicadorObjetivo"; }
    void Load(Fields& f) override;
    void Start() override;
    void LateUpdate() override;

    // Where the marker stands now (hidden: false).
    bool Visible() const { return visible_; }
    bool ApuntaDerecha() const { return right_; }

private:
    void Mostrar(bool show);
    void Mostrar(bool show, Image* arrow, Image* picture);
    // Placed every frame while shown; found once.
    Ref<RectTransform> rect_, iconoRect_;
    bool visible_ = false;
    bool right_ = true;
};

} // namespace lb
