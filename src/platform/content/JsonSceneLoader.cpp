#include "platform/content/JsonSceneLoader.hpp"

#include "platform/Fields.hpp"
#include "platform/content/BuildContext.hpp"
#include "platform/content/JsonDocument.hpp"
#include "platform/content/ObjectBuilder.hpp"
#include "platform/content/TmxLoader.hpp"
#include "platform/App.hpp"
#include "platform/Engine.hpp"

namespace lb {

namespace {
constexpr int kSceneVersion = 1;

// A map under the assets folder, named like the build list names them ("maps/X.tmx"):
// relative, with no way out of the folder.
bool ValidMapPath(const std::string& p) {
    if (p.empty() || p.front() == '/' || p.find('\\') != std::string::npos) return false;
    if (p.size() < 5 || p.compare(p.size() - 4, 4, ".tmx") != 0) return false;
    std::size_t start = 0;
    while (start <= p.size()) {
        const std::size_t slash = p.find('/', start);
        const std::string seg = p.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        if (seg.empty() || seg == "." || seg == "..") return false;
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return true;
}
} // namespace

void LoadJsonScene(const std::string& path, Scene& scene) {
    const JsonDocumentRef doc = LoadJsonDocument(path);
    const nlohmann::json& j = doc->root;
    if (!j.is_object()) throw ContentError(path + ": expected an object with \"version\" and \"objects\"");
    const auto version = j.find("version");
    if (version == j.end() || !version->is_number_integer())
        throw ContentError(path + ": field \"version\": expected " + std::to_string(kSceneVersion));
    if (version->get<long long>() != kSceneVersion)
        throw ContentError(path + ": field \"version\": version " + version->dump() +
                           " is not one this game reads (" + std::to_string(kSceneVersion) + ")");
    const auto objects = j.find("objects");
    if (objects == j.end() || !objects->is_array())
        throw ContentError(path + ": field \"objects\": expected a list");

    // Optional: the ground, cast and objects of a Tiled map come first, and the scene's own
    // objects are added to them (a showcase on real level geometry).
    if (const auto map = j.find("map"); map != j.end()) {
        if (!map->is_string() || !ValidMapPath(map->get<std::string>()))
            throw ContentError(path + ": field \"map\": expected a map under the assets folder (\"maps/NAME.tmx\")");
        const std::string rel = map->get<std::string>();
        LoadTmxMap(Engine::HasCurrent() ? Engine::Current().app().AssetPath(rel) : rel, scene);
    }

    BuildContext context(scene, true);
    ObjectBuilder builder(context);
    ObjectBuilder::Where where;
    where.templateParent = std::string(); // scene objects are not inside a template
    for (const nlohmann::json& node : *objects)
        builder.Build(doc, node, where);
    context.ResolveFixups();
}

} // namespace lb
