/*
 * Builds the ranked leaderboard or the achievement list as ordinary scene objects under one root,
 * and takes it down again. Open first closes a view that Find still reports, then makes backdrop,
 * panel, title, rows and close button in one build and returns the component. Scores and
 * achievement states are read once during that build, so an open view does not follow later
 * changes. Each row is written twice, as Text objects for the screen and as a joined string in
 * rows_. Find and Close share closing_, which takes a view out of use as soon as its destruction
 * is asked for.
 */
#include "services/ServicesView.hpp"

#include "localisation/ControladorDiccionarios.hpp"
#include "persistence/Jugador.hpp"
#include "platform/App.hpp"
#include "platform/Engine.hpp"
#include "platform/GameObject.hpp"
#include "platform/Input.hpp"
#include "platform/Scene.hpp"
#include "platform/TextFile.hpp"
#include "platform/render/Resources.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/Text.hpp"
#include "services/GPGSIds.hpp"
#include "services/LocalGameServices.hpp"

#include <cmath>
#include <nlohmann/json.hpp>

namespace lb {

namespace {
constexpr const char* kLeaderboardName = "VistaMarcadores";
constexpr const char* kAchievementsName = "VistaLogros";
// Ten leaderboard rows of 44 starting at 150 end at 590, inside the 640-high panel; more rows
// would run off its art.
constexpr int kMaxRows = 10;
const Color kGold(1, 0.82f, 0.25f, 1);
const Color kLight(0.96f, 0.95f, 0.92f, 1);
const Color kDim(0.6f, 0.66f, 0.75f, 1);

// Placed from the view's top-left corner, in pixels of the 1280x720 view.
GameObject* Child(Scene& s, const char* name, Transform& parent, Vector2 pos, Vector2 size, Vector2 pivot = {0, 0.5f}) {
    GameObject* g = s.CreateObject(name, &parent);
    // The pivot is the point of the object that lands on pos. The default makes x the left edge
    // and y the vertical middle, so rows pass the y of their centre line.
    EnsureRectTransform(*g).Place({0, 0}, pos, size, pivot);
    return g;
}

Text* AddText(GameObject& g, const std::string& text, int size, Color color, TextAnchor align, bool bold = false) {
    auto* t = g.AddComponent<Text>();
    t->text = text;
    t->fontSize = size;
    t->bold = bold;
    t->alignment = align;
    t->color = color;
    t->wrap = false;
    // Labels take no pointer, so they cannot catch a tap meant for something else.
    t->raycastTarget = false;
    return t;
}

bool English() { return ControladorDiccionarios::DeviceLanguage() == SystemLanguage::English; }

// Rounds down, so 99.9 shows as "99 %" and an achievement does not read as complete before it is.
std::string Percent(double p) { return std::to_string(static_cast<int>(std::floor(p))) + " %"; }
} // namespace

// The title table is read on the first call and kept for the rest of the process, so a later
// change of asset directory or file has no effect. Whatever is absent on the way (file, entry,
// language) ends in the constant's own name, never in an error.
std::string ServicesView::AchievementTitle(const std::string& constantName) {
    static const nlohmann::json names = [] {
        const std::string dir = Engine::HasCurrent() ? Engine::Current().app().assetDir() : App::DefaultAssetDir();
        const std::optional<std::string> text = ReadTextFile(dir + "/settings/achievements.json");
        // With exceptions turned off, malformed JSON comes back as a discarded value. That is not
        // an object, so the check below swaps it for an empty one and the lookup can rely on
        // having an object.
        auto j = text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json::object();
        return j.is_object() ? j : nlohmann::json::object();
    }();
    const auto it = names.find(constantName);
    if (it == names.end() || !it->is_object()) return constantName;
    // Any device language other than English gets the Spanish title.
    const auto v = it->find(English() ? "en" : "es");
    return v != it->end() && v->is_string() ? v->get<std::string>() : constantName;
}

// A view whose Close has run is passed over, even if its object can still be found by name.
// Without a scene there is nothing to search and the result is null.
ServicesView* ServicesView::Find() {
    SceneManager& sm = Engine::Current().scenes();
    if (!sm.hasActiveScene()) return nullptr;
    for (const char* name : {kLeaderboardName, kAchievementsName})
        if (GameObject* g = sm.activeScene().Find(name))
            if (auto* v = g->GetComponent<ServicesView>(); v && !v->closing_) return v;
    return nullptr;
}

// Needs an active scene: Find copes without one, but the build below takes the scene
// unconditionally. The returned pointer belongs to the scene and is good only until the view is
// destroyed.
ServicesView* ServicesView::Open(LocalGameServices& services, const std::string& leaderboard) {
    if (ServicesView* open = Find()) open->Close(); // one view at a time
    Scene& s = Engine::Current().scenes().activeScene();
    const bool isBoard = !leaderboard.empty();

    s.BeginBuild();
    GameObject* root = s.CreateObject(isBoard ? kLeaderboardName : kAchievementsName);
    EnsureRectTransform(*root).Stretch();
    auto* canvas = root->AddComponent<Canvas>();
    canvas->sortingOrder = 500; // over the menu's canvases
    canvas->navigation = true;  // the keys close it, not the menu below

    // The dimmed backdrop takes every pointer, so nothing of the menu below reacts.
    GameObject* dim = s.CreateObject("Fondo", &root->transform());
    EnsureRectTransform(*dim).Stretch();
    dim->AddComponent<Image>()->color = Color(0.02f, 0.03f, 0.08f, 0.7f);

    // An opaque plate under the panel's art, so the menu below does not show through.
    GameObject* plate = Child(s, "Placa", root->transform(), {640, 372}, {900, 600}, {0.5f, 0.5f});
    // Same centre as the panel but 40 smaller each way, so the panel's art reaches 20 pixels past
    // the plate on each side.
    plate->AddComponent<Image>()->color = Color(0.14f, 0.18f, 0.3f, 1);
    GameObject* panel = Child(s, "Panel", root->transform(), {640, 372}, {940, 640}, {0.5f, 0.5f});
    auto* panelImg = panel->AddComponent<Image>();
    panelImg->sprite = Resources::LoadSprite("Sprites/UI:Panel");

    // The title is a caption image, like the menu's own titles.
    GameObject* title = Child(s, "Titulo", root->transform(), {640, 96}, {560, 76}, {0.5f, 0.5f});
    auto* titleImg = title->AddComponent<Image>();
    titleImg->preserveAspect = true;
    titleImg->raycastTarget = false;
    const TextKey key = isBoard ? TextKey::TxtMarcadores : TextKey::TxtLogros;
    titleImg->sprite = ControladorDiccionarios::ObtenerImage(
        key, Resources::LoadSprite(isBoard ? "Sprites/Textos/Español/Letras_Menus:Letras_Menus_18"
                                           : "Sprites/Textos/Español/Letras_Menus:Letras_Menus_16"));

    auto* view = root->AddComponent<ServicesView>();
    view->leaderboard_ = isBoard;
    const float top = isBoard ? 150.0f : 120.0f, rowH = isBoard ? 44.0f : 36.0f;
    if (isBoard) {
        const auto scores = services.Scores(leaderboard);
        // With no current player this is empty, and no named row turns gold.
        const std::string current = Jugador::sta_namePlayer.value_or(std::string());
        for (size_t i = 0; i < scores.size() && i < kMaxRows; ++i) {
            // Centre line of the row: with top 150 and height 44 the first is at 172 and the
            // second at 216.
            const float y = top + rowH * static_cast<float>(i) + rowH / 2;
            const Color c = scores[i].player == current ? kGold : kLight;
            // The rank is just the position in the list the client returned, so its order decides
            // the ranking and equal scores get different ranks.
            const std::string rank = std::to_string(i + 1) + ".";
            AddText(*Child(s, "Puesto", panel->transform(), {220, y}, {80, rowH}), rank, 30, c, TextAnchor::MiddleRight,
                    true);
            AddText(*Child(s, "Nombre", panel->transform(), {320, y}, {420, rowH}), scores[i].player, 30, c,
                    TextAnchor::MiddleLeft, true);
            const std::string score = std::to_string(scores[i].score);
            // The pivot on the right edge makes the box run from 540 to 760. It overlaps the
            // name's box (320 to 740), which works because names align left and scores align
            // right.
            AddText(*Child(s, "Puntos", panel->transform(), {760, y}, {220, rowH}, {1, 0.5f}), score, 30, c,
                    TextAnchor::MiddleRight, true);
            view->rows_.push_back(rank + " | " + scores[i].player + " | " + score);
        }
        // An empty board says why, rather than looking broken.
        if (scores.empty()) {
            const std::string none = English() ? "No scores yet.\nFinish a level to get on the board!"
                                               : "Aún no hay puntuaciones.\n¡Termina un nivel para entrar en el marcador!";
            Text* t = AddText(*Child(s, "SinPuntos", panel->transform(), {470, 300}, {780, 120}, {0.5f, 0.5f}), none, 30, kLight,
                              TextAnchor::MiddleCenter, true);
            // AddText turns wrapping off for table cells; this message is a sentence and may need
            // more than its two lines.
            t->wrap = true;
            view->rows_.push_back(none);
        }
    } else {
        const SpriteRef lock = Resources::LoadSprite("Sprites/iconosMenu:Candado");
        const auto& names = GPGSIds::AchievementNames();
        for (size_t i = 0; i < names.size(); ++i) {
            const float y = top + rowH * static_cast<float>(i) + rowH / 2;
            // The client is asked by identifier, while the title is looked up by the constant's
            // name.
            const auto state = services.Achievement(GPGSIds::Get(names[i]));
            const Color c = state.unlocked() ? kGold : kDim;
            const std::string name = AchievementTitle(names[i]);
            AddText(*Child(s, "Logro", panel->transform(), {150, y}, {520, rowH}), name, 24, c, TextAnchor::MiddleLeft,
                    state.unlocked());
            AddText(*Child(s, "Progreso", panel->transform(), {760, y}, {110, rowH}, {1, 0.5f}), Percent(state.progress),
                    24, c, TextAnchor::MiddleRight);
            GameObject* mark = Child(s, "Estado", panel->transform(), {790, y}, {30, 30});
            if (state.unlocked()) {
                AddText(*mark, "\u2714", 28, kGold, TextAnchor::MiddleCenter, true);
            } else if (lock) {
                // Without the lock sprite the mark stays empty; the dim colour and the percentage
                // still tell the state.
                auto* img = mark->AddComponent<Image>();
                img->sprite = lock;
                img->preserveAspect = true;
                img->raycastTarget = false;
            }
            view->rows_.push_back(name + " | " + Percent(state.progress) + " | " +
                                  (state.unlocked() ? "unlocked" : "locked"));
        }
    }

    GameObject* close = Child(s, "BtnCerrar", root->transform(), {1082, 92}, {72, 72}, {0.5f, 0.5f});
    auto* closeImg = close->AddComponent<Image>();
    closeImg->sprite = Resources::LoadSprite("Sprites/UI:Boton_Cerrar");
    // A missing sprite leaves a plain red square, so the button can still be seen and pressed.
    if (!closeImg->sprite) closeImg->color = Color(0.85f, 0.25f, 0.3f);
    // The raw pointer is sound because the button hangs under the view's own root and goes when
    // the view goes.
    close->AddComponent<Button>()->onClick.AddListener([view] { view->Close(); });
    s.EndBuild();
    return view;
}

void ServicesView::Update() {
    if (Engine::Current().input().GetKeyDown(Key::Escape)) Close();
}

// May be called repeatedly, for instance by the button and the back key in one frame: the flag
// lets only the first call reach Destroy.
void ServicesView::Close() {
    if (closing_) return;
    closing_ = true;
    gameObject().scene().Destroy(gameObject());
}

} // namespace lb
