#include "platform/content/BuildContext.hpp"

#include "platform/Engine.hpp"
#include "platform/Fields.hpp"
#include "platform/GameObject.hpp"
#include "platform/Log.hpp"
#include "platform/Scene.hpp"

namespace lb {

std::string FieldErrorText(const std::string& file, const std::string& objectPath, const std::string& field,
                           const std::string& what) {
    return file + ": object \"" + objectPath + "\": field \"" + field + "\": " + what;
}

void BuildContext::DestroyCreated() {
    for (GameObject* g : created_)
        if (!g->DestroyRequested()) scene_.Destroy(*g);
}

void BuildContext::ResolveFixups() {
    std::vector<ReferenceFixup> pending;
    pending.swap(fixups_);
    for (const ReferenceFixup& f : pending) {
        GameObject* found = FindObjectByPath(scene_, f.path, f.self, f.scopes);
        if (!found) {
            const std::string msg =
                FieldErrorText(f.file, f.objectPath, f.field, "no object \"" + f.path + "\"");
            if (strict_) throw ContentError(msg);
            Log::Line(msg);
            continue;
        }
        switch (f.kind) {
        case ReferenceFixup::Kind::Object:
            *static_cast<Ref<GameObject>*>(f.target) = Ref<GameObject>(found);
            break;
        case ReferenceFixup::Kind::Transform:
            *static_cast<Ref<Transform>*>(f.target) = Ref<Transform>(&found->transform());
            break;
        case ReferenceFixup::Kind::ListItem: {
            auto& list = *static_cast<std::vector<Ref<GameObject>>*>(f.target);
            if (f.index < list.size()) list[f.index] = Ref<GameObject>(found);
            break;
        }
        }
    }
}

namespace {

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

GameObject* FindObjectByPath(Scene& scene, const std::string& rawPath, GameObject* self,
                             const std::vector<GameObject*>& scopes) {
    if (rawPath == ".") return self;
    const std::string path = !rawPath.empty() && rawPath[0] == '/' ? rawPath.substr(1) : rawPath;
    if (path.empty()) return nullptr;
    for (GameObject* root : scopes) {
        if (path == root->name) return root;
        if (path.rfind(root->name + "/", 0) == 0) {
            if (Transform* t = root->transform().Find(path.substr(root->name.size() + 1)))
                return &t->gameObject();
        }
        if (Transform* t = root->transform().Find(path)) return &t->gameObject();
    }
    if (GameObject* g = FindInRoots(scene, path)) return g;
    if (Engine::HasCurrent()) {
        Scene& kept = Engine::Current().scenes().persistentScene();
        if (&kept != &scene) return FindInRoots(kept, path);
    }
    return nullptr;
}

std::string ObjectPathOf(const GameObject& g) {
    std::string path = g.name;
    for (const Transform* t = g.transform().parent(); t; t = t->parent())
        path = t->gameObject().name + "/" + path;
    return path;
}

} // namespace lb
