/*
 * Finishes the work that must wait until components have read their fields: it turns recorded
 * object paths into references and rejects override fields that no component asked for. Uses and
 * fixups pile up in lists during the build, and each closing pass takes its whole list away before
 * working on it. The context also tracks the objects it created, for undoing a build, and the
 * prefabs it read. Path lookup tries the nearest scopes first and widens from there.
 */
#include "platform/content/BuildContext.hpp"

#include "platform/Engine.hpp"
#include "platform/Fields.hpp"
#include "platform/GameObject.hpp"
#include "platform/Log.hpp"
#include "platform/Scene.hpp"
#include "platform/content/NearestName.hpp"

#include <algorithm>
#include <nlohmann/json.hpp>

namespace lb {

// Yields text such as: level.json: object "Door/Handle": field "target": no object "Lamp".
std::string FieldErrorText(const std::string& file, const std::string& objectPath, const std::string& field,
                           const std::string& what) {
    return file + ": object \"" + objectPath + "\": field \"" + field + "\": " + what;
}

void BuildContext::DestroyCreated() {
    for (GameObject* g : created_)
        if (!g->DestroyRequested()) scene_.Destroy(*g);
}

void BuildContext::NoteOverrideUse(const FieldSource& source, const std::string& component,
                                   const std::vector<std::string>& asked) {
    // Uses are grouped by the address of the override's JSON, so components fed from one override
    // share an entry. Their asked fields merge, and a key is unknown only if none of them read it.
    auto it = std::find_if(overrideUses_.begin(), overrideUses_.end(),
                           [&](const OverrideUse& u) { return u.source.fields == source.fields; });
    if (it == overrideUses_.end()) {
        overrideUses_.push_back({source, {}, {}});
        it = overrideUses_.end() - 1;
    }
    it->components.push_back(component);
    for (const std::string& f : asked)
        if (std::find(it->known.begin(), it->known.end(), f) == it->known.end()) it->known.push_back(f);
}

void BuildContext::CheckOverrideFields() {
    std::vector<OverrideUse> uses;
    // Swapping first leaves the member list empty even if the check throws partway.
    uses.swap(overrideUses_);
    for (const OverrideUse& u : uses) {
        if (!u.source.fields || !u.source.fields->is_object()) continue;
        for (auto it = u.source.fields->begin(); it != u.source.fields->end(); ++it) {
            const std::string& key = it.key();
            // Keys that start with an underscore are exempt from the check.
            if ((!key.empty() && key[0] == '_') ||
                std::find(u.known.begin(), u.known.end(), key) != u.known.end())
                continue;
            std::string owners;
            // The search includes the quotes, so "Audio" is still added when "AudioSource" is
            // already listed, while a repeated component is named once.
            for (const std::string& c : u.components)
                if (owners.find("\"" + c + "\"") == std::string::npos)
                    owners += (owners.empty() ? "\"" : ", \"") + c + "\"";
            throw ContentError(FieldErrorText(u.source.file, u.source.objectPath, key,
                                              "unknown field: not read by " + owners +
                                                  NearestFieldHint(key, u.known)));
        }
    }
}

void BuildContext::ResolveFixups() {
    std::vector<ReferenceFixup> pending;
    pending.swap(fixups_);
    for (const ReferenceFixup& f : pending) {
        GameObject* found = FindObjectByPath(scene_, f.path, f.self, f.scopes);
        // Counts references that lead out of the created objects, including those that found
        // nothing.
        if (!found || std::find(created_.begin(), created_.end(), found) == created_.end()) ++outsideReferences;
        if (!found) {
            const std::string msg =
                FieldErrorText(f.file, f.objectPath, f.field, "no object \"" + f.path + "\"");
            // Strict builds stop at the first missing object, with earlier references already
            // written. Otherwise the target keeps the value it had and the loop goes on.
            if (strict_) throw ContentError(msg);
            if (!quiet) Log::Line(msg);
            continue;
        }
        // The target is an untyped pointer, so the kind must match the type it really points to,
        // and that field must still be alive at this point.
        switch (f.kind) {
        case ReferenceFixup::Kind::Object:
            *static_cast<Ref<GameObject>*>(f.target) = Ref<GameObject>(found);
            break;
        case ReferenceFixup::Kind::Transform:
            *static_cast<Ref<Transform>*>(f.target) = Ref<Transform>(&found->transform());
            break;
        // List items are addressed by list and index, because a pointer to an element would dangle
        // once the vector grew. An index past the end is skipped.
        case ReferenceFixup::Kind::ListItem: {
            auto& list = *static_cast<std::vector<Ref<GameObject>>*>(f.target);
            if (f.index < list.size()) list[f.index] = Ref<GameObject>(found);
            break;
        }
        }
    }
}

void BuildContext::NotePrefab(const std::shared_ptr<const Prefab>& p) {
    if (p && std::find(prefabsRead_.begin(), prefabsRead_.end(), p) == prefabsRead_.end()) prefabsRead_.push_back(p);
    // What a scene's own components can spawn is warmed for reuse once it has loaded.
    if (p && strict_) scene_.NoteSpawnable(p);
}

namespace {

// Looks only at parentless objects not awaiting destruction. For "A/B/C" it matches roots named
// "A" and then finds "B/C" below; if one "A" lacks that child, the next root of the same name is
// tried.
GameObject* FindInRoots(const Scene& scene, const std::string& path) {
    const auto slash = path.find('/');
    const std::string first = path.substr(0, slash);
    for (const auto& o : scene.objects()) {
        if (o->transform().parent() || o->name != first || o->DestroyRequested()) continue;
        if (slash == std::string::npos) return o.get();
        if (Transform* t = o->transform().Find(path.substr(slash + 1))) return &t->gameObject();
    }
    return nullptr;
}

} // namespace

// The order decides which of several equal names wins: "." is the object itself, then each scope
// in turn, then the scene's roots, then the persistent scene. A leading slash is dropped and does
// not skip the scopes.
GameObject* FindObjectByPath(Scene& scene, const std::string& rawPath, GameObject* self,
                             const std::vector<GameObject*>& scopes) {
    if (rawPath == ".") return self;
    const std::string path = !rawPath.empty() && rawPath[0] == '/' ? rawPath.substr(1) : rawPath;
    if (path.empty()) return nullptr;
    for (GameObject* root : scopes) {
        if (path == root->name) return root;
        // The added slash keeps a root "Door" from claiming "Doorway/Knob". If the rest is not
        // found below the root, the full path is still tried beneath it.
        if (path.rfind(root->name + "/", 0) == 0) {
            if (Transform* t = root->transform().Find(path.substr(root->name.size() + 1)))
                return &t->gameObject();
        }
        if (Transform* t = root->transform().Find(path)) return &t->gameObject();
    }
    if (GameObject* g = FindInRoots(scene, path)) return g;
    if (Engine::HasCurrent()) {
        Scene& kept = Engine::Current().scenes().persistentScene();
        // The persistent scene is searched only when it is a different scene, as its roots were
        // otherwise covered above.
        if (&kept != &scene) return FindInRoots(kept, path);
    }
    return nullptr;
}

// Climbs from the object to its root, putting each parent's name in front: "Handle",
// "Door/Handle", "Level/Door/Handle".
std::string ObjectPathOf(const GameObject& g) {
    std::string path = g.name;
    for (const Transform* t = g.transform().parent(); t; t = t->parent())
        path = t->gameObject().name + "/" + path;
    return path;
}

} // namespace lb
