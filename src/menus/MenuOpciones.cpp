/*
 * Builds the options screen in code, reads its choices from the shared settings and writes them
 * back. Awake makes the opening button, the hidden screen with its two pages and the touch-layout
 * editor; Abrir, Cerrar and MostrarPagina then only switch those objects on and off. Each value
 * row holds a pair of functions, one changing the setting and one giving its text, and Refrescar
 * rereads them after a change. Rebinding runs over several frames: a click in a cell starts the
 * wait, Update polls through Asignar, and the result is saved or refused. A counter shared by all
 * instances tells other code whether a screen is open.
 */
#include "menus/MenuOpciones.hpp"

#include "level/Asistencias.hpp"
#include "localisation/AsignadorTextos.hpp"
#include "localisation/ControladorDiccionarios.hpp"
#include "menus/EditorDisenoTactil.hpp"
#include "menus/Opciones.hpp"
#include "platform/App.hpp"
#include "platform/Engine.hpp"
#include "platform/Fields.hpp"
#include "platform/GameObject.hpp"
#include "platform/Input.hpp"
#include "platform/Scene.hpp"
#include "platform/render/Resources.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/Text.hpp"

#include <algorithm>

namespace lb {

namespace {
// Number of screens open now, over all instances. Abrir raises it, and Cerrar, or OnDestroy for a
// screen still open, lowers it, so each opening must be matched by exactly one of these.
int g_abiertos = 0;

constexpr Color kInk{0.118f, 0.133f, 0.2f, 1};
constexpr Color kLight{0.957f, 0.945f, 0.918f, 1};
constexpr Color kGold{1, 0.82f, 0.25f, 1};
// Row n of the options page has its centre at 168 + 52 * n: row 0 at 168, row 3 at 324.
constexpr float kFila0 = 168, kPasoFila = 52;

std::string T(TextKey k, const char* spanish) { return ControladorDiccionarios::ObtenerTexto(k, spanish); }

// With both anchors in one corner and the pivot in the middle, pos is the centre of the rectangle
// measured from the parent's corner. The pages fill the 1280x720 view, so what is placed on them
// can use view pixels directly: centre {640, 360} with size {1280, 720} covers it all.
void Place(GameObject& g, Vector2 pos, Vector2 size) {
    RectTransform& rt = EnsureRectTransform(g);
    rt.anchorMin = rt.anchorMax = {0, 0};
    rt.pivot = {0.5f, 0.5f};
    rt.anchoredPosition = pos;
    rt.sizeDelta = size;
}

Text& Label(GameObject& parent, const char* name, Vector2 pos, Vector2 size, const std::string& text, int fontSize,
            TextAnchor align, Color color) {
    GameObject* g = parent.scene().CreateObject(name, &parent.transform());
    Place(*g, pos, size);
    Text* t = g->AddComponent<Text>();
    t->text = text;
    t->fontSize = fontSize;
    t->alignment = align;
    t->color = color;
    // A caption must not take the pointer, or it would block the button it lies on.
    t->raycastTarget = false;
    return *t;
}

// A caption that follows the language when the player changes it here: the scene's own
// assigner keeps its Spanish and shows it anew (AsignadorTextos::ReaplicarTodos).
Text& Localizar(Text& t, TextKey key, const char* spanish) {
    // The Spanish goes in before the assigner is added, so it is already there for the assigner to
    // keep.
    t.text = spanish;
    auto* a = t.gameObject().AddComponent<AsignadorTextos>();
    a->textKey = key;
    a->Reaplicar(); // it may have woken with its default key
    return t;
}

std::string OnOff(bool on) { return on ? T(TextKey::TxtActivado, "Sí") : T(TextKey::TxtDesactivado, "No"); }
} // namespace

void MenuOpciones::Load(Fields& f) {
    f.Read("posicionBoton", posicionBoton);
    f.Read("tamanoBoton", tamanoBoton);
}

void MenuOpciones::Awake() {
    // The button's position is in view pixels whatever the host's own rect.
    EnsureRectTransform(gameObject()).Stretch();
    Ref<Text> etiqueta;
    // The button is built with an empty label, whose Text comes back in etiqueta so that Localizar
    // can fill it below.
    Boton(gameObject(), "BtnOpciones", posicionBoton, tamanoBoton, "", &etiqueta).onClick.AddListener([this] {
        Abrir();
    });
    Localizar(*etiqueta, TextKey::TxtOpciones, "OPCIONES");

    // The screen: its own canvas over every menu and panel, a plate that takes every click
    // behind it, and the two pages.
    GameObject* p = gameObject().scene().CreateObject("PantallaOpciones");
    // Set before the pages are built, because Pagina parents each of them to pantalla_.
    pantalla_ = p;
    Place(*p, {640, 360}, {1280, 720});
    Canvas* canvas = p->AddComponent<Canvas>();
    canvas->sortingOrder = 60;
    canvas->navigation = true;
    GameObject* bloqueo = p->scene().CreateObject("Bloqueo", &p->transform());
    Place(*bloqueo, {640, 360}, {1280, 720});
    bloqueo->AddComponent<Image>()->color = {0.08f, 0.1f, 0.16f, 0.9f};
    ConstruirOpciones();
    ConstruirControles();
    // Hidden only once everything is built. The object's active flag is also the open state that
    // abierto() reads, so this is what makes the screen start closed.
    p->SetActive(false);

    GameObject* e = gameObject().scene().CreateObject("PantallaDisenoTactil");
    editor_ = e->AddComponent<EditorDisenoTactil>();
    // Undoes what AbrirDisenoTactil did: the canvas is drawn again and a page is shown. The screen
    // itself stayed active meanwhile, so the open count is not touched.
    editor_->alCerrar = [this] {
        // Back on the options page.
        if (Canvas* c = pantalla_ ? pantalla_->GetComponent<Canvas>() : nullptr) c->drawn = true;
        MostrarPagina(false);
    };
    e->SetActive(false);
}

void MenuOpciones::OnDestroy() {
    // The count is settled first, while pantalla_ can still answer abierto(). The screen and the
    // editor were created without a parent, so they do not go with the host object and are
    // destroyed by hand.
    if (abierto()) --g_abiertos;
    if (GameObject* p = pantalla_.get()) p->scene().Destroy(*p);
    if (EditorDisenoTactil* e = editor_.get()) e->gameObject().scene().Destroy(e->gameObject());
}

// Makes a page that fills the view, with its panel and a title that follows the language. It is
// left active; MostrarPagina decides which page is seen.
GameObject& MenuOpciones::Pagina(const char* name, TextKey titulo, const char* spanishTitle) {
    GameObject* page = pantalla_->scene().CreateObject(name, &pantalla_->transform());
    Place(*page, {640, 360}, {1280, 720});
    GameObject* fondo = page->scene().CreateObject("Fondo", &page->transform());
    Place(*fondo, {640, 372}, {1040, 690});
    Image* img = fondo->AddComponent<Image>();
    img->sprite = Resources::LoadSprite("Sprites/UI:Panel");
    img->raycastTarget = true;
    Localizar(Label(*page, "Titulo", {640, 92}, {900, 70}, "", 44, TextAnchor::MiddleCenter, kLight), titulo,
              spanishTitle)
        .bold = true;
    return *page;
}

Button& MenuOpciones::Boton(GameObject& parent, const char* name, Vector2 pos, Vector2 size,
                            const std::string& label, Ref<Text>* labelOut) {
    GameObject* g = parent.scene().CreateObject(name, &parent.transform());
    Place(*g, pos, size);
    Image* img = g->AddComponent<Image>();
    img->sprite = Resources::LoadSprite("Sprites/UI:Boton");
    Button* b = g->AddComponent<Button>();
    // The label starts with the button's own position and size, but Stretch then makes it fill the
    // button, so those values do not last. The height picks the font: a 64 high button gets 28, a
    // 46 high "<" gets 26.
    Text& t = Label(*g, "Texto", pos, size, label, size.y >= 60 ? 28 : 26, TextAnchor::MiddleCenter, kInk);
    EnsureRectTransform(t.gameObject()).Stretch();
    t.bold = true;
    if (labelOut) *labelOut = &t;
    return *b;
}

Button& MenuOpciones::Boton(GameObject& parent, const char* name, Vector2 pos, Vector2 size, TextKey key,
                            const char* spanish) {
    Ref<Text> label;
    Button& b = Boton(parent, name, pos, size, "", &label);
    Localizar(*label, key, spanish);
    return b;
}

// Adds one setting as a row: caption, "<", value and ">". The buttons call cambiar with -1 or +1
// and then Refrescar, which asks mostrar for the new text, so a row keeps no copy of its value.
void MenuOpciones::FilaValor(GameObject& page, int fila, TextKey key, const char* spanish,
                             std::function<void(int)> cambiar, std::function<std::string()> mostrar) {
    const float y = kFila0 + kPasoFila * static_cast<float>(fila);
    Localizar(Label(page, "Etiqueta", {370, y}, {420, 46}, "", 28, TextAnchor::MiddleLeft, kLight), key, spanish);
    Fila f;
    f.cambiar = std::move(cambiar);
    f.mostrar = std::move(mostrar);
    f.valor = &Label(page, "Valor", {860, y}, {300, 46}, "", 28, TextAnchor::MiddleCenter, kGold);
    // The listeners keep the index and not a reference, since push_back may move the rows as
    // filas_ grows. The index becomes valid with the push_back at the end, long before a click can
    // use it, and stays right as long as rows are only appended.
    const size_t index = filas_.size();
    Boton(page, "Menos", {670, y}, {64, 46}, "<").onClick.AddListener([this, index] {
        filas_[index].cambiar(-1);
        Refrescar();
    });
    Boton(page, "Mas", {1050, y}, {64, 46}, ">").onClick.AddListener([this, index] {
        filas_[index].cambiar(+1);
        Refrescar();
    });
    filas_.push_back(std::move(f));
}

void MenuOpciones::ConstruirOpciones() {
    GameObject& page = Pagina("PaginaOpciones", TextKey::TxtOpciones, "OPCIONES");
    paginaOpciones_ = &page;
    // A step past either end stays at the end: "<" at 0 gives 0 again, and ">" at kVolumenMax
    // leaves the maximum.
    auto volumen = [](int actual, int paso) { return std::clamp(actual + paso, 0, Opciones::kVolumenMax); };
    // One bar for each step, then the percentage: 7 gives "|||||||  70 %". The volume must not be
    // negative, as it becomes a string length.
    auto barra = [](int v) { return std::string(static_cast<size_t>(v), '|') + "  " + std::to_string(v * 10) + " %"; };
    int fila = 0;
    FilaValor(page, fila++, TextKey::TxtVolMusica, "Volumen de la música",
              [volumen](int d) { Opciones::SetVolumenMusica(volumen(Opciones::VolumenMusica(), d)); },
              [barra] { return barra(Opciones::VolumenMusica()); });
    FilaValor(page, fila++, TextKey::TxtVolEfectos, "Volumen de los efectos",
              [volumen](int d) { Opciones::SetVolumenEfectos(volumen(Opciones::VolumenEfectos(), d)); },
              [barra] { return barra(Opciones::VolumenEfectos()); });
    // With two states the direction does not matter, so both buttons flip the value; the two
    // assists below work the same way.
    FilaValor(page, fila++, TextKey::TxtPantallaCompleta, "Pantalla completa",
              [](int) { Opciones::SetPantallaCompleta(!Opciones::PantallaCompleta()); },
              [] { return OnOff(Opciones::PantallaCompleta()); });
    FilaValor(
        page, fila++, TextKey::TxtIdioma, "Idioma",
        [](int d) {
            // The empty code stands for the device's language, and a code not listed here counts
            // as that one too. Adding 3 keeps the sum from going negative before the remainder:
            // "<" from "" gives (0 - 1 + 3) % 3 = 2, "en", and ">" from "en" gives 6 % 3 = 0, back
            // to "".
            static const char* const kCodes[] = {"", "es", "en"};
            const std::string now = Opciones::Idioma();
            int i = now == "es" ? 1 : now == "en" ? 2 : 0;
            Opciones::SetIdioma(kCodes[(i + d + 3) % 3]);
        },
        [] {
            const std::string code = Opciones::Idioma();
            if (code == "es") return T(TextKey::TxtIdiomaEspanol, "Español");
            if (code == "en") return T(TextKey::TxtIdiomaIngles, "Inglés");
            return T(TextKey::TxtIdiomaDispositivo, "Del dispositivo");
        });
    FilaValor(
        page, fila++, TextKey::TxtControlesTactiles, "Controles táctiles",
        [](int d) {
            // Goes round the three modes as the language row does, which relies on the values of
            // ModoTactil being 0, 1 and 2. A fourth mode would need both 3s changed and a case in
            // the text below.
            const int m = (static_cast<int>(Opciones::ControlesTactiles()) + d + 3) % 3;
            Opciones::SetControlesTactiles(static_cast<ModoTactil>(m));
        },
        [] {
            switch (Opciones::ControlesTactiles()) {
            case ModoTactil::Siempre: return T(TextKey::TxtSiempre, "Siempre");
            case ModoTactil::Nunca: return T(TextKey::TxtNunca, "Nunca");
            case ModoTactil::Auto: break;
            }
            return T(TextKey::TxtAuto, "Automático");
        });
    FilaValor(page, fila++, TextKey::TxtAsistBateria, "Batería más lenta",
              [](int) { Asistencias::SetBateriaLenta(!Asistencias::BateriaLenta()); },
              [] { return OnOff(Asistencias::BateriaLenta()); });
    FilaValor(page, fila++, TextKey::TxtAsistSinDanio, "Sin daño",
              [](int) { Asistencias::SetSinDanio(!Asistencias::SinDanio()); },
              [] { return OnOff(Asistencias::SinDanio()); });
    // The buttons follow the rows, so adding a row moves them down. With seven rows y is 168 + 364
    // + 24 = 556 and the back button is centred at 636, ending at 668; the panel ends at 717,
    // which leaves no room for another full row.
    const float y = kFila0 + kPasoFila * static_cast<float>(fila) + 24;
    Boton(page, "BtnControles", {470, y}, {340, 64}, TextKey::TxtControles, "CONTROLES").onClick.AddListener([this] {
        MostrarPagina(true);
    });
    Boton(page, "BtnDisenoTactil", {810, y}, {340, 64}, TextKey::TxtDisenoTactil, "DISEÑO TÁCTIL")
        .onClick.AddListener([this] { AbrirDisenoTactil(); });
    Boton(page, "BtnAtras", {640, y + 80}, {340, 64}, TextKey::TxtVolver, "Volver").onClick.AddListener([this] {
        Cerrar();
    });
}

void MenuOpciones::ConstruirControles() {
    GameObject& page = Pagina("PaginaControles", TextKey::TxtControles, "CONTROLES");
    paginaControles_ = &page;
    Localizar(Label(page, "EtqTeclado", {760, 150}, {260, 40}, "", 26, TextAnchor::MiddleCenter, kGold),
              TextKey::TxtTeclado, "Teclado");
    Localizar(Label(page, "EtqMando", {1005, 150}, {240, 40}, "", 26, TextAnchor::MiddleCenter, kGold), TextKey::TxtMando,
              "Mando");
    for (int i = 0; i < kPlayerActionCount; ++i) {
        const auto a = static_cast<PlayerAction>(i);
        // The row at index 4 is centred at 436, above the message line at 500. One more would fall
        // at 494, on top of that line.
        const float y = 204 + 58.0f * static_cast<float>(i);
        // Boton fills f.tecla and f.boton before it returns and does not keep their addresses, so
        // a local row can be copied into the vector afterwards. The listeners capture the action,
        // not the row.
        FilaControl f{a, {}, {}, {}};
        // Its name is set with the keys (Refrescar), in the language of the moment.
        f.nombre = &Label(page, "Etiqueta", {380, y}, {380, 46}, NombreAccion(a), 28, TextAnchor::MiddleLeft, kLight);
        Boton(page, "Tecla", {760, y}, {250, 50}, "", &f.tecla).onClick.AddListener([this, a] {
            EsperarTecla(a, false);
        });
        Boton(page, "BotonMando", {1005, y}, {220, 50}, "", &f.boton).onClick.AddListener([this, a] {
            EsperarTecla(a, true);
        });
        filasControl_.push_back(f);
    }
    txtMensaje_ = &Label(page, "TxtMensaje", {640, 500}, {980, 44}, "", 26, TextAnchor::MiddleCenter, kGold);
    Boton(page, "BtnRestablecer", {470, 580}, {340, 64}, TextKey::TxtRestablecer, "Restablecer")
        .onClick.AddListener([this] {
            Input& in = Engine::Current().input();
            // The defaults are saved at once, as a new binding is. A wait in progress is dropped
            // too, otherwise the next press would still be bound over the restored keys.
            in.bindings().ResetToDefaults();
            in.bindings().Save(Engine::Current().app().prefs());
            esperando_ = false;
            if (Text* m = txtMensaje_.get()) m->text.clear();
            Refrescar();
        });
    Boton(page, "BtnAtras", {810, 580}, {340, 64}, TextKey::TxtVolver, "Volver").onClick.AddListener([this] {
        MostrarPagina(false);
    });
}

std::string MenuOpciones::NombreAccion(PlayerAction a) const {
    switch (a) {
    case PlayerAction::Left: return T(TextKey::TxtIzquierda, "Izquierda");
    case PlayerAction::Right: return T(TextKey::TxtDerecha, "Derecha");
    case PlayerAction::Jump: return T(TextKey::TxtSaltar, "Saltar");
    case PlayerAction::Shoot: return T(TextKey::TxtDisparar, "Disparar");
    case PlayerAction::Pause: return T(TextKey::TxtPausa, "Pausa");
    case PlayerAction::Count: break;
    }
    return {};
}

// Writes the texts of both pages, the hidden one included, from the current settings and bindings,
// so it can be called after any change. While a press is awaited, "..." replaces the name in just
// one cell: the one whose action and device, keyboard or controller, are awaited.
void MenuOpciones::Refrescar() {
    for (Fila& f : filas_)
        if (Text* t = f.valor.get()) t->text = f.mostrar();
    const KeyBindings& b = Engine::Current().input().bindings();
    for (FilaControl& f : filasControl_) {
        if (Text* t = f.nombre.get()) t->text = NombreAccion(f.accion);
        const bool waitingHere = esperando_ && esperandoAccion_ == f.accion;
        if (Text* t = f.tecla.get())
            t->text = waitingHere && !esperandoMando_ ? "..." : std::string(KeyName(b.key(f.accion)));
        if (Text* t = f.boton.get())
            t->text = waitingHere && esperandoMando_ ? "..." : std::string(PadButtonName(b.button(f.accion)));
    }
}

// Changing page gives up a pending wait and clears the message, so coming back to the controls
// page starts with neither.
void MenuOpciones::MostrarPagina(bool controles) {
    esperando_ = false;
    if (Text* m = txtMensaje_.get()) m->text.clear();
    if (GameObject* g = paginaOpciones_.get()) g->SetActive(!controles);
    if (GameObject* g = paginaControles_.get()) g->SetActive(controles);
    Refrescar();
}

void MenuOpciones::Abrir() {
    // The guard keeps a second call from raising the count twice for one opening.
    if (abierto() || !pantalla_) return;
    pantalla_->SetActive(true);
    ++g_abiertos;
    MostrarPagina(false);
}

void MenuOpciones::AbrirDisenoTactil() {
    if (!abierto() || !editor_) return;
    // The options stay open under the layout page (the pause keeps leaving the back key to
    // them), drawn no more and with no page to offer.
    esperando_ = false;
    if (GameObject* g = paginaOpciones_.get()) g->SetActive(false);
    if (GameObject* g = paginaControles_.get()) g->SetActive(false);
    // Only the drawing is turned off. Deactivating pantalla_ instead would make abierto() false
    // while the count stayed raised, and Cerrar would then return without lowering it.
    if (Canvas* c = pantalla_->GetComponent<Canvas>()) c->drawn = false;
    editor_->Abrir();
}

void MenuOpciones::Cerrar() {
    if (!abierto()) return;
    // The editor goes before the screen: its alCerrar callback shows the options page and draws
    // the canvas again, and the screen is hidden after that.
    if (editor_ && editor_->abierto()) editor_->Cerrar();
    esperando_ = false;
    pantalla_->SetActive(false);
    --g_abiertos;
}

bool MenuOpciones::abierto() const { return pantalla_ && pantalla_->activeSelf(); }
bool MenuOpciones::AlgunoAbierto() { return g_abiertos > 0; }
std::string MenuOpciones::mensaje() const { return txtMensaje_ ? txtMensaje_->text : std::string(); }

// Starts the wait for one cell. Choosing another cell meanwhile moves the wait there, since a
// single action and device are remembered.
void MenuOpciones::EsperarTecla(PlayerAction a, bool mando) {
    esperando_ = true;
    esperandoMando_ = mando;
    esperandoAccion_ = a;
    // The key or button that chose this cell is not the new one: wait from the next frame.
    esperaDesde_ = frame_ + 1;
    if (Text* m = txtMensaje_.get()) m->text = T(TextKey::TxtPulsaTecla, "Pulsa la nueva tecla...");
    Refrescar();
}

// Called by Update on each frame of the wait. With no press this frame it returns and the wait
// goes on; a press ends it, whether it is bound or refused.
void MenuOpciones::Asignar(PlayerAction a, bool mando) {
    Input& in = Engine::Current().input();
    KeyBindings& b = in.bindings();
    // Count means that no other action was named as the holder of the key.
    PlayerAction conflict = PlayerAction::Count;
    KeyBindings::Result r = KeyBindings::Result::Bound;
    std::string name;
    if (mando) {
        const auto button = in.padButtonDownThisFrame();
        if (!button) return;
        name = PadButtonName(*button);
        r = b.BindButton(a, *button, &conflict);
    } else {
        const auto key = in.physicalKeyDownThisFrame();
        if (!key) return;
        // Escape leaves the choice as it was (it stays the back key whatever is bound).
        if (*key == Key::Escape) {
            esperando_ = false;
            if (Text* m = txtMensaje_.get()) m->text.clear();
            Refrescar();
            return;
        }
        name = KeyName(*key);
        r = b.BindKey(a, *key, &conflict);
    }
    esperando_ = false;
    std::string msg;
    if (r == KeyBindings::Result::Bound) {
        // Only an accepted binding is written to the preferences. msg stays empty in that case,
        // which clears the prompt below.
        b.Save(Engine::Current().app().prefs());
    } else {
        msg = T(TextKey::TxtTeclaEnUso, "* ya está en uso");
        // The name takes the place of the first star, and the action that holds it follows: a key
        // named "J" already used to jump gives "J ya está en uso: Saltar" in Spanish. A text
        // without a star is shown as it is.
        if (const auto star = msg.find('*'); star != std::string::npos) msg.replace(star, 1, name);
        if (conflict != PlayerAction::Count) msg += ": " + NombreAccion(conflict);
    }
    if (Text* m = txtMensaje_.get()) m->text = msg;
    Refrescar();
}

void MenuOpciones::Update() {
    ++frame_;
    if (!abierto()) return;
    const Input& in = Engine::Current().input();
    if (esperando_) {
        if (frame_ >= esperaDesde_) Asignar(esperandoAccion_, esperandoMando_);
        // Nothing else is looked at while waiting, so the Escape that cancels a wait does not also
        // leave the page in the same frame.
        return;
    }
    // The layout page has the keys, and its back key is not this screen's.
    if (editor_ && (editor_->abierto() || editor_->cerradoEsteFrame())) return;
    if (in.GetKeyDown(Key::Escape)) {
        // Escape goes back one level: from the controls page to the options, and from the options
        // out of the screen.
        if (paginaControles_ && paginaControles_->activeSelf()) MostrarPagina(false);
        else Cerrar();
    }
}

} // namespace lb
