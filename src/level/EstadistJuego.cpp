/*
 * Keeps the running totals of one level and writes them to two HUD texts. Awake subscribes to the
 * score notification, looks up the texts and the completion panel, and gathers the tagged items
 * that make up the total. After that, points enter through IncrementarPuntos, which adds them to
 * the score and, for two particular values, also raises the item or enemy count. Once the item
 * count equals the total, the completion panel is shown.
 */
#include "level/EstadistJuego.hpp"

#include "enemies/EnemigosVivos.hpp"
#include "platform/Engine.hpp"
#include "platform/Scene.hpp"
#include "platform/StateReport.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "platform/ui/Text.hpp"

#include <any>

namespace lb {

void EstadistJuego::Awake() {
    Engine::Current().notifications().AddObserver(*this, "IncrementarPuntos",
                                                  [this](const Notification& n) { IncrementarPuntos(n); });
    Scene& scene = gameObject().scene();
    if (GameObject* panel = scene.Find("CanvasItemCompleted")) {
        canItemObj = panel;
        canItemSpRenderer = panel->GetComponent<SpriteRenderer>();
    }
    if (Transform* t = transform().Find("TxtPuntosNiv")) txtPuntosNiv = t->gameObject().GetComponent<Text>();
    if (Transform* t = transform().Find("TxtItemsNiv")) txtItemsNiv = t->gameObject().GetComponent<Text>();
    // The level's item total is fixed now: items made later are not counted in it.
    for (GameObject* g : scene.FindAllWithTag("Item")) listaObj.emplace_back(g);
    StateReport::Provide(*this, "score", [this] { return StateValue(puntuacion); });
    StateReport::Provide(*this, "items", [this] { return StateValue(items); });
    StateReport::Provide(*this, "itemsTotal", [this] { return StateValue(NumItems()); });
    StateReport::Provide(*this, "enemies", [this] { return StateValue(enemigos); });
    // Defeated ("enemies") beside those still standing in the level.
    StateReport::Provide(*this, "enemiesAlive", [this] { return StateValue(EnemigosVivos(gameObject().scene())); });
    ActualizaMarcador();
}

void EstadistJuego::Start() { ActualizarItemsNiv(items, NumItems()); }

void EstadistJuego::IncrementarPuntos(const Notification& n) {
    // The pointer form of any_cast gives null for another type, so a value posted as anything but
    // an int is ignored instead of throwing.
    const int* points = std::any_cast<int>(&n.data);
    if (!points) return;
    puntuacion += *points;
    ActualizaMarcador();
    // The kind of event is told by its value alone: 2 is an item, 5 an enemy.
    if (*points == 2) IncrementarNumItems();
    else if (*points == 5) IncrementarNumEnemigos();
}

void EstadistJuego::ActualizaMarcador() {
    if (txtPuntosNiv) txtPuntosNiv->text = " " + std::to_string(puntuacion);
}

void EstadistJuego::ActualizarItemsNiv(int itemsAct, int TotItems) {
    if (txtItemsNiv) txtItemsNiv->text = std::to_string(itemsAct) + "/" + std::to_string(TotItems);
    if (itemsAct == TotItems) MostrarCanvasItemsRecogidos();
}

void EstadistJuego::IncrementarNumItems() {
    ++items;
    ActualizarItemsNiv(items, NumItems());
}

void EstadistJuego::IncrementarNumEnemigos() { ++enemigos; }

double EstadistJuego::CalcularTiempo() {
    tiempo = static_cast<float>(Engine::Current().time().timeSinceLevelLoad());
    // The inactive time comes off the result only: 90 s since loading with 12 s inactive returns
    // 78, while tiempo holds 90.
    return static_cast<double>(tiempo) - tiempoInactivo;
}

void EstadistJuego::SumarTiempoInactivo(double intervalo) { tiempoInactivo += intervalo; }

void EstadistJuego::MostrarCanvasItemsRecogidos() {
    // The panel is brought to this object's position before it is made visible.
    if (canItemObj) canItemObj->transform().SetPosition(transform().position());
    if (canItemSpRenderer) canItemSpRenderer->SetEnabled(true);
}

} // namespace lb
