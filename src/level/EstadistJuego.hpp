#pragma once
// The statistics of the level being played: score, wifi items collected out of the
// level's total, enemies defeated and play time without the time spent on modal panels.
// Lives on "CanvasInfo" and shows the score and item count on the HUD.
#include "platform/Behaviour.hpp"
#include "platform/Object.hpp"

#include <vector>

namespace lb {

class Text;
class SpriteRenderer;
struct Notification;

class EstadistJuego final : public Behaviour {
public:
    int puntuacion = 0;
    int items = 0;
    int enemigos = 0;
    float tiempo = 0;
    double tiempoInactivo = 0; // seconds
    std::vector<Ref<GameObject>> listaObj;
    Ref<Text> txtPuntosNiv;
    Ref<Text> txtItemsNiv;
    Ref<GameObject> canItemObj;
    Ref<SpriteRenderer> canItemSpRenderer;

    std::string_view TypeName() const override { return "EstadistJuego"; }
    void Awake() override;
    void Start() override;

    void IncrementarPuntos(const Notification& n);
    void ActualizaMarcador();
    void ActualizarItemsNiv(int itemsAct, int TotItems);
    void IncrementarNumItems();
    void IncrementarNumEnemigos();
    // Play time of this level in seconds, without inactive time.
    double CalcularTiempo();
    void SumarTiempoInactivo(double intervalo);

    int Puntuacion() const { return puntuacion; }
    void SetPuntuacion(int p) { puntuacion = p; }
    int Items() const { return items; }
    int Enemigos() const { return enemigos; }
    int NumItems() const { return static_cast<int>(listaObj.size()); }

private:
    void MostrarCanvasItemsRecogidos();
};

} // namespace lb
