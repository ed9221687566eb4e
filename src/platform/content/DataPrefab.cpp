/*
 * Builds copies of a template by listing its own overrides after the caller's and handing the JSON
 * node to ObjectBuilder. BuildIn works inside a context the caller owns and lets errors out;
 * BuildForReuse makes a lenient context of its own, catches ContentError and returns null.
 * References are resolved only once the tree is built: at once for a copy made now, or through
 * ContextLinks::Resolve for one built ahead.
 */
#include "platform/content/DataPrefab.hpp"

#include "platform/Fields.hpp"
#include "platform/Log.hpp"
#include "platform/Scene.hpp"
#include "platform/content/JsonDocument.hpp"
#include "platform/content/ObjectBuilder.hpp"

namespace lb {

// `node` points into `doc`, so holding doc_ keeps node_ valid for as long as the template lives.
DataPrefab::DataPrefab(std::string name, std::shared_ptr<const JsonDocument> doc, const nlohmann::json* node,
                       Overrides overrides, int warmCopies)
    : Prefab(std::move(name)), doc_(std::move(doc)), node_(node), overrides_(std::move(overrides)),
      warm_(warmCopies) {}

const std::string& DataPrefab::file() const {
    return doc_->file;
}

std::string DataPrefab::rootName() const {
    auto it = node_->find("name");
    return it != node_->end() && it->is_string() ? it->get<std::string>() : std::string("GameObject");
}

GameObject* DataPrefab::BuildIn(BuildContext& context, Transform* parent, const Overrides& outer,
                                const std::vector<GameObject*>& scopes) const {
    // Order is strength: outer {A} and own {B} give {A, B}, so the enclosing instance's value
    // comes first.
    Overrides all = outer;
    all.insert(all.end(), overrides_.begin(), overrides_.end());
    ObjectBuilder::Where where;
    where.parent = parent;
    where.overrides = &all;
    where.scopes = scopes;
    return ObjectBuilder(context).Build(doc_, *node_, where);
}

GameObject* DataPrefab::Build(Scene& scene) const {
    BuildNotes notes;
    return BuildForReuse(scene, notes);
}

namespace {
// The build's own context, kept with its waiting references until the copy enters play.
struct ContextLinks final : Prefab::PendingLinks {
    explicit ContextLinks(std::unique_ptr<BuildContext> c) : context(std::move(c)) {}
    void Resolve() override {
        context->quiet = false; // what a build at this moment would report
        context->ResolveFixups();
    }
    std::unique_ptr<BuildContext> context;
};
} // namespace

GameObject* DataPrefab::BuildForReuse(Scene& scene, BuildNotes& notes) const {
    // Stays false for a copy built ahead, because its outside references are counted only when the
    // fixups are resolved.
    notes.selfContained = false;
    if (notes.ahead) {
        auto context = std::make_unique<BuildContext>(scene, false);
        context->quiet = true;
        context->ahead = true;
        try {
            GameObject* g = BuildIn(*context, nullptr, {}, {});
            // Must be read before the next line moves `context` away and leaves it null.
            notes.spawns = context->prefabsRead();
            notes.links = std::make_unique<ContextLinks>(std::move(context));
            return g;
        } catch (const ContentError&) {
            context->DestroyCreated();
            return nullptr;
        }
    }
    BuildContext context(scene, false);
    context.quiet = notes.quiet;
    try {
        GameObject* g = BuildIn(context, nullptr, {}, {});
        context.ResolveFixups();
        // A single reference to an object of another build, or to nothing, makes this false.
        notes.selfContained = context.outsideReferences == 0;
        notes.spawns = context.prefabsRead();
        return g;
    } catch (const ContentError& e) {
        if (!notes.quiet) Log::Line(e.what());
        context.DestroyCreated();
        return nullptr;
    }
}

} // namespace lb
