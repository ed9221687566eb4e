// Every localised text fits the box it is drawn in, in Spanish and in English: no caption
// runs out of its button, no message out of its panel. The menu, a level (its HUD and
// in-level screens) and the tutorial are loaded in each language; each keyed text is
// measured with the text it shows in that language, and the message panel with every
// title and text a level or the tutorial gives it. A failure names the language, the
// scene, the object, the text and both sizes.
#include "content_levels/LevelRun.hpp"

#include "localisation/AsignadorTextos.hpp"
#include "menus/MenuPrincipal.hpp"
#include "localisation/ControladorDiccionarios.hpp"
#include "platform/Log.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/Text.hpp"
#include "screens/Mensajes.hpp"

#include <string>
#include <vector>

using namespace lb;

namespace {

std::string PathOf(const GameObject& g) {
    std::string path = g.name;
    for (Transform* t = g.transform().parent(); t; t = t->parent()) path = t->gameObject().name + "/" + path;
    return path;
}

// The picture the text is drawn on: the nearest one under its box's centre drawn before it,
// an earlier sibling (a panel's backdrop) or an enclosing object (a button, a panel).
const GameObject* BackingOf(const GameObject& g) {
    const Vector2 centre = LayoutRectOf(g).center();
    for (const Transform* t = &g.transform(); t->parent(); t = t->parent()) {
        const Transform* parent = t->parent();
        const GameObject* found = nullptr;
        for (const Transform* sibling : parent->children()) {
            if (sibling == t) break;
            if (sibling->gameObject().GetComponent<Image>() && LayoutRectOf(sibling->gameObject()).Contains(centre))
                found = &sibling->gameObject();
        }
        if (found) return found;
        if (parent->gameObject().GetComponent<Image>()) return &parent->gameObject();
    }
    return nullptr;
}

// Where the text's ink lies inside its box, by its alignment.
ScreenRect InkOf(const ScreenRect& box, Vector2 need, TextAnchor a) {
    const int i = static_cast<int>(a);
    const float fx = static_cast<float>(i % 3) * 0.5f, fy = static_cast<float>(i / 3) * 0.5f;
    return {box.x + (box.w - need.x) * fx, box.y + (box.h - need.y) * fy, need.x, need.y};
}

// Shows `shown` in the text for the measure, then puts its own text back.
void ExpectFits(Text& t, const std::string& shown, const std::string& where) {
    const std::string own = t.text;
    t.text = shown;
    const Vector2 need = t.PreferredSize();
    const ScreenRect box = LayoutRectOf(t.gameObject());
    t.text = own;
    ASSERT_GT(need.y, 0) << "no font to measure with";
    // A pixel of slack for rounding in the layout.
    EXPECT_TRUE(need.x <= box.w + 1 && need.y <= box.h + 1)
        << where << ": \"" << PathOf(t.gameObject()) << "\" shows \"" << shown << "\" in " << need.x << "x"
        << need.y << " px, its box is " << box.w << "x" << box.h;
    // Nor may the words run over the edge of the picture they are drawn on.
    if (const GameObject* back = BackingOf(t.gameObject())) {
        const ScreenRect ink = InkOf(box, need, t.alignment), under = LayoutRectOf(*back);
        EXPECT_TRUE(ink.x >= under.x - 1 && ink.xMax() <= under.xMax() + 1)
            << where << ": \"" << PathOf(t.gameObject()) << "\" shows \"" << shown << "\" from x " << ink.x
            << " to " << ink.xMax() << ", beyond \"" << PathOf(*back) << "\" (x " << under.x << " to "
            << under.xMax() << ")";
    }
}

// The keys a message panel can show: each level's subject, the welcome, the charger
// reminder and the tutorial's steps.
const TextKey kMessageKeys[][2] = {
    {TextKey::TitMnsIntro, TextKey::TxtMnsIntro},     {TextKey::TitMnsCargador, TextKey::TxtMnsCargador},
    {TextKey::TitMnsCracker, TextKey::TxtMnsCracker}, {TextKey::TitMnsCristal, TextKey::TxtMnsCristal},
    {TextKey::TitMnsPincho, TextKey::TxtMnsPincho},   {TextKey::TitMnsMuelle, TextKey::TxtMnsMuelle},
    {TextKey::TitMnsCactus, TextKey::TxtMnsCactus},   {TextKey::TitMnsVirus, TextKey::TxtMnsVirus},
    {TextKey::TitMnsDron, TextKey::TxtMnsDron},       {TextKey::TitMnsBots, TextKey::TxtMnsBots},
    {TextKey::TitMnsRayo, TextKey::TxtMnsRayo},       {TextKey::TitMnsTlf, TextKey::TxtMnsTlf},
    {TextKey::MenuTutoTitulo, TextKey::TxtTutoBarraRoj}, {TextKey::MenuTutoTitulo, TextKey::TxtTutoBarraVer},
    {TextKey::MenuTutoTitulo, TextKey::TxtTutoVidas},    {TextKey::MenuTutoTitulo, TextKey::TxtTutoPuntos},
    {TextKey::MenuTutoTitulo, TextKey::TxtTutoCargar},   {TextKey::MenuTutoTitulo, TextKey::TxtTutoSaltar},
};

Text* TextNamed(Scene& scene, const char* name) {
    for (Text* t : scene.FindComponents<Text>(true))
        if (t->gameObject().name == name) return t;
    return nullptr;
}

Text* TextIn(const GameObject& panel, const char* name) {
    Transform* t = panel.transform().FindDeep(name);
    return t ? t->gameObject().GetComponent<Text>() : nullptr;
}

} // namespace

