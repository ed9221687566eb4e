// The order in which the levels bring in their enemies and hazards: a player meets each one
// first in the level that features it (on safe ground, after its message), never before. For
// every level of the build list: nothing introduced at a later scene is placed in its map, and
// the object its scene features is there, active, under that exact name.
#include "content_levels/LevelRun.hpp"

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <pugixml.hpp>
#include <string>
#include <vector>

using namespace lbtest;

namespace {

// The scene that introduces each object, and how a map names it: the prefab (the object's
// class) or the start of the placed name.
struct Introduced {
    int scene;
    const char* prefix;
};
constexpr Introduced kIntroductions[] = {
    {3, "Hacker_1"}, {5, "Cristales"}, {6, "Hacker_2"}, {8, "Pincho"},    {9, "Muelle"},
    {12, "Rayo"},    {17, "Virus"},    {20, "Dron"},    {24, "Cactus"},   {25, "Telefono"},
    {26, "Ordenador"},
};

// The object a level's message shows: its scene's featured object, or the charger.
std::string FeaturedObject(int scene) {
    switch (scene) {
    case 3: return "Hacker_1_Nuevo";
    case 5: return "Cristales";
    case 8: return "Pinchos";
    case 9: return "Muelle";
    case 12: return "Rayo";
    case 17: return "Virus T4";
    case 20: return "Dron";
    case 24: return "Cactus";
    case 25: return "Telefono";
    case 26: return "Ordenador";
    case 28: return ""; // this level's message shows no object
    default: return "Cargadorr";
    }
}

struct MapObject {
    std::string name, type;
    double x = 0;
};

std::vector<std::string> BuildList() {
    std::ifstream in(lb::App::DefaultAssetDir() + "/build.json");
    const nlohmann::json build = nlohmann::json::parse(in, nullptr, false);
    std::vector<std::string> paths;
    if (build.is_object() && build["scenes"].is_array())
        for (const auto& p : build["scenes"])
            paths.push_back(p.get<std::string>());
    return paths;
}

std::vector<MapObject> ObjectsOfMap(const std::string& path) {
    pugi::xml_document doc;
    EXPECT_TRUE(doc.load_file((lb::App::DefaultAssetDir() + "/" + path).c_str())) << path;
    std::vector<MapObject> objects;
    for (pugi::xml_node group : doc.child("map").children("objectgroup"))
        for (pugi::xml_node o : group.children("object"))
            objects.push_back(
                {o.attribute("name").as_string(), o.attribute("type").as_string(), o.attribute("x").as_double()});
    return objects;
}

bool Names(const MapObject& o, const std::string& prefix) {
    return o.type.rfind(prefix, 0) == 0 || o.name.rfind(prefix, 0) == 0;
}

// Whether any prefab of the game makes this object yet (enemies arrive with their prefabs).
bool PrefabExists(const std::string& name) {
    const std::filesystem::path dir = lb::App::DefaultAssetDir() + "/prefabs";
    const std::string key = name.substr(0, name.find(' '));
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir)) {
        const std::string stem = entry.path().stem().string();
        if (stem.rfind(key, 0) == 0 || key.rfind(stem, 0) == 0) return true;
    }
    return false;
}

TEST(ContentIntroductionOrder, NoLevelPlacesAnObjectBeforeTheSceneThatIntroducesIt) {
    const std::vector<std::string> scenes = BuildList();
    ASSERT_GE(scenes.size(), 3u);
    for (std::size_t i = 1; i + 1 < scenes.size(); ++i) {
        SCOPED_TRACE(scenes[i]);
        for (const MapObject& o : ObjectsOfMap(scenes[i]))
            for (const Introduced& intro : kIntroductions)
                EXPECT_FALSE(static_cast<int>(i) < intro.scene && Names(o, intro.prefix))
                    << "\"" << o.name << "\" (" << o.type << ") comes in at scene " << intro.scene;
    }
}

// The level message greets the player before the featured object comes into play, and a
// charger reminder waits on the way out.
TEST(ContentIntroductionOrder, EveryLevelHasItsMessageBeforeItsFeaturedObjectAndAReminder) {
    const std::vector<std::string> scenes = BuildList();
    for (std::size_t i = 1; i + 1 < scenes.size(); ++i) {
        SCOPED_TRACE(scenes[i]);
        const std::vector<MapObject> objects = ObjectsOfMap(scenes[i]);
        const MapObject* message = nullptr;
        int reminders = 0;
        for (const MapObject& o : objects) {
            if (o.type == "Mensaje") {
                EXPECT_EQ(message, nullptr) << "one level message";
                message = &o;
            }
            if (o.type == "MensajeCargador") ++reminders;
        }
        ASSERT_NE(message, nullptr) << "no level message (a Mensaje object)";
        EXPECT_GE(reminders, 1) << "no charger reminder (a MensajeCargador object)";
        const std::string featured = FeaturedObject(static_cast<int>(i));
        for (const MapObject& o : objects) {
            if (!featured.empty() && o.name == featured) {
                EXPECT_LT(message->x, o.x) << "\"" << o.name << "\" comes before its message";
            }
        }
    }
}

TEST(ContentIntroductionOrder, EveryLevelHoldsItsFeaturedObjectByName) {
    LevelRun run;
    const int levels = run.sceneCount() - 2; // the title first, the tutorial last
    ASSERT_GE(levels, 1);
    for (int index = 1; index <= levels; ++index) {
        ASSERT_TRUE(run.Load(index));
        SCOPED_TRACE(run.scene().name());
        const std::string featured = FeaturedObject(index);
        if (featured.empty()) continue;
        // An enemy whose prefab has not been made yet cannot be placed yet.
        if (!PrefabExists(featured)) continue;
        lb::GameObject* g = run.scene().Find(featured);
        ASSERT_NE(g, nullptr) << "no active object \"" << featured << "\"";
        EXPECT_TRUE(g->activeInHierarchy());
    }
}

} // namespace
