/*
 * Builds game objects from JSON nodes: plain objects directly, instances by building their prefab
 * and then laying the node's own values over it. Build recurses through BuildNode and AddChildren,
 * while the shared BuildContext carries the depth and the notes of the whole build. Overrides
 * travel down in Where with paths relative to the surrounding template, are rebased at each
 * instance, and end up as the upper layers of the JsonFields that a component loads from.
 * References between objects are only queued on the way, so LoadJsonScene resolves them after its
 * last Build call.
 */
#include "platform/content/ObjectBuilder.hpp"

#include "platform/ComponentRegistry.hpp"
#include "platform/GameObject.hpp"
#include "platform/Scene.hpp"
#include "platform/content/DataPrefab.hpp"
#include "platform/content/JsonDocument.hpp"
#include "platform/content/JsonFields.hpp"
#include "platform/content/LayerNames.hpp"
#include "platform/content/NearestName.hpp"
#include "platform/content/PrefabLibrary.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>

namespace lb {

namespace {

using json = nlohmann::json;

// CheckKeys refuses a key that is not listed here before its value is read, so a new object field
// has to be added here as well as where it is applied.
constexpr std::array<std::string_view, 10> kObjectKeys = {"name",       "tag",      "layer", "active",
                                                          "position",   "rotation", "scale", "quaternion",
                                                          "components", "children"};

bool KnownKey(const std::string& key, bool instance) {
    if (!key.empty() && key[0] == '_') return true; // comments
    for (std::string_view k : kObjectKeys)
        if (k == key) return true;
    return instance && (key == "prefab" || key == "overrides");
}

// An empty side adds no slash: "" and "Arm" give "Arm", "Arm" and "Hand" give "Arm/Hand". Override
// paths are compared as plain text, so they depend on this form.
std::string JoinPath(const std::string& a, const std::string& b) {
    if (a.empty()) return b;
    return b.empty() ? a : a + "/" + b;
}

[[noreturn]] void Fail(const std::string& file, const std::string& objectPath, const std::string& field,
                       const std::string& what) {
    throw ContentError(FieldErrorText(file, objectPath, field, what));
}

std::string Got(const json& j) {
    return ", got " + JsonKindName(j);
}

// Stops at the first unknown key. For an instance, "prefab" and "overrides" are accepted and can
// be suggested too; on a plain object, "overrides" is an error.
void CheckKeys(const std::string& file, const json& node, const std::string& objectPath, bool instance) {
    for (auto it = node.begin(); it != node.end(); ++it) {
        if (KnownKey(it.key(), instance)) continue;
        std::vector<std::string> known(kObjectKeys.begin(), kObjectKeys.end());
        if (instance) known.insert(known.end(), {"prefab", "overrides"});
        Fail(file, objectPath, it.key(), "not a field of an object" + NearestFieldHint(it.key(), known));
    }
}

// Keeps the build depth in step however the build leaves a level.
struct DepthGuard {
    // A reference to the context's own counter. The destructor also runs when a ContentError
    // passes through, so the counter is right again for the next build.
    int& depth;
    explicit DepthGuard(int& d) : depth(d) { ++depth; }
    ~DepthGuard() { --depth; }
};

} // namespace

// Keeps the overrides that concern the object at path or something below it, with their paths made
// relative to that object. For path "Body", "Body" becomes "", "Body/Arm" becomes "Arm", and
// "Bodyguard" is dropped because no slash follows the match. The order is kept, since it decides
// which override is stronger.
Overrides RebaseOverrides(const Overrides& all, const std::string& path) {
    if (path.empty()) return all;
    Overrides out;
    for (const Override& o : all) {
        if (o.path == path) {
            out.push_back(o);
            out.back().path.clear();
        } else if (o.path.size() > path.size() && o.path.compare(0, path.size(), path) == 0 &&
                   o.path[path.size()] == '/') {
            out.push_back(o);
            out.back().path = o.path.substr(path.size() + 1);
        }
    }
    return out;
}

// Returns -1 for anything that names no layer, and the caller words the error. Numbers must be
// written as integers: 8 is accepted, 8.0 and 32 are not.
int ObjectBuilder::ResolveLayer(const json& value) {
    if (value.is_number_integer()) {
        const long long n = value.get<long long>();
        return n >= 0 && n < 32 ? static_cast<int>(n) : -1;
    }
    if (value.is_string()) return LayerByName(value.get<std::string>());
    return -1;
}

// The node must lie inside doc: the sources made during the build keep plain pointers to it and
// rely on doc to keep it alive.
GameObject* ObjectBuilder::Build(const std::shared_ptr<const JsonDocument>& doc, const json& node,
                                 const Where& where) {
    // Read before BuildNode raises the depth. Children come through Build again at a greater
    // depth, so the override fields are checked once, after the whole tree has noted its uses.
    const bool outermost = ctx_.depth == 0;
    GameObject* g = BuildNode(doc, node, where);
    if (outermost) ctx_.CheckOverrideFields();
    return g;
}

GameObject* ObjectBuilder::BuildNode(const std::shared_ptr<const JsonDocument>& doc, const json& node,
                                     const Where& where) {
    const std::string& file = doc->file;
    if (!node.is_object())
        Fail(file, where.parentPath, where.parentPath.empty() ? "objects" : "children",
             "expected an object" + Got(node));
    // Taken before the prefab branch, so instances count towards the depth as well and a prefab
    // that contains itself runs into the limit.
    DepthGuard guard(ctx_.depth);
    if (ctx_.depth > BuildContext::kMaxDepth)
        Fail(file, where.parentPath, "children",
             "objects nested deeper than " + std::to_string(BuildContext::kMaxDepth) +
                 " levels (does a prefab contain itself?)");
    if (node.contains("prefab")) return BuildInstance(doc, node, where);

    std::string name = "GameObject";
    if (auto it = node.find("name"); it != node.end()) {
        if (!it->is_string())
            Fail(file, JoinPath(where.parentPath, "?"), "name", "expected a text" + Got(*it));
        name = it->get<std::string>();
    }
    const std::string objectPath = JoinPath(where.parentPath, name);
    CheckKeys(file, node, objectPath, false);
    // The object's path as overrides spell it. Without a templateParent this object is the
    // template's root and its path is empty; its child "Arm" then gets "Arm", and a child of that
    // "Arm/Hand".
    const std::string templatePath =
        where.templateParent ? JoinPath(*where.templateParent, name) : std::string();

    // Tested before the object is created, so the limit is not overstepped even by one.
    if (ctx_.Full())
        Fail(file, objectPath, where.parentPath.empty() ? "objects" : "children",
             "more than " + std::to_string(BuildContext::kMaxObjects) + " objects in one scene");
    GameObject* g = ctx_.scene().CreateObject(name, where.parent);
    ctx_.NoteCreated(*g);
    std::vector<GameObject*> scopes = where.scopes;
    // A template's root goes in front of the scopes it was given, so the innermost template comes
    // first in the list handed to each reference.
    if (!where.templateParent) scopes.insert(scopes.begin(), g);
    static const Overrides kNone;
    const Overrides& overrides = where.overrides ? *where.overrides : kNone;

    // The object's own fields come first, so its components load with the name, layer and
    // transform already set, and its children are attached to a finished parent.
    ApplyObjectFields(file, node, *g, objectPath);
    AddComponents(doc, node, *g, objectPath, templatePath, overrides, scopes);
    AddChildren(doc, node, *g, objectPath, templatePath, overrides, scopes);
    // Game code may copy any object built from data: it is rebuilt from the same values.
    g->SetSource(std::make_shared<DataPrefab>(name, doc, &node, RebaseOverrides(overrides, templatePath)));
    return g;
}

// Builds the prefab under this node's parent and then treats the node as additions to the result.
// Two sets of overrides are in play: outer comes from the templates around this node, own is
// written in the node itself.
GameObject* ObjectBuilder::BuildInstance(const std::shared_ptr<const JsonDocument>& doc, const json& node,
                                         const Where& where) {
    const std::string& file = doc->file;
    const json& prefabName = node["prefab"];
    if (!prefabName.is_string())
        Fail(file, JoinPath(where.parentPath, "?"), "prefab", "expected a prefab name" + Got(prefabName));
    std::string why;
    const auto prefab = PrefabLibrary::Instance().Find(prefabName.get<std::string>(), &why);

    // A failed lookup is not reported until the name is settled, so that the error can say which
    // object asked for the prefab.
    std::string name = prefab ? prefab->rootName() : prefabName.get<std::string>();
    if (auto it = node.find("name"); it != node.end()) {
        if (!it->is_string())
            Fail(file, JoinPath(where.parentPath, name), "name", "expected a text" + Got(*it));
        name = it->get<std::string>();
    }
    const std::string objectPath = JoinPath(where.parentPath, name);
    if (!prefab) Fail(file, objectPath, "prefab", why);
    CheckKeys(file, node, objectPath, true);
    const std::string templatePath =
        where.templateParent ? JoinPath(*where.templateParent, name) : std::string();

    static const Overrides kNone;
    const Overrides& outer = where.overrides ? *where.overrides : kNone;
    // Overrides from outside are spelt relative to the surrounding template; the prefab needs them
    // relative to its own root.
    Overrides inner = RebaseOverrides(outer, templatePath);
    Overrides own;
    if (auto it = node.find("overrides"); it != node.end()) {
        if (!it->is_object()) Fail(file, objectPath, "overrides", "expected an object" + Got(*it));
        for (auto o = it->begin(); o != it->end(); ++o) {
            const std::string& key = o.key();
            if (!key.empty() && key[0] == '_') continue;
            if (!o->is_object()) Fail(file, objectPath, "overrides/" + key, "expected an object" + Got(*o));
            // A component type as the key is the short form for the root. A leading slash,
            // stripped below, lets "/Door" mean a child object even when Door is also a component
            // type.
            if (ComponentRegistry::Instance().Has(key)) {
                own.push_back({"", key, {doc, &*o, file, objectPath}});
                continue;
            }
            const std::string path = key == "." ? std::string() : (key[0] == '/' ? key.substr(1) : key);
            for (auto c = o->begin(); c != o->end(); ++c) {
                if (!c.key().empty() && c.key()[0] == '_') continue;
                if (!c->is_object())
                    Fail(file, objectPath, "overrides/" + key + "/" + c.key(),
                         "expected an object" + Got(*c));
                // The source names this file and the object's path in the scene, so a bad value is
                // reported against the instance. The component may be "*", which matches whatever
                // type the object has.
                own.push_back({path, c.key(), {doc, &*c, file, JoinPath(objectPath, path)}});
            }
        }
    }
    // Outer overrides stay in front and therefore win. If the template says 1, this node 2 and a
    // surrounding instance 3, the component reads 3.
    inner.insert(inner.end(), own.begin(), own.end());

    GameObject* root = prefab->BuildIn(ctx_, where.parent, inner, where.scopes);
    // Runs after the prefab is built, so the fields present in this node replace the template's
    // and the others keep what the template set.
    ApplyObjectFields(file, node, *root, objectPath);
    root->name = name;
    // Components and children written in this node belong to the surrounding template, not to the
    // prefab. That is why they get outer, templatePath and the unextended scopes rather than inner
    // and the prefab's root.
    AddComponents(doc, node, *root, objectPath, templatePath, outer, where.scopes);
    AddChildren(doc, node, *root, objectPath, templatePath, outer, where.scopes);
    // Only possible once the prefab is built. The flags were set through the copies in inner, so
    // copies of an Override have to share their used flag. Outer overrides are left to the
    // instance that declared them.
    for (const Override& o : own)
        if (!*o.used)
            Fail(file, objectPath, "overrides",
                 "prefab \"" + prefab->name() + "\" has no " +
                     (o.component == "*" ? "component" : "component \"" + o.component + "\"") + " on " +
                     (o.path.empty() ? "its root" : "object \"" + o.path + "\""));
    // A copy is rebuilt from this node, not from the bare prefab, so it gets the instance's
    // changes too. Only outer is stored, because the node's own overrides are read from it again.
    root->SetSource(std::make_shared<DataPrefab>(name, doc, &node, RebaseOverrides(outer, templatePath)));
    return root;
}

// Changes only what the node mentions, which lets the same code fill a new object and adjust a
// built prefab.
void ObjectBuilder::ApplyObjectFields(const std::string& file, const json& node, GameObject& g,
                                      const std::string& objectPath) {
    if (auto it = node.find("name"); it != node.end() && it->is_string()) g.name = it->get<std::string>();
    if (auto it = node.find("tag"); it != node.end()) {
        if (!it->is_string()) Fail(file, objectPath, "tag", "expected a text" + Got(*it));
        g.tag = it->get<std::string>();
    }
    if (auto it = node.find("layer"); it != node.end()) {
        const int layer = ResolveLayer(*it);
        if (layer < 0)
            Fail(file, objectPath, "layer",
                 it->is_string() ? "no layer \"" + it->get<std::string>() + "\""
                                 : "expected a layer name or a number 0..31" + Got(*it));
        g.layer = layer;
    }
    if (auto it = node.find("active"); it != node.end()) {
        if (!it->is_boolean()) Fail(file, objectPath, "active", "expected true or false" + Got(*it));
        g.SetActive(it->get<bool>());
    }
    Transform& t = g.transform();
    if (auto it = node.find("position"); it != node.end()) {
        const Vector3 old = t.localPosition();
        // With [x, y] the third slot is not written, so an instance that moves its prefab in the
        // plane keeps the prefab's z.
        float p[3] = {0, 0, old.z};
        if (!JsonFloats(*it, 2, 3, p))
            Fail(file, objectPath, "position", "expected [x, y] or [x, y, z]" + Got(*it));
        t.SetLocalPosition({p[0], p[1], p[2]});
    }
    // A quaternion wins over "rotation", which is then not looked at. One of nearly zero length
    // describes no rotation and is refused.
    if (auto it = node.find("quaternion"); it != node.end()) {
        float q[4];
        if (!JsonFloats(*it, 4, 4, q) ||
            std::sqrt(q[0] * q[0] + q[1] * q[1] + q[2] * q[2] + q[3] * q[3]) < 1e-6f)
            Fail(file, objectPath, "quaternion", "expected [x, y, z, w], not all zero" + Got(*it));
        t.SetLocalRotation(Quaternion{q[0], q[1], q[2], q[3]});
    } else if (auto it = node.find("rotation"); it != node.end()) {
        // A single number turns about z: 90 becomes (0, 0, 90). A list has to give all three
        // angles.
        float e[3] = {0, 0, 0};
        if (it->is_number()) {
            if (!JsonToFloat(*it, e[2])) Fail(file, objectPath, "rotation", "expected degrees about z");
        } else if (!JsonFloats(*it, 3, 3, e)) {
            Fail(file, objectPath, "rotation", "expected [x, y, z] in degrees" + Got(*it));
        }
        t.SetLocalRotation(Quaternion::Euler(e[0], e[1], e[2]));
    }
    if (auto it = node.find("scale"); it != node.end()) {
        const Vector3 old = t.localScale();
        // A single number scales all three axes, so 2 gives (2, 2, 2), while [2, 3] keeps the
        // current z.
        float s[3] = {1, 1, old.z};
        if (it->is_number()) {
            if (!JsonToFloat(*it, s[0])) Fail(file, objectPath, "scale", "expected a number or [x, y, z]");
            s[1] = s[2] = s[0];
        } else if (!JsonFloats(*it, 2, 3, s)) {
            Fail(file, objectPath, "scale", "expected [x, y] or [x, y, z]" + Got(*it));
        }
        t.SetLocalScale({s[0], s[1], s[2]});
    }
}

void ObjectBuilder::AddComponents(const std::shared_ptr<const JsonDocument>& doc, const json& node,
                                  GameObject& g, const std::string& objectPath,
                                  const std::string& templatePath, const Overrides& overrides,
                                  const std::vector<GameObject*>& scopes) {
    auto it = node.find("components");
    if (it == node.end()) return;
    if (!it->is_array()) Fail(doc->file, objectPath, "components", "expected a list" + Got(*it));
    // Counts the types within this list: the first Collider entry passes 0, the second 1. Only
    // number 0 receives overrides.
    std::map<std::string, int> occurrences;
    for (std::size_t i = 0; i < it->size(); ++i) {
        const json& entry = (*it)[i];
        if (!entry.is_object())
            Fail(doc->file, objectPath, "components",
                 "item " + std::to_string(i) + " is " + JsonKindName(entry));
        const auto type = entry.find("type");
        if (type == entry.end() || !type->is_string())
            Fail(doc->file, objectPath, "type",
                 "expected a component type name" + (type == entry.end() ? std::string() : Got(*type)));
        // Each component is attached and loaded before the next one is created, so the order of
        // the list matters to a Load that looks at its neighbours.
        AddComponent(doc, entry, g, objectPath, templatePath, overrides, scopes,
                     occurrences[type->get<std::string>()]++);
    }
}

// Expects AddComponents to have checked that entry has a text "type". Creates the component, loads
// it from the entry with matching overrides on top, and then checks the entry's keys against what
// the component asked for.
void ObjectBuilder::AddComponent(const std::shared_ptr<const JsonDocument>& doc, const json& entry,
                                 GameObject& g, const std::string& objectPath,
                                 const std::string& templatePath, const Overrides& overrides,
                                 const std::vector<GameObject*>& scopes, int occurrence) {
    const std::string type = entry.at("type").get<std::string>();
    // Refused before it exists: its constructor may already do what only play should see.
    if (ctx_.ahead && ComponentRegistry::Instance().Has(type) && !ComponentRegistry::Instance().BuildsAhead(type))
        Fail(doc->file, objectPath, "type", "component \"" + type + "\" cannot be built ahead of play");
    std::unique_ptr<Component> made = ComponentRegistry::Instance().Create(type);
    if (!made) {
        const std::string nearest = NearestName(type, ComponentRegistry::Instance().Names());
        Fail(doc->file, objectPath, "type",
             "unknown component type \"" + type + "\"" +
                 (nearest.empty() ? std::string() : " (nearest known type: \"" + nearest + "\")"));
    }
    // Attached before Load, so the component already belongs to its object while it reads its
    // fields.
    Component* c = g.Attach(std::move(made));

    std::vector<FieldSource> layers;
    // Overrides reach the first component of their type on the object.
    if (occurrence == 0) {
        for (const Override& o : overrides) {
            if (o.path != templatePath || (o.component != type && o.component != "*")) continue;
            // Marking the override as used is what BuildInstance later looks for when it reports
            // overrides that matched nothing.
            layers.push_back(o.source);
            *o.used = true;
        }
    }
    // The entry itself goes last, as the weakest layer and the one blamed for a field that is
    // missing everywhere.
    layers.push_back({doc, &entry, doc->file, objectPath});
    JsonFields fields(ctx_, g, std::move(layers), scopes);
    try {
        c->Load(fields);
    } catch (const ContentError&) {
        // Passed on unchanged, since errors from the fields already name their place; other
        // exceptions get file, object and component added below.
        throw;
    } catch (const std::exception& e) {
        throw ContentError(doc->file + ": object \"" + objectPath + "\": component \"" + type +
                           "\": " + e.what());
    }
    bool enabled = true;
    // Read through the same layers, so an override can switch a component off. It also puts
    // "enabled" among the known fields, without which the check below would refuse it.
    fields.Read("enabled", enabled);
    if (!enabled)
        if (auto* b = dynamic_cast<Behaviour*>(c)) b->SetEnabled(false);

    // A field the component never asked for is a misspelling or a leftover that would
    // silently keep the default: the component's own reads are its list of fields.
    const std::vector<std::string>& known = fields.askedFields();
    const std::vector<FieldSource>& used = fields.layers();
    // All layers but the last are overrides. One "*" override may serve several component types,
    // so a single component cannot tell whether a field is unknown; the uses are noted here and
    // checked when the outermost Build ends.
    for (std::size_t i = 0; i + 1 < used.size(); ++i)
        ctx_.NoteOverrideUse(used[i], type, known);
    for (auto it = entry.begin(); it != entry.end(); ++it) {
        const std::string& key = it.key();
        if (key == "type" || (!key.empty() && key[0] == '_') ||
            std::find(known.begin(), known.end(), key) != known.end())
            continue;
        Fail(doc->file, objectPath, key,
             "unknown field of component \"" + type + "\"" + NearestFieldHint(key, known));
    }
}

// Children are built in list order, through Build, so each may be an instance of a prefab itself.
void ObjectBuilder::AddChildren(const std::shared_ptr<const JsonDocument>& doc, const json& node,
                                GameObject& g, const std::string& objectPath, const std::string& templatePath,
                                const Overrides& overrides, const std::vector<GameObject*>& scopes) {
    auto it = node.find("children");
    if (it == node.end()) return;
    if (!it->is_array()) Fail(doc->file, objectPath, "children", "expected a list" + Got(*it));
    Where w;
    w.parent = &g.transform();
    w.parentPath = objectPath;
    // Set even when the path is empty: an empty templateParent marks a child of the template's
    // root, while an unset one would make the child a root of its own.
    w.templateParent = templatePath;
    // A pointer to the caller's list, which outlives the loop below.
    w.overrides = &overrides;
    w.scopes = scopes;
    for (const json& child : *it)
        Build(doc, child, w);
}

} // namespace lb
