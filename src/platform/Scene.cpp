#include "platform/Scene.hpp"
#include "platform/ScratchList.hpp"

#include "platform/Engine.hpp"
#include "platform/Log.hpp"
#include "platform/ObjectReuse.hpp"

#include <algorithm>

namespace lb {

Scene::Scene(std::string name, std::string path, int buildIndex)
    : name_(std::move(name)), path_(std::move(path)), buildIndex_(buildIndex),
      reuse_(std::make_unique<ObjectReuse>(*this)) {
    // These trade places with the thread's scratch lists every frame that destroys
    // something: a new scene's must bring as much room as the lists it takes.
    pendingDestroy_.reserve(32);
    pendingDestroyComponents_.reserve(32);
}

Scene::~Scene() { DestroyAll(); }

namespace {
std::uint64_t NextBehavioursStamp() {
    static std::uint64_t next = 0;
    return ++next;
}
} // namespace

void Scene::BehavioursAdded() { behavioursStamp_ = NextBehavioursStamp(); }

void Scene::BehavioursRemoved() {
    behavioursStamp_ = NextBehavioursStamp();
    ++behavioursRemoved_;
}

void Scene::Append(Behaviour& b) {
    b.order_ = ++nextOrder_;
    behaviours_.push_back(&b);
    BehavioursAdded();
}

void Scene::NoteRemoved(const Behaviour& b) {
    if (hookPass_) removedInPass_.push_back(b.order_);
}

namespace {

std::vector<Scene::HookEntry>::iterator HookFind(std::vector<Scene::HookEntry>& list, std::uint64_t order) {
    return std::lower_bound(list.begin(), list.end(), order,
                            [](const Scene::HookEntry& e, std::uint64_t o) { return e.order < o; });
}
} // namespace

void Scene::HookLiveChanged(Behaviour& b) {
    if (!b.live_) {
        HookErase(b);
        return;
    }
    for (int h = 0; h < 3; ++h) {
        if (b.skipped() & Behaviour::HookIdleBit(h)) continue;
        auto& list = hooks_[h];
        const HookEntry entry{&b, b.hookCalls_->call[h], b.order_};
        // Mostly a new behaviour, the last of the scene: the insertion is at the end.
        if (list.empty() || list.back().order < b.order_) list.push_back(entry);
        else list.insert(HookFind(list, b.order_), entry);
    }
}

void Scene::HookMembershipChanged(Behaviour& b, int hook) {
    auto& list = hooks_[hook];
    const auto it = HookFind(list, b.order_);
    const bool listed = it != list.end() && it->behaviour == &b;
    const bool wanted = !(b.skipped() & Behaviour::HookIdleBit(hook));
    if (listed == wanted) return;
    if (wanted) list.insert(it, HookEntry{&b, b.hookCalls_->call[hook], b.order_});
    else list.erase(it);
    // A pass over this list goes on as the walk of behaviours() from where it is, which
    // reads the bits: the left one is not called later in it, the joined one is.
    if (hookPass_ && passHook_ == hook) ++Behaviour::liveChanges_;
}

void Scene::HookErase(const Behaviour& b) {
    for (auto& list : hooks_) {
        const auto it = HookFind(list, b.order_);
        if (it != list.end() && it->behaviour == &b) list.erase(it);
    }
}

void Scene::DropIdle(int hook) {
    hooksIdleSeen_[hook] = Behaviour::idleFound_[hook];
    const unsigned char bit = Behaviour::HookIdleBit(hook);
    std::erase_if(hooks_[hook], [bit](const HookEntry& e) { return (e.behaviour->skipped() & bit) != 0; });
}

std::size_t Scene::IndexAtPassStart(std::uint64_t order) const {
    const auto at = std::lower_bound(behaviours_.begin(), behaviours_.end(), order,
                                     [](const Behaviour* b, std::uint64_t o) { return b->order_ < o; });
    std::size_t index = static_cast<std::size_t>(at - behaviours_.begin());
    for (std::uint64_t r : removedInPass_)
        if (r < order) ++index;
    return index;
}

GameObject* Scene::CreateObject(std::string name, Transform* parent) {
    objects_.push_back(std::make_unique<GameObject>(*this, std::move(name)));
    GameObject* g = objects_.back().get();
    if (parent) g->transform().SetParent(parent, false);
    return g;
}

GameObject* Scene::Instantiate(const Prefab& prefab, Vector3 position, Quaternion rotation, Transform* parent) {
    BeginBuild();
    GameObject* g = reuse_->Make(prefab);
    if (g) {
        if (parent) g->transform().SetParent(parent, false);
        g->transform().SetPosition(position);
        g->transform().SetRotation(rotation);
    }
    EndBuild();
    return g;
}

GameObject* Scene::Instantiate(const GameObject& original, Vector3 position, Quaternion rotation) {
    if (!original.source()) {
        Log::Line("Instantiate: \"" + original.name + "\" has no template to copy");
        return nullptr;
    }
    GameObject* g = Instantiate(*original.source(), position, rotation);
    if (g) g->SetSource(original.source());
    return g;
}

std::uint64_t Scene::PrepareCopy(const GameObject& original) {
    return original.source() ? reuse_->Prepare(*original.source()) : 0;
}

GameObject* Scene::Instantiate(std::uint64_t prepared, const GameObject& original, Vector3 position,
                               Quaternion rotation) {
    if (!prepared || !original.source() || reuse_->PreparedSerial(prepared) != original.source()->serial()) {
        DropPrepared(prepared);
        return Instantiate(original, position, rotation);
    }
    BeginBuild();
    GameObject* g = reuse_->TakePrepared(prepared);
    g->transform().SetPosition(position);
    g->transform().SetRotation(rotation);
    EndBuild();
    g->SetSource(original.source());
    return g;
}

void Scene::DropPrepared(std::uint64_t prepared) {
    if (prepared) reuse_->DropPrepared(prepared);
}

int Scene::WarmReuse(const Prefab& prefab, int count) { return reuse_->Warm(prefab, count); }

std::size_t Scene::KeptForReuse(const Prefab& prefab) const { return reuse_->Kept(prefab); }

void Scene::NoteSpawnable(const PrefabRef& prefab) { reuse_->NoteSpawnable(prefab); }

int Scene::WarmSpawnable(int count) { return reuse_->WarmSpawnable(count); }
std::vector<const GameObject*> Scene::KeptObjects() const {
    std::vector<const GameObject*> out;
    reuse_->CollectKept(out);
    return out;
}

void Scene::ReserveForPlay() {
    for (const auto& o : objects_)
        for (const auto& c : o->components()) {
            auto* b = dynamic_cast<Behaviour*>(c.get());
            if (b && !b->awoken_) b->ReserveForPlay();
        }
    // A copy or a panel woken in play adds its behaviours to the hook lists.
    for (auto& list : hooks_) list.reserve(list.size() + 64);
}

void Scene::Register(Component& c) {
    auto* b = dynamic_cast<Behaviour*>(&c);
    if (!b) return;
    Append(*b);
    if (building_ > 0) pendingWake_.push_back(b);
    else if (c.gameObject().activeInHierarchy()) Wake(*b);
}

void Scene::Wake(Behaviour& b) {
    if (b.awoken_ || b.DestroyRequested()) return;
    b.awoken_ = true;
    b.Awake();
    b.RefreshLive();
}

void Scene::EndBuild() {
    if (--building_ > 0) return;
    // Awake may instantiate more (it then batches and wakes its own); take the list first.
    ScratchList<Behaviour*> wake;
    wake->swap(pendingWake_);
    for (Behaviour* b : *wake)
        if (b->gameObject().activeInHierarchy()) Wake(*b);
}

void Scene::Destroy(GameObject& object) {
    if (object.DestroyRequested()) return;
    object.MarkDestroy();
    pendingDestroy_.push_back(&object);
}

void Scene::Destroy(Component& component) {
    if (dynamic_cast<Transform*>(&component) || component.DestroyRequested()) return;
    component.destroyRequested_ = true;
    pendingDestroyComponents_.push_back(&component);
}

void Scene::DestroyImmediate(GameObject& object) {
    Destroy(object);
    FlushDestroyed();
}

void Scene::Teardown(Behaviour& b) {
    b.StopAllRoutines();
    if (b.live_) {
        b.live_ = false;
        ++Behaviour::liveChanges_;
        b.gameObject().scene().HookLiveChanged(b);
        b.OnDisable();
    }
    if (b.awoken_) {
        b.awoken_ = false;
        b.OnDestroy();
    }
    b.started_ = true; // never starts now
}

void Scene::FlushDestroyed() {
    if (pendingDestroy_.empty() && pendingDestroyComponents_.empty()) return;
    // Objects that lose single components; the others lose nothing or go whole.
    ScratchList<GameObject*> owners;
    // OnDestroy may destroy more; go on until nothing new was asked for.
    while (!pendingDestroy_.empty() || !pendingDestroyComponents_.empty()) {
        // Swapped with scratch lists: the pending lists keep room for the next frame's.
        ScratchList<GameObject*> roots;
        roots->swap(pendingDestroy_);
        for (GameObject* root : *roots) {
            root->VisitHierarchy(true, [](const GameObject& g) {
                for (const auto& c : g.components())
                    if (auto* b = dynamic_cast<Behaviour*>(c.get())) Teardown(*b);
                return true;
            });
        }
        ScratchList<Component*> comps;
        comps->swap(pendingDestroyComponents_);
        for (Component* c : *comps) {
            owners->push_back(&c->gameObject());
            if (auto* b = dynamic_cast<Behaviour*>(c)) Teardown(*b);
        }
    }
    // Unlink destroyed objects from surviving parents.
    for (auto& o : objects_) {
        if (!o->destroyRequested_) continue;
        Transform* p = o->transform().parent();
        if (p && !p->gameObject().destroyRequested_) {
            auto& sib = p->children_;
            sib.erase(std::remove(sib.begin(), sib.end(), &o->transform()), sib.end());
            GameObject::NoteHierarchyChange();
        }
    }
    // The destroyed behaviours leave the list, the others keep their order.
    auto kept = behaviours_.begin();
    for (Behaviour* b : behaviours_) {
        if (!b->DestroyRequested()) {
            *kept++ = b;
            continue;
        }
        NoteRemoved(*b);
        if (b->live_) HookErase(*b); // not torn down (a component added to a dying object)
    }
    if (kept != behaviours_.end()) {
        behaviours_.erase(kept, behaviours_.end());
        BehavioursRemoved();
    }
    for (GameObject* o : *owners) {
        if (o->destroyRequested_) continue;
        auto& cs = o->components_;
        const auto removed = std::remove_if(cs.begin(), cs.end(), [](const auto& c) { return c->DestroyRequested(); });
        if (removed == cs.end()) continue;
        cs.erase(removed, cs.end());
        GameObject::NoteHierarchyChange();
    }
    // Removes the destroyed objects as remove_if and erase would, deleting each at the same
    // moment, except that prefab copies kept for reuse leave instead of being deleted: what
    // deletion does to the systems (and so their order) stays the same.
    reuse_->PrepareKeep(objects_);
    const auto isGone = [](const std::unique_ptr<GameObject>& o) { return o->destroyRequested_; };
    const auto discard = [this](std::unique_ptr<GameObject>& o) {
        if (!reuse_->Keep(o)) o.reset();
    };
    auto first = std::find_if(objects_.begin(), objects_.end(), isGone);
    if (first == objects_.end()) return;
    for (auto i = first + 1; i != objects_.end(); ++i) {
        if (isGone(*i)) continue;
        discard(*first);
        *first = std::move(*i);
        ++first;
    }
    for (auto i = first; i != objects_.end(); ++i) discard(*i);
    objects_.erase(first, objects_.end());
}

void Scene::DestroyAll() {
    for (auto& o : objects_) o->MarkDestroy();
    pendingDestroy_.clear();
    pendingDestroyComponents_.clear();
    // Everything goes: the hook lists are emptied at once rather than one by one.
    for (auto& list : hooks_) list.clear();
    const std::vector<Behaviour*> all = behaviours_;
    for (Behaviour* b : all) Teardown(*b);
    // OnDestroy may have created objects; they go as well.
    for (auto& o : objects_) o->MarkDestroy();
    for (Behaviour* b : behaviours_) NoteRemoved(*b);
    for (auto& list : hooks_) list.clear();
    behaviours_.clear();
    BehavioursRemoved();
    pendingWake_.clear();
    // Children before parents is not needed: transforms hold plain pointers only.
    objects_.clear();
    reuse_->Clear();
}

GameObject* Scene::Find(std::string_view name) const {
    const size_t slash = name.find('/');
    if (slash != std::string_view::npos) {
        std::string_view first = name.substr(0, slash);
        if (first.empty()) { // "/Root/child"
            name = name.substr(1);
            return Find(name);
        }
        for (const auto& o : objects_) {
            if (o->transform().parent() || o->name != first || !o->activeInHierarchy()) continue;
            Transform* t = o->transform().Find(name.substr(slash + 1));
            if (t && t->gameObject().activeInHierarchy()) return &t->gameObject();
        }
        return nullptr;
    }
    for (const auto& o : objects_)
        if (o->activeInHierarchy() && !o->DestroyRequested() && o->name == name) return o.get();
    return nullptr;
}

GameObject* Scene::FindWithTag(std::string_view tag) const {
    for (const auto& o : objects_)
        if (o->activeInHierarchy() && !o->DestroyRequested() && o->tag == tag) return o.get();
    return nullptr;
}

std::vector<GameObject*> Scene::FindAllWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    for (const auto& o : objects_)
        if (o->activeInHierarchy() && !o->DestroyRequested() && o->tag == tag) out.push_back(o.get());
    return out;
}

