/*
 * Keeps a touch layout legal while it is edited, and turns it to and from the text held in the
 * preferences. Mover and CambiarEscala build a trial piece, pull its centre into the zone with
 * CentroDentro and write it back only once Cabe accepts it, so a valid layout stays valid. Cargar
 * finds the text under the key from Clave and passes it through DesdeTexto, which ends in Valido.
 * Guardar and Restablecer raise one shared counter that tells users of a layout to load it again.
 */
#include "character/DisenoTactil.hpp"

#include "platform/App.hpp"
#include "platform/Engine.hpp"
#include "platform/Log.hpp"
#include "platform/ui/Canvas.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace lb {

namespace {
// Shared by all layouts and never reset; only a difference from the last value seen has meaning.
unsigned g_cambios = 0;

// Rects that merely touch do not overlap; the tolerance absorbs float rounding of sizes.
constexpr float kTolerancia = 0.01f;

bool Solapan(const ScreenRect& a, const ScreenRect& b) {
    return a.x < b.xMax() - kTolerancia && b.x < a.xMax() - kTolerancia && a.y < b.yMax() - kTolerancia &&
           b.y < a.yMax() - kTolerancia;
}

// The tolerance widens the zone here, so a control flush with an edge still counts as inside.
bool Dentro(const ScreenRect& r, const ScreenRect& zona) {
    return r.x >= zona.x - kTolerancia && r.y >= zona.y - kTolerancia && r.xMax() <= zona.xMax() + kTolerancia &&
           r.yMax() <= zona.yMax() + kTolerancia;
}

// Dividing the percentage by 200 gives half the scaled size: the joystick at 150 % is 256 * 0.75 =
// 192 pixels from centre to edge.
Vector2 Mitad(PiezaTactil p, int escala) { return DisenoTactil::TamanoBase(p) * (static_cast<float>(escala) / 200.0f); }

ScreenRect RectDe(PiezaTactil p, const DisenoTactil::Pieza& pieza) {
    const Vector2 m = Mitad(p, pieza.escala);
    return {pieza.centro.x - m.x, pieza.centro.y - m.y, m.x * 2, m.y * 2};
}

// The nearest whole-pixel centre that keeps the control inside the zone: layouts are stored
// in whole pixels, so they are made of whole pixels from the start.
Vector2 CentroDentro(PiezaTactil p, int escala, Vector2 c) {
    const ScreenRect z = DisenoTactil::Zona();
    const Vector2 m = Mitad(p, escala);
    // The limits round inwards because half sizes can be fractional: shoot at 110 % has a half of
    // 82.5, so x runs from 83 to 1197. std::clamp needs low <= high, which holds since the largest
    // control, 384 pixels, fits the 540-pixel height of the zone.
    const float x = std::clamp(std::round(c.x), std::ceil(z.x + m.x), std::floor(z.xMax() - m.x));
    const float y = std::clamp(std::round(c.y), std::ceil(z.y + m.y), std::floor(z.yMax() - m.y));
    return {x, y};
}

bool LeerEntero(std::string_view text, int& out) {
    if (text.empty()) return false;
    const char* end = text.data() + text.size();
    const auto r = std::from_chars(text.data(), end, out);
    // Success needs the whole text consumed, so "12a" fails, as does a number too large for int.
    return r.ec == std::errc() && r.ptr == end;
}
} // namespace

const char* DisenoTactil::NombreObjeto(PiezaTactil p) {
    switch (p) {
    case PiezaTactil::Joystick: return "Joystick";
    case PiezaTactil::Disparar: return "BtnDisparar";
    case PiezaTactil::Saltar: return "BtnSaltar";
    }
    return "";
}

Vector2 DisenoTactil::TamanoBase(PiezaTactil p) {
    switch (p) {
    case PiezaTactil::Joystick: return {256, 256};
    case PiezaTactil::Disparar: return {150, 150};
    case PiezaTactil::Saltar: return {170, 170};
    }
    return {};
}

ScreenRect DisenoTactil::Zona() { return {0, kZonaHud, Canvas::kViewWidth, Canvas::kViewHeight - kZonaHud}; }

DisenoTactil DisenoTactil::PorDefecto() {
    // Where the level's control canvas puts them: the joystick bottom-left, shoot and jump
    // bottom-right within reach of the right thumb.
    DisenoTactil d;
    // Each entry is centre, then percent. Shoot spans x 875 to 1025 and jump 1055 to 1225, which
    // leaves 30 pixels between them.
    d.piezas_[static_cast<size_t>(PiezaTactil::Joystick)] = {{170, 550}, 100};
    d.piezas_[static_cast<size_t>(PiezaTactil::Disparar)] = {{950, 610}, 100};
    d.piezas_[static_cast<size_t>(PiezaTactil::Saltar)] = {{1140, 570}, 100};
    return d;
}

