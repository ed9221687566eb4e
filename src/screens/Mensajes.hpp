#pragma once
// A message trigger: the first time the hero walks in, a panel with a title and a text
// opens over the level and holds play until the player swipes it away; the reading time
// is left out of the level time. A trigger without a parent is a level message and shows a
// pulsing copy of the level's featured object (chosen by scene number); a trigger under a
// parent is a charger reminder, skipped while the hero carries the charger.
#include "localisation/TextKey.hpp"
#include "platform/Behaviour.hpp"
#include "platform/Object.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace lb {

class Canvas;
class LevelManager;
class EstadistJuego;
class SpriteRenderer;
class Transform;

class Mensajes final : public Behaviour {
public:
    static constexpr float kEscalaMin = 0.5f;
    static constexpr float kPasoEscala = 0.03f;
    static constexpr float kUmbralDeslizar = 25.0f; // screen pixels a swipe must exceed

    // ---- Editor values ----
    // The panel's key pair; unset, they follow the scene (the table of featured objects),
    // and a charger reminder uses the charger pair.
    std::optional<TextKey> titulo;
    std::optional<TextKey> texto;
    // The featured object's name, overriding the scene's; "-" shows no copy.
    std::string objeto;

    // ---- State ----
    Ref<Canvas> canMensaje;
    bool mostrado = false;
    Ref<LevelManager> levelManager;
    std::vector<Ref<Transform>> transParents;
    float scaleXY = 5;
    float scaleZ = 0;
    float origenXrayoDrag = 0;
    Ref<EstadistJuego> estadist;
    Ref<GameObject> objetoMensaje;
    Ref<GameObject> objetoMensajeClone;
    // The copy built with the level, handed out when the panel opens: opening builds nothing.
    std::uint64_t copiaPreparada = 0;
    std::vector<Ref<SpriteRenderer>> spriteRen;
    double dateTimeToSend = 0; // game time at which the panel opened
    std::string nombre;
    bool abierto = false;
    // The touch controls, put away while the panel is up (they would draw over it).
    Ref<Canvas> canvasControl;
    bool controlOculto = false;

    std::string_view TypeName() const override { return "Mensajes"; }
    void Load(Fields& f) override;
    void Awake() override;
    void OnDestroy() override;
    void OnTriggerEnter2D(Collider2D& other) override;
    void OnBeginDrag(const PointerEvent& e) override;
    void OnDrag(const PointerEvent& e) override;
    void OnEndDrag(const PointerEvent& e) override;

    void CargarObjMens();
    void MostrarMensaje();
    void Cerrar();
    Routine AnimacionEscalado();

    bool EsRecordatorio() const { return transParents.size() > 1; }
    // The Spanish the scenes carry for a message key (the English comes from the dictionary).
    static std::string TextoEspanol(TextKey key);

private:
    void AsignarTextos();
};

} // namespace lb