TEST(TextsFit, EveryLocalisedTextFitsItsBoxInBothLanguages) {
    for (const char* lang : {"es", "en"}) {
        // Image-only keys asked for a text warn; that is not what this test is about.
        Log::SetQuiet(true);
        Log::StartCapture();
        lbtest::LevelRun run;
        run.engine.app().SetLanguage(lang);
        const int tutorial = run.sceneCount() - 1;
        int measured = 0, panels = 0;
        for (const int scene : {0, 1, tutorial}) {
            ASSERT_TRUE(run.Load(scene));
            run.Frames(2);
            const std::string where = std::string(lang) + ", scene " + run.scene().name();
            for (AsignadorTextos* a : run.scene().FindComponents<AsignadorTextos>(true)) {
                Text* t = a->GetComponent<Text>();
                if (!t) continue;
                // The Spanish the scene carries, in the language of the run.
                const std::string spanish = t->text;
                ExpectFits(*t, ControladorDiccionarios::ObtenerTexto(a->textKey, spanish), where);
                ++measured;
            }
            // The new-game form's message line with each refusal (the longest name where a
            // name is quoted), and the sign-in line.
            if (MenuPrincipal* menu = run.scene().FindComponent<MenuPrincipal>(true)) {
                Text* line = TextNamed(run.scene(), "TxtErrorValidar");
                Text* login = TextNamed(run.scene(), "TxtErrorLoggin");
                ASSERT_TRUE(line && login) << where;
                menu->nomFichList = {"Bartolomeo"};
                for (const char* name : {"", "Bartolomeo", "ab", "Ana Luz"})
                    ExpectFits(*line, menu->MensajeValidacion(name), where);
                ExpectFits(*login,
                           ControladorDiccionarios::ObtenerTexto(TextKey::TxtMenuPrincNoPlayServ,
                                                                 "No ha iniciado sesión en Google Play Services."),
                           where);
                measured += 5;
            }
            for (Mensajes* m : run.scene().FindComponents<Mensajes>(true)) {
                if (!m->canMensaje) continue;
                Text* title = TextIn(m->canMensaje->gameObject(), "TxtTitulo");
                Text* text = TextIn(m->canMensaje->gameObject(), "TxtMensaje");
                ASSERT_TRUE(title && text) << where << ": a message panel without its title or text";
                for (const auto& [t, x] : kMessageKeys) {
                    ExpectFits(*title, ControladorDiccionarios::ObtenerTexto(t, Mensajes::TextoEspanol(t)), where);
                    ExpectFits(*text, ControladorDiccionarios::ObtenerTexto(x, Mensajes::TextoEspanol(x)), where);
                }
                ++panels;
            }
        }
        Log::SetQuiet(false);
        Log::StopCapture();
        EXPECT_GT(measured, 50) << lang;
        EXPECT_GT(panels, 0) << lang;
    }
}
