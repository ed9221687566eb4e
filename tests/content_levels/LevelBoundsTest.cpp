// Every level keeps its hero inside: between his start and each end of the map a wall
// stands higher than his feet can rise from anything beside it (a jump with the air jump
// from the ground, a roof, a lift or a spring), and below every part of the map a kill zone
// takes a falling hero. Levels are
// added all the time, so this checks each map of the build list, probing the loaded scene's
// own physics, and says in the failure what to change in the map.
#include "content_levels/LevelRun.hpp"

#include "character/Personaje.hpp"
#include "enemies/Destructor.hpp"
#include "level_objects/Muelle.hpp"
#include "level_objects/Plataforma.hpp"
#include "platform/Transform.hpp"
#include "platform/physics/Collider2D.hpp"
#include "platform/physics/LayerMask.hpp"
#include "platform/physics/Physics2D.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <pugixml.hpp>
#include <sstream>

using namespace lb;
using namespace lbtest;

namespace {

std::string Num(float v) {
    char b[32];
    std::snprintf(b, sizeof b, "%.1f", static_cast<double>(v));
    return b;
}

struct MapSize {
    float width = 0, height = 0, tile = 0; // world units
    int columns = 0, rows = 0;
};

// The map's size from its own file: tiles times tile size over the pixels per unit of the
// map (or of its first tileset).
bool ReadMapSize(const std::string& path, MapSize& m, std::string& error) {
    pugi::xml_document doc;
    if (!doc.load_file(path.c_str())) {
        error = path + ": not readable as a map";
        return false;
    }
    const pugi::xml_node map = doc.child("map");
    auto ppuOf = [](pugi::xml_node props) {
        for (pugi::xml_node p : props.children("property"))
            if (std::string(p.attribute("name").as_string()) == "pixelsPerUnit") return p.attribute("value").as_float();
        return 0.0f;
    };
    float ppu = ppuOf(map.child("properties"));
    if (!(ppu > 0)) {
        const std::string tsx = map.child("tileset").attribute("source").as_string();
        pugi::xml_document set;
        const std::string setPath = std::filesystem::path(path).parent_path() / tsx;
        if (!tsx.empty() && set.load_file(setPath.c_str())) ppu = ppuOf(set.child("tileset").child("properties"));
    }
    if (!(ppu > 0)) {
        error = path + ": no pixelsPerUnit on the map or its tileset";
        return false;
    }
    m.columns = map.attribute("width").as_int();
    m.rows = map.attribute("height").as_int();
    m.tile = map.attribute("tilewidth").as_float() / ppu;
    m.width = static_cast<float>(m.columns) * m.tile;
    m.height = static_cast<float>(m.rows) * map.attribute("tileheight").as_float() / ppu;
    return m.columns > 0 && m.rows > 0;
}

// What the hero of this scene can do: how high his feet rise over the surface he leaves,
// and how far he flies sideways meanwhile.
struct HeroReach {
    float jump = 0, airJump = 0, gravity = 0, height = 0, runSpeed = 0;
    float Rise(float v) const { return v * v / (2 * gravity); }
    // A launch at `v` (a jump, a spring) followed by the air jump at its top, and a unit to
    // spare: a wall must stand above that to stop him.
    float Reach(float v) const { return Rise(v) + Rise(airJump) + 1; }
    float AirDistance(float v) const {
        const float up = v / gravity + airJump / gravity;
        const float down = std::sqrt(2 * (Rise(v) + Rise(airJump)) / gravity);
        return runSpeed * (up + down) + height;
    }
};

class LevelBounds {
public:
    LevelBounds(LevelRun& run, const MapSize& map) : run_(run), map_(map) {}

    // Every problem found, each a sentence that says what to change.
    std::vector<std::string> Check() {
        std::vector<std::string> problems;
        GameObject* hero = run_.scene().Find("PersonajeBrizno");
        if (!hero || !hero->GetComponent<Personaje>()) return {"no hero \"PersonajeBrizno\" to measure the reach of"};
        ReadHero(*hero);
        start_ = hero->transform().position().x;
        // The hero's own colliders would answer the probes.
        hero->SetActive(false);
        mask_ = LayerMask::GetMask({"CapaSuelo"});
        for (bool left : {true, false})
            if (std::string p = CheckEnd(left); !p.empty()) problems.push_back(p);
        if (std::string p = CheckKillZone(); !p.empty()) problems.push_back(p);
        return problems;
    }

private:
    void ReadHero(GameObject& hero) {
        const Personaje& p = *hero.GetComponent<Personaje>();
        reach_.jump = p.fuerzaSalto;
        reach_.airJump = 0.75f * p.fuerzaSalto;
        reach_.gravity = std::fabs(Physics2D::gravity().y);
        // The run settles a step's push above the cap (see the controller).
        reach_.runSpeed = p.velocidadMax + 5;
        float lo = 1e9f, hi = -1e9f;
        for (Collider2D* c : hero.GetComponentsInChildren<Collider2D>()) {
            if (c->isTrigger()) continue;
            lo = std::min(lo, c->bounds().min.y);
            hi = std::max(hi, c->bounds().max.y);
        }
        reach_.height = hi > lo ? hi - lo : 7;
    }