ScreenRect DisenoTactil::Rect(PiezaTactil p) const { return RectDe(p, pieza(p)); }

bool DisenoTactil::Cabe(PiezaTactil p, const Pieza& candidata) const {
    if (candidata.escala < kEscalaMin || candidata.escala > kEscalaMax) return false;
    if (!std::isfinite(candidata.centro.x) || !std::isfinite(candidata.centro.y)) return false;
    const ScreenRect r = RectDe(p, candidata);
    if (!Dentro(r, Zona())) return false;
    for (int i = 0; i < kPiezasTactiles; ++i) {
        const auto otra = static_cast<PiezaTactil>(i);
        // The control's own stored place is skipped, or a small move would collide with where it
        // stands now.
        if (otra != p && Solapan(r, Rect(otra))) return false;
    }
    return true;
}

bool DisenoTactil::Valido() const {
    for (int i = 0; i < kPiezasTactiles; ++i) {
        const auto p = static_cast<PiezaTactil>(i);
        if (!Cabe(p, pieza(p))) return false;
    }
    return true;
}

DisenoTactil::Resultado DisenoTactil::Mover(PiezaTactil p, Vector2 centro) {
    Pieza& actual = piezas_[static_cast<size_t>(p)];
    Pieza pedida = actual;
    pedida.centro = CentroDentro(p, actual.escala, centro);
    // Compared with the rounded request, so losing a fraction of a pixel is not reported as
    // hitting the border.
    const bool borde = std::round(centro.x) != pedida.centro.x || std::round(centro.y) != pedida.centro.y;
    if (Cabe(p, pedida)) {
        actual = pedida;
        return borde ? Resultado::Borde : Resultado::Hecho;
    }
    // Against another control: slide along its edge (keep one of the two moves), or else
    // go as far as it lets along the way.
    const Vector2 desde = actual.centro;
    // Each trial keeps one axis of the request and the old value of the other; the longer move is
    // tried first.
    Pieza soloX = pedida, soloY = pedida;
    soloX.centro.y = desde.y;
    soloY.centro.x = desde.x;
    const float dx = std::fabs(soloX.centro.x - desde.x), dy = std::fabs(soloY.centro.y - desde.y);
    const Pieza* primero = dx >= dy ? &soloX : &soloY;
    const Pieza* segundo = dx >= dy ? &soloY : &soloX;
    // A trial equal to the current piece is no move at all; accepting it would end the search
    // before the halving below.
    if (Cabe(p, *primero) && *primero != actual) {
        actual = *primero;
        return Resultado::Solape;
    }
    if (Cabe(p, *segundo) && *segundo != actual) {
        actual = *segundo;
        return Resultado::Solape;
    }
    // Halves the path between the current centre (bien) and the refused one (mal); 12 rounds
    // narrow it to 1/4096, under a pixel on this view. Shoot dragged from 950 to 1000 at y 610
    // meets jump's left edge at 1055 and stops at 980, as 980 + 75 = 1055.
    float bien = 0, mal = 1;
    for (int i = 0; i < 12; ++i) {
        const float t = (bien + mal) * 0.5f;
        Pieza prueba = actual;
        prueba.centro = CentroDentro(p, actual.escala, desde + (pedida.centro - desde) * t);
        (Cabe(p, prueba) ? bien : mal) = t;
    }
    Pieza tope = actual;
    tope.centro = CentroDentro(p, actual.escala, desde + (pedida.centro - desde) * bien);
    // Checked again because bien may still be 0, the one position the loop never tested.
    if (Cabe(p, tope)) actual = tope;
    return Resultado::Solape;
}

DisenoTactil::Resultado DisenoTactil::CambiarEscala(PiezaTactil p, int escala) {
    Pieza& actual = piezas_[static_cast<size_t>(p)];
    const int limitada = std::clamp(escala, kEscalaMin, kEscalaMax);
    // At 150, a request for 160 changes nothing and gives Limite, while at 140 it goes on to grow
    // the control to 150 and also ends in Limite.
    if (limitada == actual.escala) return limitada == escala ? Resultado::Hecho : Resultado::Limite;
    Pieza pedida = actual;
    pedida.escala = limitada;
    // Growth near a border shifts the centre: the default joystick at 150 % goes from (170, 550)
    // to (192, 528).
    pedida.centro = CentroDentro(p, limitada, actual.centro);
    if (!Cabe(p, pedida)) return Resultado::Solape;
    const bool borde = pedida.centro != actual.centro;
    actual = pedida;
    if (limitada != escala) return Resultado::Limite;
    return borde ? Resultado::Borde : Resultado::Hecho;
}