std::vector<GameObject*> Scene::RootObjects() const {
    std::vector<GameObject*> out;
    for (const auto& o : objects_)
        if (!o->transform().parent()) out.push_back(o.get());
    return out;
}

void Scene::MoveTo(GameObject& root, Scene& target) {
    if (&target == this) return;
    std::vector<GameObject*> moving;
    root.VisitHierarchy(true, [&](const GameObject& g) {
        moving.push_back(const_cast<GameObject*>(&g));
        return true;
    });
    for (GameObject* g : moving) {
        auto it = std::find_if(objects_.begin(), objects_.end(), [&](const auto& o) { return o.get() == g; });
        if (it == objects_.end()) continue;
        target.objects_.push_back(std::move(*it));
        objects_.erase(it);
        g->scene_ = &target;
        for (const auto& c : g->components()) {
            auto* b = dynamic_cast<Behaviour*>(c.get());
            if (!b) continue;
            // Its hook entries move with it, under its rank in the other scene.
            HookErase(*b);
            NoteRemoved(*b);
            behaviours_.erase(std::remove(behaviours_.begin(), behaviours_.end(), b), behaviours_.end());
            BehavioursRemoved();
            pendingWake_.erase(std::remove(pendingWake_.begin(), pendingWake_.end(), b), pendingWake_.end());
            target.Append(*b);
            if (b->live_) target.HookLiveChanged(*b);
            if (!b->awoken_ && g->activeInHierarchy()) target.Wake(*b);
        }
    }
}

} // namespace lb
