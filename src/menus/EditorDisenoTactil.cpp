/*
 * Draws a page on which the touch controls are dragged, pinched, stepped with keys or resized from
 * a toolbar, and stores the resulting layout. Construir builds the widgets once; after that
 * diseno_, seleccion_ and avisoHasta_ are the whole state, and Refrescar redraws controls, frames
 * and size line from them. Pointer events and Update both change diseno_ through its own Mover and
 * CambiarEscala, whose result goes to Avisar. Drags, pinches and arrow moves only set pendiente_,
 * and Guardar runs once the gesture ends; toolbar and key resizes are stored directly. Abrir has
 * to run before editing, since it loads the layout and clears old gestures.
 */
#include "menus/EditorDisenoTactil.hpp"

#include "localisation/ControladorDiccionarios.hpp"
#include "platform/App.hpp"
#include "platform/Engine.hpp"
#include "platform/GameObject.hpp"
#include "platform/Input.hpp"
#include "platform/Scene.hpp"
#include "platform/Time.hpp"
#include "platform/render/Resources.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/PointerEvent.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/Text.hpp"

#include <algorithm>
#include <cmath>

namespace lb {

namespace {
constexpr Color kInk{0.118f, 0.133f, 0.2f, 1};
constexpr Color kLight{0.957f, 0.945f, 0.918f, 1};
constexpr Color kDim{0.75f, 0.78f, 0.85f, 1};
constexpr Color kGold{1, 0.82f, 0.25f, 1};
constexpr Color kRed{1, 0.33f, 0.28f, 1};
// The bars lie outside the control's rectangle, so the frame hides none of the control.
constexpr float kMarco = 4;           // the chosen control's frame, pixels
constexpr float kPixelesPorSegundo = 360; // arrows and d-pad: a control crosses the view in ~3.5 s
// Measured in unscaled time, so a refusal also fades while the game's clock is paused.
constexpr double kSegundosAviso = 2.0;
constexpr float kTamanoMando = 112; // the joystick's knob at 100 %

std::string T(TextKey k, const char* spanish) { return ControladorDiccionarios::ObtenerTexto(k, spanish); }

// Anchors the child at its parent's (0, 0) corner, so for children of the root `centre` is a
// position in the 1280x720 view with y growing downwards, the same coordinates that Pieza::centro
// uses.
GameObject& Hijo(GameObject& parent, const char* name, Vector2 centre, Vector2 size) {
    GameObject* g = parent.scene().CreateObject(name, &parent.transform());
    EnsureRectTransform(*g).Place({0, 0}, centre, size);
    return *g;
}

// A null sprite leaves a plain plate of `color`. Images ignore presses unless the caller turns
// raycastTarget back on; otherwise the control pictures and frames would catch presses meant for
// the plate behind them.
Image& Imagen(GameObject& g, const char* sprite, Color color = Color::White()) {
    Image* img = g.AddComponent<Image>();
    if (sprite) img->sprite = Resources::LoadSprite(sprite);
    img->color = color;
    img->raycastTarget = false;
    return *img;
}

Text& Rotulo(GameObject& parent, const char* name, Vector2 centre, Vector2 size, int fontSize, TextAnchor align,
             Color color) {
    GameObject& g = Hijo(parent, name, centre, size);
    Text* t = g.AddComponent<Text>();
    t->fontSize = fontSize;
    t->alignment = align;
    t->color = color;
    t->raycastTarget = false;
    return *t;
}

// `label` may be null; when given it receives the caption, which is left without text here because
// Textos or the caller writes it.
Button& Boton(GameObject& parent, const char* name, Vector2 centre, Vector2 size, Ref<Text>* label) {
    GameObject& g = Hijo(parent, name, centre, size);
    g.AddComponent<Image>()->sprite = Resources::LoadSprite("Sprites/UI:Boton");
    Button* b = g.AddComponent<Button>();
    Text& t = Rotulo(g, "Texto", centre, size, 26, TextAnchor::MiddleCenter, kInk);
    // Replaces the placement Rotulo has just made, which was meant for view coordinates: the
    // caption now fills its button.
    EnsureRectTransform(t.gameObject()).Stretch();
    t.bold = true;
    if (label) *label = &t;
    return *b;
}

const char* SpriteDe(PiezaTactil p) {
    switch (p) {
    case PiezaTactil::Joystick: return "Sprites/UI:Joystick_Base";
    case PiezaTactil::Disparar: return "Sprites/UI:Btn_Disparar";
    case PiezaTactil::Saltar: return "Sprites/UI:Btn_Saltar";
    }
    // Reached only by a value outside the enum; Imagen takes the null as a plain plate.
    return nullptr;
}

std::string NombreDe(PiezaTactil p) {
    switch (p) {
    case PiezaTactil::Joystick: return T(TextKey::TxtJoystick, "Joystick");
    case PiezaTactil::Disparar: return T(TextKey::TxtDisparar, "Disparar");
    case PiezaTactil::Saltar: return T(TextKey::TxtSaltar, "Saltar");
    }
    return {};
}

// Adding the count before the remainder keeps a step back from going negative: from the first
// control, 0 - 1 + N gives N - 1, the last one. It holds for steps no lower than -N.
PiezaTactil Siguiente(PiezaTactil p, int paso) {
    return static_cast<PiezaTactil>((static_cast<int>(p) + paso + kPiezasTactiles) % kPiezasTactiles);
}
} // namespace

void EditorDisenoTactil::Awake() {
    // A canvas of its own over the options screen; it moves controls with the arrows, so
    // no menu below is navigated meanwhile.
    EnsureRectTransform(gameObject()).Place({0, 0}, {640, 360}, {Canvas::kViewWidth, Canvas::kViewHeight});
    // Reuses a canvas already on the object, so a second one is never added.
    Canvas* canvas = gameObject().GetComponent<Canvas>();
    if (!canvas) canvas = gameObject().AddComponent<Canvas>();
    canvas->sortingOrder = 61;
    canvas->keepsKeys = true;
    Construir();
}

// Creation order matters, as later siblings are drawn over earlier ones: backdrop, dimming plate,
// controls with their frames, and the toolbar last. Runs once from Awake; positions and sizes of
// the controls are left to Refrescar, and the translated texts to Textos.
void EditorDisenoTactil::Construir() {
    GameObject& root = gameObject();
    // The frame: a street under a dimming plate that takes every press, so a press
    // anywhere reaches this component, which finds the control under it.
    for (const char* layer : {"Sprites/Fondos/Dia_Cielo:Dia_Cielo", "Sprites/Fondos/Dia_Lejos:Dia_Lejos",
                              "Sprites/Fondos/Dia_Cerca:Dia_Cerca"})
        Imagen(Hijo(root, "Fondo", {640, 360}, {1280, 720}), layer);
    Imagen(Hijo(root, "Suelo", {640, 666}, {1280, 108}), nullptr, {0.8f, 0.43f, 0.32f, 1});
    // The one backdrop piece that takes presses: Imagen switches them off and this turns them on
    // again.
    Imagen(Hijo(root, "Atenuado", {640, 360}, {1280, 720}), nullptr, {0.05f, 0.07f, 0.12f, 0.5f}).raycastTarget = true;

    for (int i = 0; i < kPiezasTactiles; ++i) {
        const auto p = static_cast<PiezaTactil>(i);
        // Position (0, 0) is only provisional, because Refrescar places each control from diseno_.
        // vistas_ is indexed by the enum's value, and Refrescar relies on that same index.
        GameObject& g = Hijo(root, DisenoTactil::NombreObjeto(p), {0, 0}, DisenoTactil::TamanoBase(p));
        Imagen(g, SpriteDe(p), p == PiezaTactil::Joystick ? Color{1, 1, 1, 0.8f} : Color::White());
        Vista& v = vistas_[i];
        v.rect = g.GetComponent<RectTransform>();
        if (p == PiezaTactil::Joystick) {
            GameObject& knob = Hijo(g, "Mando", {0, 0}, {kTamanoMando, kTamanoMando});
            // Anchored to the middle of the base, so the knob stays centred at any size. Only the
            // joystick has an `interior`; for the other controls the reference stays null and
            // Refrescar skips it.
            EnsureRectTransform(knob).Place({0.5f, 0.5f}, {0, 0}, {kTamanoMando, kTamanoMando});
            Imagen(knob, "Sprites/UI:Joystick_Mando");
            v.interior = knob.GetComponent<RectTransform>();
        }
        // The four bars are siblings of the control, not children, so they can be placed in view
        // coordinates straight from DisenoTactil::Rect. They have no size until the first
        // Refrescar.
        for (Ref<Image>& side : v.marco) side = &Imagen(Hijo(root, "Marco", {0, 0}, {0, 0}), nullptr, kGold);
    }

    // The toolbar, in the band the HUD has in play (no control may go there).
    const float band = DisenoTactil::kZonaHud;
    Imagen(Hijo(root, "Barra", {640, band / 2}, {1280, band}), nullptr, {0.08f, 0.1f, 0.16f, 0.94f}).raycastTarget =
        true;
    Imagen(Hijo(root, "Borde", {640, band - 1.5f}, {1280, 3}), nullptr, kGold);
    txtTitulo_ = &Rotulo(root, "Titulo", {400, 28}, {740, 44}, 30, TextAnchor::MiddleLeft, kLight);
    txtTitulo_->bold = true;
    txtPantalla_ = &Rotulo(root, "Pantalla", {1000, 28}, {480, 40}, 20, TextAnchor::MiddleRight, kDim);
    Boton(root, "BtnRestablecer", {150, 84}, {250, 56}, &txtRestablecer_).onClick.AddListener([this] {
        Restablecer();
    });
    // These two captions are signs that need no translation, so they are written here and not kept
    // for Textos.
    Ref<Text> menos, mas;
    Boton(root, "BtnMenos", {390, 84}, {72, 56}, &menos).onClick.AddListener([this] { CambiarEscala(-1); });
    menos->text = "\u2212"; // a minus sign, as wide as the plus
    txtTamano_ = &Rotulo(root, "Tamano", {640, 84}, {420, 50}, 26, TextAnchor::MiddleCenter, kGold);
    txtTamano_->bold = true;
    Boton(root, "BtnMas", {890, 84}, {72, 56}, &mas).onClick.AddListener([this] { CambiarEscala(+1); });
    mas->text = "+";
    Boton(root, "BtnAtras", {1130, 84}, {250, 56}, &txtVolver_).onClick.AddListener([this] { Cerrar(); });
    txtAyuda_ = &Rotulo(root, "Ayuda", {640, 133}, {1240, 30}, 22, TextAnchor::MiddleCenter, kLight);
    // Shares its place with the help line above. Refrescar hides the help while a message is shown
    // and empties the message otherwise, so the two are never drawn over each other.
    txtMensaje_ = &Rotulo(root, "Mensaje", {640, 133}, {1240, 30}, 22, TextAnchor::MiddleCenter, kRed);
    txtMensaje_->bold = true;
    txtTeclas_ = &Rotulo(root, "Teclas", {640, 161}, {1240, 26}, 18, TextAnchor::MiddleCenter, kDim);
}

void EditorDisenoTactil::Textos() {
    // Set on every opening: the language may have changed in the options meanwhile.
    if (Text* t = txtTitulo_.get()) t->text = T(TextKey::TxtDisenoTactil, "DISEÑO TÁCTIL");
    if (Text* t = txtPantalla_.get()) {
        const App::Display& d = Engine::Current().app().display();
        std::string screen = d.name;
        // A display called "Panel" of 1920x1080 gives "Panel 1920x1080", one without a name
        // "1920x1080", and one with neither falls through to "-".
        if (d.width > 0) screen += (screen.empty() ? "" : " ") + std::to_string(d.width) + "x" + std::to_string(d.height);
        if (screen.empty()) screen = "-";
        std::string line = T(TextKey::TxtDisenoPantalla, "Para esta pantalla: *");
        // Only the first star is replaced. A translation without one is shown unchanged, without
        // the screen's name.
        if (const auto star = line.find('*'); star != std::string::npos) line.replace(star, 1, screen);
        t->text = line;
    }
    if (Text* t = txtRestablecer_.get()) t->text = T(TextKey::TxtRestablecer, "Restablecer");
    if (Text* t = txtVolver_.get()) t->text = T(TextKey::TxtVolver, "Volver");
    if (Text* t = txtAyuda_.get())
        t->text = T(TextKey::TxtDisenoAyuda, "Arrastra un control para moverlo; - y + cambian el tamaño del elegido.");
    if (Text* t = txtTeclas_.get())
        t->text = T(TextKey::TxtDisenoTeclas, "Tab o A: elegir   flechas o cruceta: mover   + - o LB RB: tamaño   "
                                              "R o Y: restablecer   Esc: volver");
}

// Starts from the stored layout, not from what the page last held. Fingers are cleared because a
// press from the last visit may never have received its release, and its slot would stay taken.
// The chosen control is kept from one opening to the next.
void EditorDisenoTactil::Abrir() {
    diseno_ = DisenoTactil::Cargar();
    pantallaVista_ = Engine::Current().app().displayChanges();
    for (Dedo& d : dedos_) d = Dedo{};
    pellizco_ = pendiente_ = false;
    // Negative means that no notice is running; Refrescar and Update both test for it.
    avisoHasta_ = -1;
    gameObject().SetActive(true);
    Textos();
    Refrescar();
}

// Does nothing on a closed page, so alCerrar runs once per closing. A move still pending, such as
// one made with an arrow still held, is stored first.
void EditorDisenoTactil::Cerrar() {
    if (!abierto()) return;
    if (pendiente_) Guardar();
    // Noted before alCerrar runs, so the callback and whatever runs later in this frame already
    // get true from cerradoEsteFrame.
    cerradoEn_ = Engine::Current().time().frameCount();
    gameObject().SetActive(false);
    if (alCerrar) alCerrar();
}

bool EditorDisenoTactil::abierto() const { return gameObject().activeSelf(); }

bool EditorDisenoTactil::cerradoEsteFrame() const {
    // Zero stands for "never closed"; without that test a page that was never opened would count
    // as just closed in frame 0.
    return cerradoEn_ != 0 && cerradoEn_ == Engine::Current().time().frameCount();
}

std::string EditorDisenoTactil::mensaje() const { return txtMensaje_ ? txtMensaje_->text : std::string(); }

void EditorDisenoTactil::Seleccionar(PiezaTactil p) {
    seleccion_ = p;
    Refrescar();
}

// Leaves the storing to the end of the gesture: OnPointerUp does it for a drag, Update for the
// arrows. A drag calls this for each pointer movement, and storing there would write just as
// often.
void EditorDisenoTactil::Mover(PiezaTactil p, Vector2 centro) {
    const auto r = diseno_.Mover(p, centro);
    pendiente_ = true;
    Avisar(r);
}

void EditorDisenoTactil::CambiarEscala(int paso) {
    const int actual = diseno_.pieza(seleccion_).escala;
    // Works from the current size, so with -1 the request is one kPasoEscala below it. The layout
    // decides whether it fits, and its answer is shown by Avisar.
    const auto r = diseno_.CambiarEscala(seleccion_, actual + paso * DisenoTactil::kPasoEscala);
    Guardar();
    Avisar(r);
}

void EditorDisenoTactil::Restablecer() {
    DisenoTactil::Restablecer();
    diseno_ = DisenoTactil::PorDefecto();
    // Dropping the pending mark keeps a move made just before the reset from causing another
    // store.
    pendiente_ = false;
    avisoHasta_ = -1;
    Refrescar();
}

void EditorDisenoTactil::Guardar() {
    diseno_.Guardar();
    pendiente_ = false;
}

// Turns a layout result into the toolbar's message. Hecho sets no text and leaves a notice already
// running to end at its own time. Each further refusal restarts the two seconds, so the message
// stays up while the player keeps pushing against an edge. The redraw comes in every case, since
// even a refused move may have shifted the control part of the way.
void EditorDisenoTactil::Avisar(DisenoTactil::Resultado r) {
    const char* spanish = nullptr;
    TextKey key = TextKey::TxtDisenoBorde;
    switch (r) {
    case DisenoTactil::Resultado::Hecho: break;
    case DisenoTactil::Resultado::Borde: spanish = "Los controles quedan dentro de la pantalla, bajo la barra de arriba."; break;
    case DisenoTactil::Resultado::Solape:
        key = TextKey::TxtDisenoSolape;
        spanish = "Los controles no pueden taparse entre sí.";
        break;
    case DisenoTactil::Resultado::Limite:
        key = TextKey::TxtDisenoLimite;
        spanish = "Ese es el tamaño más pequeño o el más grande.";
        break;
    }
    if (spanish) {
        if (Text* t = txtMensaje_.get()) t->text = T(key, spanish);
        avisoHasta_ = Engine::Current().time().unscaledTime() + kSegundosAviso;
    }
    Refrescar();
}

// Rebuilds the view from the state and changes none of it, so it can be called after any change.
// Widgets are reached through references that may be null, and those are skipped.
void EditorDisenoTactil::Refrescar() {
    const bool aviso = avisoHasta_ >= 0;
    if (!aviso)
        if (Text* t = txtMensaje_.get()) t->text.clear();
    if (Text* t = txtAyuda_.get()) t->gameObject().SetActive(!aviso);
    for (int i = 0; i < kPiezasTactiles; ++i) {
        const auto p = static_cast<PiezaTactil>(i);
        const DisenoTactil::Pieza& pieza = diseno_.pieza(p);
        // Escala is a percentage: at 125 the factor is 1.25 and the 112 pixel knob becomes 140.
        const float k = static_cast<float>(pieza.escala) / 100.0f;
        Vista& v = vistas_[i];
        if (RectTransform* rt = v.rect.get()) rt->Place({0, 0}, pieza.centro, DisenoTactil::TamanoBase(p) * k);
        if (RectTransform* in = v.interior.get()) in->sizeDelta = Vector2{kTamanoMando, kTamanoMando} * k;
        // A frame around the chosen control: gold, red while a refusal is shown.
        const ScreenRect r = diseno_.Rect(p);
        // Top, bottom, left and right. The first two are longer by a bar at each end and so fill
        // the corners: for a control at (100, 200) of 50x40, the top bar starts at (96, 196) and
        // is 58x4, the left one starts at (96, 200) and is 4x40.
        const ScreenRect lados[4] = {{r.x - kMarco, r.y - kMarco, r.w + 2 * kMarco, kMarco},
                                     {r.x - kMarco, r.yMax(), r.w + 2 * kMarco, kMarco},
                                     {r.x - kMarco, r.y, kMarco, r.h},
                                     {r.xMax(), r.y, kMarco, r.h}};
        for (int s = 0; s < 4; ++s) {
            Image* side = v.marco[s].get();
            if (!side) continue;
            // Every control owns a frame, and only the chosen one's is active.
            side->gameObject().SetActive(p == seleccion_);
            side->color = aviso ? kRed : kGold;
            EnsureRectTransform(side->gameObject())
                .Place({0, 0}, lados[s].center(), {lados[s].w, lados[s].h});
        }
    }
    if (Text* t = txtTamano_.get()) {
        std::string size = T(TextKey::TxtTamano, "Tamaño");
        t->text = NombreDe(seleccion_) + " - " + size + " " + std::to_string(diseno_.pieza(seleccion_).escala) + " %";
    }
}

std::optional<PiezaTactil> EditorDisenoTactil::PiezaEn(Vector2 p) const {
    // Runs against creation order, so that the control drawn on top would win if two rectangles
    // held the point. The test uses the rectangle, not the picture's round shape.
    for (int i = kPiezasTactiles - 1; i >= 0; --i)
        if (diseno_.Rect(static_cast<PiezaTactil>(i)).Contains(p)) return static_cast<PiezaTactil>(i);
    return std::nullopt;
}

// Called with -1 it finds a free slot, as that is the id of an unused Dedo. Null means that the
// pointer is not tracked or, for -1, that both slots are taken.
EditorDisenoTactil::Dedo* EditorDisenoTactil::DedoDe(int id) {
    for (Dedo& d : dedos_)
        if (d.id == id) return &d;
    return nullptr;
}

void EditorDisenoTactil::OnPointerDown(const PointerEvent& e) {
    Dedo* d = DedoDe(-1);
    if (!d) return; // a third finger changes nothing
    *d = Dedo{};
    d->id = e.pointerId;
    d->pulsado = d->ahora = e.position;
    if (const auto p = PiezaEn(e.position)) {
        d->sobrePieza = true;
        d->pieza = *p;
        // The centre at the moment of the press is the base for the whole drag; OnDrag adds the
        // finger's total travel to it.
        d->centroInicial = diseno_.pieza(*p).centro;
        Seleccionar(*p);
    }
    // Two fingers down, one of them on the chosen control: a pinch sizes it.
    Dedo& a = dedos_[0];
    Dedo& b = dedos_[1];
    // Seleccionar has already run for this finger, so a second finger landing on a control makes
    // that one the pinched control. If it lands beside the controls, the first finger's control is
    // sized, provided it is still the chosen one.
    if (a.id >= 0 && b.id >= 0 && ((a.sobrePieza && a.pieza == seleccion_) || (b.sobrePieza && b.pieza == seleccion_))) {
        pellizco_ = true;
        // At least one pixel, because OnDrag divides by this distance and both fingers may report
        // the same point.
        distanciaPellizco_ = std::max(1.0f, (a.ahora - b.ahora).Length());
        escalaPellizco_ = diseno_.pieza(seleccion_).escala;
    }
}

void EditorDisenoTactil::OnPointerUp(const PointerEvent& e) {
    if (Dedo* d = DedoDe(e.pointerId)) *d = Dedo{};
    pellizco_ = false;
    // The other finger, if still down, drags on from where the control is now.
    for (Dedo& d : dedos_)
        if (d.id >= 0 && d.sobrePieza) {
            // Without this new starting point the next drag would apply all the travel made during
            // the pinch at once, and the control would jump.
            d.pulsado = d.ahora;
            d.centroInicial = diseno_.pieza(d.pieza).centro;
        }
    if (pendiente_) Guardar();
}

// The movement that starts the drag counts too, so it is handled like the ones after it.
void EditorDisenoTactil::OnBeginDrag(const PointerEvent& e) { OnDrag(e); }

void EditorDisenoTactil::OnDrag(const PointerEvent& e) {
    Dedo* d = DedoDe(e.pointerId);
    if (!d) return;
    d->ahora = e.position;
    if (pellizco_) {
        const float dist = (dedos_[0].ahora - dedos_[1].ahora).Length();
        // Always taken from the values at the start of the pinch, so rounding does not add up:
        // fingers 200 pixels apart at 100 % and now 250 apart give 125 %. While pinching, no
        // control is moved.
        const int escala = static_cast<int>(std::lround(escalaPellizco_ * dist / distanciaPellizco_));
        // Small finger movements often round to the present size; leaving here spares a redraw and
        // a needless store.
        if (escala == diseno_.pieza(seleccion_).escala) return;
        Avisar(diseno_.CambiarEscala(seleccion_, escala));
        pendiente_ = true;
        return;
    }
    // The control keeps the offset at which it was grabbed (nothing is lost to the drag
    // threshold).
    if (d->sobrePieza) Mover(d->pieza, d->centroInicial + (e.position - d->pulsado));
}

void EditorDisenoTactil::Update() {
    if (!abierto()) return;
    Engine& engine = Engine::Current();
    if (pantallaVista_ != engine.app().displayChanges()) {
        // The window went to another screen: that screen's layout is the one to edit (a
        // drag under way is dropped, it was meant for the other one).
        pendiente_ = false;
        // Remembered so that the reload happens once per change of screen.
        pantallaVista_ = engine.app().displayChanges();
        diseno_ = DisenoTactil::Cargar();
        Textos();
        Refrescar();
    }
    const Input& in = engine.input();
    const auto pad = in.padButtonDownThisFrame();
    if (in.GetKeyDown(Key::Escape) || pad == PadButton::B) {
        // Returns at once, so no other key pressed in this frame edits a page that has just
        // closed.
        Cerrar();
        return;
    }
    if (in.GetKeyDown(Key::Tab) || in.GetKeyDown(Key::Return)) {
        const bool back = in.GetKey(Key::LeftShift) || in.GetKey(Key::RightShift);
        Seleccionar(Siguiente(seleccion_, back ? -1 : 1));
    }
    if (in.GetKeyDown(Key::Plus) || pad == PadButton::RightShoulder) CambiarEscala(+1);
    if (in.GetKeyDown(Key::Minus) || pad == PadButton::LeftShoulder) CambiarEscala(-1);
    if (in.GetKeyDown(Key::R) || pad == PadButton::Y) Restablecer();

    Vector2 dir{0, 0};
    if (in.GetKey(Key::Left)) dir.x -= 1;
    if (in.GetKey(Key::Right)) dir.x += 1;
    // Up lowers y, since the view's y grows downwards. Opposite keys cancel out and count as no
    // movement.
    if (in.GetKey(Key::Up)) dir.y -= 1;
    if (in.GetKey(Key::Down)) dir.y += 1;
    if (dir != Vector2{0, 0}) {
        // At least a pixel a frame, however fast the frames come.
        const float step = std::max(1.0f, std::round(kPixelesPorSegundo * engine.time().unscaledDeltaTime()));
        Mover(seleccion_, diseno_.pieza(seleccion_).centro + dir * step);
    } else if (pendiente_ && dedos_[0].id < 0 && dedos_[1].id < 0) {
        Guardar();
    }
    if (avisoHasta_ >= 0 && engine.time().unscaledTime() >= avisoHasta_) {
        // Back to "no notice" before the redraw, which then brings back the help line and the gold
        // frame.
        avisoHasta_ = -1;
        Refrescar();
    }
}

} // namespace lb