// The order is that of the enum's values, so reordering PiezaTactil would change what stored texts
// mean. The defaults give "170,550,100;950,610,100;1140,570,100".
std::string DisenoTactil::Texto() const {
    std::string out;
    for (int i = 0; i < kPiezasTactiles; ++i) {
        const Pieza& p = piezas_[static_cast<size_t>(i)];
        if (i) out += ';';
        out += std::to_string(static_cast<int>(std::lround(p.centro.x))) + ',' +
               std::to_string(static_cast<int>(std::lround(p.centro.y))) + ',' + std::to_string(p.escala);
    }
    return out;
}

std::optional<DisenoTactil> DisenoTactil::DesdeTexto(std::string_view text) {
    DisenoTactil d;
    for (int i = 0; i < kPiezasTactiles; ++i) {
        const size_t fin = text.find(';');
        const bool ultima = i == kPiezasTactiles - 1;
        // The last part must have no ";" after it and the others must have one, so too few or too
        // many controls both fail; the commas below follow the same rule.
        if (ultima != (fin == std::string_view::npos)) return std::nullopt;
        std::string_view parte = text.substr(0, fin);
        text = ultima ? std::string_view() : text.substr(fin + 1);
        int v[3];
        for (int k = 0; k < 3; ++k) {
            const size_t coma = parte.find(',');
            if ((k == 2) != (coma == std::string_view::npos)) return std::nullopt;
            if (!LeerEntero(parte.substr(0, coma), v[k])) return std::nullopt;
            parte = k == 2 ? std::string_view() : parte.substr(coma + 1);
        }
        // Far outside the view (and no abs() of the most negative int).
        for (int k = 0; k < 2; ++k)
            if (v[k] < -100000 || v[k] > 100000) return std::nullopt;
        d.piezas_[static_cast<size_t>(i)] = {{static_cast<float>(v[0]), static_cast<float>(v[1])}, v[2]};
    }
    // Overlaps can be judged only now, with every control read.
    if (!d.Valido()) return std::nullopt;
    return d;
}

std::string DisenoTactil::Clave(const App& app) {
    const App::Display& d = app.display();
    std::string key = std::string(kPrefijoClave) + "/";
    if (d.name.empty() && d.width <= 0 && d.height <= 0) return key + "none";
    // The name comes from the screen itself: kept short and plain in the preferences.
    std::string name = d.name.substr(0, 48);
    // Works byte by byte, so a character of several bytes becomes several "_". A 1920x1080 screen
    // named "Panel/1" gives "DisenoTactil/Panel_1 1920x1080".
    for (char& c : name) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                           c == ' ' || c == '-' || c == '.' || c == '(' || c == ')';
        if (!plain) c = '_';
    }
    return key + name + " " + std::to_string(d.width) + "x" + std::to_string(d.height);
}

DisenoTactil DisenoTactil::Cargar() {
    if (!Engine::HasCurrent()) return PorDefecto();
    App& app = Engine::Current().app();
    const std::string key = Clave(app);
    if (!app.prefs().HasKey(key)) return PorDefecto();
    // A refused text is left in the preferences; the next Guardar or Restablecer replaces or
    // removes it.
    if (auto d = DesdeTexto(app.prefs().GetString(key))) return *d;
    Log::Line("Touch layout \"" + key + "\" is unreadable or breaks the rules; the defaults are used");
    return PorDefecto();
}

void DisenoTactil::Guardar() const {
    // Counted even without an engine, when nothing is stored.
    ++g_cambios;
    if (!Engine::HasCurrent()) return;
    App& app = Engine::Current().app();
    app.prefs().SetString(Clave(app), Texto());
}

void DisenoTactil::Restablecer() {
    ++g_cambios;
    if (!Engine::HasCurrent()) return;
    App& app = Engine::Current().app();
    // Removing the key, rather than storing the defaults, makes Cargar fall back to PorDefecto.
    app.prefs().DeleteKey(Clave(app));
}

unsigned DisenoTactil::cambios() { return g_cambios; }

} // namespace lb
