#include "platform/content/JsonSceneLoader.hpp"

#include "platform/Fields.hpp"
#include "platform/content/BuildContext.hpp"
#include "platform/content/JsonDocument.hpp"
#include "platform/content/ObjectBuilder.hpp"

namespace lb {

namespace {
constexpr int kSceneVersion = 1;
}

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

    BuildContext context(scene, true);
    ObjectBuilder builder(context);
    ObjectBuilder::Where where;
    where.templateParent = std::string(); // scene objects are not inside a template
    for (const nlohmann::json& node : *objects)
        builder.Build(doc, node, where);
    context.ResolveFixups();
}

} // namespace lb
