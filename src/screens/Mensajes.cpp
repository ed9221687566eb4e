/*
 * Shows a level's message panel the first time the hero enters its trigger, with a pulsing copy of
 * the object it is about. Awake chooses the object and the texts and has the copy prepared, so
 * opening has less to do. MostrarMensaje holds the game, hides the controls and places panel and
 * copy; a long enough swipe leads to Cerrar, which undoes each of these. `abierto` guards the
 * swipe and the closing, while `mostrado` keeps the message from opening twice.
 */
#include "screens/Mensajes.hpp"

#include "level/EstadistJuego.hpp"
#include "level/LevelManager.hpp"
#include "localisation/AsignadorTextos.hpp"
#include "localisation/ControladorDiccionarios.hpp"
#include "platform/Engine.hpp"
#include "platform/Fields.hpp"
#include "platform/Scene.hpp"
#include "platform/ScratchList.hpp"
#include "platform/physics/Collider2D.hpp"
#include "platform/physics/Rigidbody2D.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/PointerEvent.hpp"
#include "platform/ui/Text.hpp"

namespace lb {

namespace {

// One level's entry: the scene's build index, the name of the object to copy, the copy's scale,
// and the keys of the title and text.
struct Destacado {
    int scene;
    const char* object;
    float scaleXY, scaleZ;
    TextKey titulo, texto;
};

// The object each level brings in, shown in its level message, with the subject's keys.
constexpr Destacado kDestacados[] = {
    {3, "Hacker_1_Nuevo", 1, 1, TextKey::TitMnsCracker, TextKey::TxtMnsCracker},
    {5, "Cristales", 1, 0, TextKey::TitMnsCristal, TextKey::TxtMnsCristal},
    {8, "Pinchos", 4.5f, 0, TextKey::TitMnsPincho, TextKey::TxtMnsPincho},
    {9, "Muelle", 1.8f, 0, TextKey::TitMnsMuelle, TextKey::TxtMnsMuelle},
    {12, "Rayo", 1, 1.5f, TextKey::TitMnsRayo, TextKey::TxtMnsRayo},
    {17, "Virus T4", 1.8f, 1.2f, TextKey::TitMnsVirus, TextKey::TxtMnsVirus},
    {20, "Dron", 1.5f, 0, TextKey::TitMnsDron, TextKey::TxtMnsDron},
    {24, "Cactus", 1, 0, TextKey::TitMnsCactus, TextKey::TxtMnsCactus},
    {25, "Telefono", 1.5f, 0, TextKey::TitMnsTlf, TextKey::TxtMnsTlf},
    {26, "Ordenador", 1.5f, 1.5f, TextKey::TitMnsBots, TextKey::TxtMnsBots},
};
constexpr int kSinObjeto = 28; // the level whose message shows no copy

// Where the copy stands: above the panel's centre, between the title and the text.
constexpr float kAlturaCopia = 7.0f;
// Drawn over the panel's picture, which is drawn over the level.
constexpr int kOrdenCopia = 61;

int EscenaActual() { return Engine::Current().scenes().activeScene().buildIndex(); }

// Null when the child is missing or carries no Text.
Text* TextoHijo(const Transform& panel, const char* name) {
    Transform* t = panel.FindDeep(name);
    return t ? t->gameObject().GetComponent<Text>() : nullptr;
}

} // namespace

// Built-in Spanish wording, passed along with the key wherever a text is assigned. A key without a
// case here gives an empty string.
std::string Mensajes::TextoEspanol(TextKey key) {
    switch (key) {
    case TextKey::TitMnsIntro: return "Bienvenido";
    case TextKey::TxtMnsIntro:
        return "Nuestro héroe no puede vivir sin su smartphone.\n"
               "Busca el cargador y llévalo al enchufe antes de que se agote la batería.\n"
               "Recoge las señales wifi para sumar puntos.";
    case TextKey::TxtMnsCerrar: return "( DESLIZA PARA CERRAR )";
    case TextKey::TitMnsCargador: return "¡Busca el cargador!";
    case TextKey::TxtMnsCargador: return "Necesitas el cargador para cargar la batería. ¡Vuelve atrás y búscalo!";
    case TextKey::TitMnsCracker: return "Los crackers";
    case TextKey::TxtMnsCracker:
        return "Los crackers quieren colarse en tu smartphone\ny dejarlo inservible. ¡Destrúyelos o esquívalos!";
    case TextKey::TitMnsCristal: return "Los cristales rotos";
    case TextKey::TxtMnsCristal: return "Mira dónde pisas: ¡los cristales rotos hacen daño!";
    case TextKey::TitMnsPincho: return "Los pinchos";
    case TextKey::TxtMnsPincho: return "Cuidado con los pinchos, suelen esperarte en lo alto.";
    case TextKey::TitMnsMuelle: return "Los muelles";
    case TextKey::TxtMnsMuelle: return "Bota en los muelles para saltar más alto y más lejos.";
    case TextKey::TitMnsCactus: return "Los cactus";
    case TextKey::TxtMnsCactus: return "Aléjate de los cactus, ¡sus espinas pinchan!";
    case TextKey::TitMnsVirus: return "El virus";
    case TextKey::TxtMnsVirus: return "Los virus intentan instalarse en tu smartphone y bloquearlo. ¡Mantente lejos!";
    case TextKey::TitMnsDron: return "Los drones";
    case TextKey::TxtMnsDron: return "Los drones te perseguirán y molestarán. ¡Sal de su alcance!";
    case TextKey::TitMnsBots: return "Los bots";
    case TextKey::TxtMnsBots: return "¡Evita los ordenadores infectados y los disquetes que lanzan!";
    case TextKey::TitMnsRayo: return "La chatarra";
    case TextKey::TxtMnsRayo:
        return "Los aparatos viejos tirados aún guardan carga.\n¡No los toques o te darán una descarga!";
    case TextKey::TitMnsTlf: return "Los teléfonos viejos";
    case TextKey::TxtMnsTlf: return "Cuidado con los teléfonos viejos y grandes, ¡golpean fuerte!";
    case TextKey::MenuTutoTitulo: return "MINI TUTORIAL";
    case TextKey::TxtTutoBarraRoj: return "La barra roja es tu salud.\nBaja cada vez que algo te hace daño.";
    case TextKey::TxtTutoBarraVer:
        return "La barra verde es la batería. Se gasta con el tiempo\ny, cuando se acaba, pierdes una vida.";
    case TextKey::TxtTutoVidas: return "Este es tu contador de vidas.\nCada partida nueva empieza con 3 vidas.";
    case TextKey::TxtTutoPuntos: return "El marcador cuenta los puntos\nque llevas en este nivel.";
    case TextKey::TxtTutoCargar: return "Para terminar un nivel, coge el cargador\ny enchúfalo en el enchufe.";
    case TextKey::TxtTutoSaltar: return "¡SALTA!";
    default: return {};
    }
}

void Mensajes::Load(Fields& f) {
    // The two keys stay unset unless the field is present, which is how AsignarTextos tells an
    // editor choice from the scene's own subject.
    if (f.Has("titulo")) {
        TextKey k{};
        AsignadorTextos::ReadKey(f, "titulo", k);
        titulo = k;
    }
    if (f.Has("texto")) {
        TextKey k{};
        AsignadorTextos::ReadKey(f, "texto", k);
        texto = k;
    }
    f.Read("objeto", objeto);
}

// The order matters: the panel must be found before its texts are assigned, and CargarObjMens must
// have set objetoMensaje before a copy of it can be prepared.
void Mensajes::Awake() {
    Scene& scene = gameObject().scene();
    levelManager = LevelManager::Find();
    if (GameObject* info = scene.Find("CanvasInfo")) estadist = info->GetComponent<EstadistJuego>();
    if (GameObject* control = scene.Find("CanvasControl")) canvasControl = control->GetComponent<Canvas>();
    if (Canvas* c = gameObject().GetComponentInChildren<Canvas>(true)) {
        canMensaje = c;
        c->sortingOrder = 4;
        // Hidden until MostrarMensaje switches it on.
        c->gameObject().SetActive(false);
    }
    // Collects this object first, then each ancestor up to the root.
    for (Transform* t = &transform(); t; t = t->parent()) transParents.emplace_back(t);
    CargarObjMens();
    AsignarTextos();
    // Without a panel no copy is ever shown, so none is prepared. The handle is later used up by
    // Instantiate or given back through DropPrepared; 0 stands for none.
    if (objetoMensaje && canMensaje) copiaPreparada = scene.PrepareCopy(*objetoMensaje);
}

// A message that was never opened still holds its prepared copy, which is given back here.
void Mensajes::OnDestroy() {
    gameObject().scene().DropPrepared(copiaPreparada);
    copiaPreparada = 0;
}

// Later choices override earlier ones: the charger by default, then the scene's table entry, then
// the editor's `objeto`. The last replaces only the name: with `objeto` set to "Muelle" in scene
// 8, the copy keeps the 4.5 scale of that scene's entry.
void Mensajes::CargarObjMens() {
    // A reminder returns before any object is looked up, so it opens without a copy.
    if (EsRecordatorio()) {
        scaleXY = 1;
        scaleZ = 1;
        return;
    }
    const int scene = EscenaActual();
    nombre = "Cargadorr";
    scaleXY = 1.5f;
    scaleZ = 1.5f;
    if (scene == kSinObjeto) {
        nombre.clear();
        scaleXY = 5;
        scaleZ = 0;
    }
    for (const Destacado& d : kDestacados) {
        if (d.scene != scene) continue;
        nombre = d.object;
        scaleXY = d.scaleXY;
        scaleZ = d.scaleZ;
    }
    // A single dash asks for no object at all, while an empty value leaves the scene's choice
    // alone.
    if (objeto == "-") nombre.clear();
    else if (!objeto.empty()) nombre = objeto;
    if (!nombre.empty()) objetoMensaje = gameObject().scene().Find(nombre);
    // Room for the copy's sprites, kept while the panel shows it.
    if (objetoMensaje) spriteRen.reserve(objetoMensaje->GetComponentsInChildren<SpriteRenderer>(true).size() + 4);
}

// The panel's title and text carry their keys; the key pair comes from the editor values,
// else from the scene: its subject, the welcome on the first level, the charger elsewhere.
void Mensajes::AsignarTextos() {
    if (!canMensaje) return;
    TextKey t = TextKey::TitMnsCargador, x = TextKey::TxtMnsCargador;
    if (!EsRecordatorio()) {
        const int scene = EscenaActual();
        if (scene == 1) {
            t = TextKey::TitMnsIntro;
            x = TextKey::TxtMnsIntro;
        }
        for (const Destacado& d : kDestacados)
            if (d.scene == scene) {
                t = d.titulo;
                x = d.texto;
            }
    }
    // Each key is overridden on its own, so the editor can change the title and keep the scene's
    // text, or the other way round.
    if (titulo) t = *titulo;
    if (texto) x = *texto;
    const Transform& panel = canMensaje->transform();
    const std::pair<const char*, TextKey> slots[] = {{"TxtTitulo", t}, {"TxtMensaje", x}};
    for (const auto& [name, key] : slots) {
        Text* text = TextoHijo(panel, name);
        if (!text) continue;
        // The text's own assigner, awake or not, must show this entry, now and after a
        // change of language.
        if (auto* a = text->GetComponent<AsignadorTextos>()) a->Asignar(key, TextoEspanol(key));
        else text->text = ControladorDiccionarios::ObtenerTexto(key, TextoEspanol(key));
    }
}

void Mensajes::OnTriggerEnter2D(Collider2D& other) {
    // Set at the end of MostrarMensaje and not reset on closing, so crossing the trigger again
    // does nothing.
    if (mostrado) return;
    if (!other.CompareTag("Player") && !other.CompareTag("Cabeza")) return;
    // A reminder to fetch the charger means nothing to a hero who carries it.
    if (EsRecordatorio() && gameObject().scene().Find("PersonajeBrizno/Cargadorr")) return;
    // Nothing opens over a level that is over or a hero that is dying.
    if (levelManager && (levelManager->nivelFinalizado || !levelManager->vivo)) return;
    MostrarMensaje();
}

// Each step here has its counterpart in Cerrar. The panel is placed before the copy because the
// copy's position is taken from it.
void Mensajes::MostrarMensaje() {
    if (levelManager) levelManager->RetenerJuego();
    // Cerrar subtracts this from the closing time to get how long the message was open.
    dateTimeToSend = Engine::Current().time().time();
    abierto = true;
    // Remembers whether the controls were on, so that closing does not switch on controls that
    // were already off.
    controlOculto = canvasControl && canvasControl->enabled();
    if (controlOculto) canvasControl->SetEnabled(false);
    if (canMensaje) {
        canMensaje->gameObject().SetActive(true);
        canMensaje->renderMode = RenderMode::ScreenSpaceCamera;
        canMensaje->planeDistance = 40;
        // Brings the panel in front of the camera now, as its position is read just below.
        canMensaje->FollowCamera();
    }
    if (objetoMensaje && canMensaje) {
        const Vector3 c = canMensaje->transform().position();
        GameObject* copy = gameObject().scene().Instantiate(copiaPreparada, *objetoMensaje,
                                                            {c.x, c.y + kAlturaCopia, 0}, transform().rotation());
        // The handle has been handed to Instantiate; clearing it keeps the DropPrepared further
        // down from giving it back again.
        copiaPreparada = 0;
        if (copy) {
            objetoMensajeClone = copy;
            // Without a parent the local scale set next is also the world scale, so no ancestor's
            // scale distorts the copy.
            copy->transform().SetParent(nullptr);
            copy->transform().SetLocalScale({scaleXY, scaleXY, scaleZ});
            // A copy with a body is taken out of the physics simulation and loses its tag, so that
            // tag checks do not take it for the original.
            if (auto* rb = copy->GetComponent<Rigidbody2D>()) {
                rb->SetSimulated(false);
                copy->tag = "Untagged";
            }
            // Only its looks: the copy neither moves, nor hurts, nor can be picked up.
            copy->VisitHierarchy(true, [](const GameObject& g) {
                for (const auto& comp : g.components()) {
                    auto* b = dynamic_cast<Behaviour*>(comp.get());
                    // Renderers are behaviours too and are spared, or the copy would be invisible.
                    if (b && !dynamic_cast<Renderer*>(b)) b->SetEnabled(false);
                }
                return true;
            });
            ScratchList<SpriteRenderer*> sprites;
            copy->GetComponentsInChildren(*sprites, true);
            for (SpriteRenderer* s : *sprites) {
                s->sortingOrder = kOrdenCopia;
                spriteRen.emplace_back(s);
            }
            // Started only after the scale is set, because the routine takes the current scaleXY
            // as its upper limit.
            StartRoutine(AnimacionEscalado());
        }
    }
    // The featured object gone meanwhile: its copy is not wanted any more.
    gameObject().scene().DropPrepared(copiaPreparada);
    copiaPreparada = 0;
    mostrado = true;
}

// Makes the copy pulse: it shrinks step by step to kEscalaMin and grows back to the scale it
// opened with, one step every 0.1 seconds. scaleZ takes the same steps, so its distance from
// scaleXY stays the same. The opening scale has to be above kEscalaMin, since otherwise neither
// inner loop would reach a wait.
Routine Mensajes::AnimacionEscalado() {
    const float maximo = scaleXY;
    auto aplicar = [this] {
        // The copy can be destroyed during a wait, so it is checked before each change of scale.
        if (objetoMensajeClone) objetoMensajeClone->transform().SetLocalScale({scaleXY, scaleXY, scaleZ});
    };
    for (;;) {
        // Checked only between full pulses. After closing, the routine may run on to the end of
        // its current pulse, changing just the two numbers, and then stops here.
        if (!abierto || !canMensaje || !canMensaje->gameObject().activeSelf()) co_return;
        while (scaleXY < maximo) {
            scaleXY += kPasoEscala;
            scaleZ += kPasoEscala;
            co_await WaitSeconds(0.1f);
            aplicar();
        }
        while (scaleXY > kEscalaMin) {
            scaleXY -= kPasoEscala;
            scaleZ -= kPasoEscala;
            co_await WaitSeconds(0.1f);
            aplicar();
        }
    }
}

void Mensajes::OnBeginDrag(const PointerEvent& e) {
    // The swipe is measured from where the finger went down.
    origenXrayoDrag = e.pressPosition.x;
}

// Moves the panel one world unit per event towards the finger's side of the press point, however
// far the finger is. World space is needed for this, so that the canvas keeps the moved position
// instead of its place before the camera.
void Mensajes::OnDrag(const PointerEvent& e) {
    if (!canMensaje || !abierto) return;
    canMensaje->renderMode = RenderMode::WorldSpace;
    canMensaje->transform().Translate({e.position.x > origenXrayoDrag ? 1.0f : -1.0f, 0, 0});
}

void Mensajes::OnEndDrag(const PointerEvent& e) {
    if (!canMensaje || !abierto) return;
    const float recorrido = e.position.x - origenXrayoDrag;
    // Both directions close the panel. A swipe of exactly kUmbralDeslizar is not enough and puts
    // it back.
    if (recorrido > kUmbralDeslizar || recorrido < -kUmbralDeslizar) {
        Cerrar();
    } else {
        canMensaje->renderMode = RenderMode::ScreenSpaceCamera;
        canMensaje->FollowCamera();
    }
}

// Safe to call when nothing is open: the first check returns, so the game is released once for the
// one hold taken in MostrarMensaje.
void Mensajes::Cerrar() {
    if (!abierto) return;
    abierto = false;
    if (objetoMensajeClone) gameObject().scene().Destroy(*objetoMensajeClone);
    // Cleared at once so that the animation, which may still be waiting, leaves the destroyed copy
    // alone.
    objetoMensajeClone = nullptr;
    spriteRen.clear();
    if (canMensaje) {
        // A drag left the canvas in world space; the mode is put back before the panel is hidden.
        canMensaje->renderMode = RenderMode::ScreenSpaceCamera;
        canMensaje->gameObject().SetActive(false);
    }
    if (controlOculto && canvasControl) canvasControl->SetEnabled(true);
    controlOculto = false;
    if (levelManager) levelManager->SoltarJuego();
    // The time spent reading is reported as idle: opened at 40 seconds and closed at 46.5, it adds
    // 6.5.
    if (estadist) estadist->SumarTiempoInactivo(Engine::Current().time().time() - dateTimeToSend);
}

} // namespace lb