    // The top of whatever stands at x, probed from above the map; nullopt over a pit, and
    // over a column that fills the map to its top (nothing stands on that).
    std::optional<float> SurfaceAt(float x) const {
        const RaycastHit2D hit = Physics2D::Linecast(Vector2{x, map_.height + 100}, Vector2{x, -100}, mask_);
        if (!hit || hit.point.y >= map_.height - 0.01f) return std::nullopt;
        return hit.point.y;
    }

    bool SolidAt(float x, float y) const { return Physics2D::OverlapPoint({x, y}, mask_) != nullptr; }

    // How high a column stands solid without a gap from the bottom of the map.
    float SolidHeight(int column) const {
        const float x = (static_cast<float>(column) + 0.5f) * map_.tile;
        float y = 0.25f;
        while (y < map_.height + 200 && SolidAt(x, y)) y += 0.5f;
        return y - 0.25f;
    }

    struct Launch {
        float top = 0; // the highest point the hero's head reaches
        std::string from;
    };

    // The highest the hero's feet get from anything standing within his air distance on the
    // inner side of the column `column`.
    Launch ReachBeside(int column, bool left) const {
        Launch best{-1e9f, ""};
        const float edge = (static_cast<float>(left ? column + 1 : column)) * map_.tile;
        const float dir = left ? 1.0f : -1.0f;
        const float groundSpan = reach_.AirDistance(reach_.jump);
        for (float d = 0.25f; d <= groundSpan; d += 0.5f) {
            const float x = edge + dir * d;
            if (x < 0 || x > map_.width) break;
            if (auto top = SurfaceAt(x)) {
                const float r = *top + reach_.Reach(reach_.jump);
                if (r > best.top) best = {r, "the surface at x " + Num(x) + " (y " + Num(*top) + ")"};
            }
        }
        for (Muelle* m : run_.scene().FindComponents<Muelle>()) {
            const float v = static_cast<float>(m->fuerzaMuelle);
            const float x = m->transform().position().x;
            if ((x - edge) * dir < 0 || (x - edge) * dir > reach_.AirDistance(v)) continue;
            float top = m->transform().position().y;
            if (Collider2D* c = m->GetComponent<Collider2D>()) top = c->bounds().max.y;
            const float r = top + reach_.Reach(v);
            if (r > best.top) best = {r, "the spring \"" + m->gameObject().name + "\" at x " + Num(x)};
        }
        for (Plataforma* p : run_.scene().FindComponents<Plataforma>()) {
            for (const Vector3 at : {p->startPos, p->endPos}) {
                if ((at.x - edge) * dir < 0 || (at.x - edge) * dir > groundSpan) continue;
                const float r = at.y + 1 + reach_.Reach(reach_.jump);
                if (r > best.top) best = {r, "the lift \"" + p->gameObject().name + "\" at x " + Num(at.x)};
            }
        }
        return best;
    }

    // Between the hero's start and each end some column stands solid from the bottom of the
    // map higher than he reaches from beside it: he cannot get past it, so not off the map.
    std::string CheckEnd(bool left) const {
        const int startColumn = std::clamp(static_cast<int>(start_ / map_.tile), 0, map_.columns - 1);
        int tallest = left ? 0 : map_.columns - 1;
        float tallestHeight = -1;
        Launch tallestNeed;
        for (int column = left ? 0 : map_.columns - 1; left ? column < startColumn : column > startColumn;
             column += left ? 1 : -1) {
            const float h = SolidHeight(column);
            const Launch need = ReachBeside(column, left);
            if (h >= need.top) return {};
            if (h >= tallestHeight) { // of equal walls, the innermost names what the hero stands on
                tallestHeight = h;
                tallest = column;
                tallestNeed = need;
            }
        }
        const char* side = left ? "left" : "right";
        std::ostringstream s;
        s << "the " << side << " end has no wall the hero cannot clear: its tallest column, " << tallest
          << " (x " << Num(static_cast<float>(tallest) * map_.tile) << ".." << Num(static_cast<float>(tallest + 1) * map_.tile)
          << "), is solid up to y " << Num(tallestHeight) << ", but from " << tallestNeed.from
          << " his feet rise to y " << Num(tallestNeed.top)
          << ". Fill that column with solid tiles up to row " << std::max(0, static_cast<int>(std::floor(
                 (map_.height - tallestNeed.top) / map_.tile)))
          << " (counted from the top; 0 is the map's top row), or keep high ground away from the end"
          << (tallestNeed.top > map_.height ? "; the map itself is too low for that: make it taller" : "");
        return s.str();
    }

