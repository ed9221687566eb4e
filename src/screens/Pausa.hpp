#pragma once
// The pause toggle of a level. The back key (Escape, a phone's back key, a controller's
// Start), the HUD's pause button and the window losing focus pause: game time stops,
// every sound is muted, the cursor shows and the pause canvas "CanvasEnPausa" opens. The
// back key again, or the canvas's resume button, resumes. Nothing pauses once the level is
// over, nor while the confirmation canvas "CanvasConfirmar" is up.
#include "platform/Behaviour.hpp"
#include "platform/Object.hpp"

namespace lb {

class Canvas;
class LevelManager;

class Pausa final : public Behaviour {
public:
    bool enPausa = false;
    Ref<Canvas> menuPausa;
    Ref<Canvas> confirmar;
    Ref<LevelManager> levelManager;
    Ref<GameObject> botonPausa; // the HUD's on-screen pause button

    std::string_view TypeName() const override { return "Pausa"; }
    void Awake() override;
    void Start() override;
    void Update() override;

    // A toggle asked for by an on-screen button; it goes through the back key's checks.
    void SolicitarCambio() { solicitado_ = true; }
    bool Permitido() const;
    void Pausar();
    void Reanudar();

    // The level's pause toggle, or null.
    static Pausa* Find();

private:
    bool solicitado_ = false;
};

} // namespace lb