    // Kill zones lying below everything the hero can stand on must together span the map.
    std::string CheckKillZone() const {
        float lowest = 1e9f;
        for (float x = 0.25f; x < map_.width; x += 0.5f)
            if (auto top = SurfaceAt(x)) lowest = std::min(lowest, *top);
        std::vector<std::pair<float, float>> spans;
        for (Destructor* d : run_.scene().FindComponents<Destructor>()) {
            Collider2D* c = d->GetComponent<Collider2D>();
            if (!c || !c->isTrigger()) continue;
            const Bounds2D b = c->bounds();
            if (b.max.y <= lowest && b.max.y > -kDeepest) spans.push_back({b.min.x, b.max.x});
        }
        std::sort(spans.begin(), spans.end());
        float covered = 0;
        for (const auto& [a, b] : spans) {
            if (a > covered) break;
            covered = std::max(covered, b);
        }
        if (covered >= map_.width) return {};
        std::ostringstream s;
        s << "below the map no kill zone takes a falling hero from x " << Num(covered) << " to x "
          << Num(map_.width) << ": place a \"Destructor\" object under the map (its top between y "
          << Num(-kDeepest) << " and " << Num(std::min(lowest, 0.0f)) << ") with BoxCollider2D.size ["
          << Num(map_.width + 40) << ", 4] centred on x " << Num(map_.width / 2);
        return s.str();
    }

    // A kill zone further down than this leaves the hero falling, alive, for too long.
    static constexpr float kDeepest = 40;

    LevelRun& run_;
    MapSize map_;
    HeroReach reach_;
    int mask_ = 0;
    float start_ = 0;
};

std::vector<std::string> CheckScene(LevelRun& run, int index) {
    const std::string path = run.engine.scenes().ScenePathByBuildIndex(index);
    MapSize map;
    std::string error;
    if (!ReadMapSize(run.engine.app().AssetPath(path), map, error) && !ReadMapSize(path, map, error))
        return {error};
    if (!run.Load(index)) return {"the scene does not load"};
    run.Frames(2); // the geometry and the placed objects join the world
    return LevelBounds(run, map).Check();
}

std::string Joined(const std::vector<std::string>& lines) {
    std::string s;
    for (const auto& l : lines) s += "\n  - " + l;
    return s;
}

TEST(ContentLevelBounds, EveryMapHasWallsAtBothEndsAndAKillZoneUnderAll) {
    LevelRun run;
    int maps = 0;
    for (int index = 0; index < run.sceneCount(); ++index) {
        const std::string path = run.engine.scenes().ScenePathByBuildIndex(index);
        if (std::filesystem::path(path).extension() != ".tmx") continue;
        ++maps;
        const std::vector<std::string> problems = CheckScene(run, index);
        EXPECT_TRUE(problems.empty()) << path << ":" << Joined(problems);
    }
    EXPECT_GE(maps, 2);
}

// The check itself finds what it is for: a small map with walls a double jump clears and
// nothing below it.
TEST(ContentLevelBounds, LowWallsAndAMissingKillZoneAreReported) {
    LevelRun run;
    const std::string assets = run.engine.app().AssetPath("");
    const std::string fixture = std::string(LASTBAR_SOURCE_DIR) + "/tests/fixtures/content/LowWalls.tmx";
    run.engine.scenes().SetBuildList({assets + "scenes/MainMenu.json", fixture, assets + "maps/Tutorial.tmx"});
    const std::vector<std::string> problems = CheckScene(run, 1);
    ASSERT_EQ(problems.size(), 3u) << Joined(problems);
    EXPECT_NE(problems[0].find("the left end has no wall"), std::string::npos) << problems[0];
    EXPECT_NE(problems[0].find("solid up to y 14.0"), std::string::npos) << problems[0];
    EXPECT_NE(problems[1].find("the right end has no wall"), std::string::npos) << problems[1];
    EXPECT_NE(problems[2].find("no kill zone"), std::string::npos) << problems[2];
    EXPECT_NE(problems[2].find("from x 0.0 to x 80.0"), std::string::npos) << problems[2];
}

} // namespace
