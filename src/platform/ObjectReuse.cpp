#include "platform/ObjectReuse.hpp"

#include "platform/Behaviour.hpp"
#include "platform/ComponentRegistry.hpp"
#include "platform/GameObject.hpp"
#include "platform/Scene.hpp"
#include "platform/Transform.hpp"

#include <algorithm>
#include <string>

namespace lb {

struct ObjectReuse::Pool {
    std::uint64_t serial = 0;
    bool reusable = true;
    int out = 0; // copies handed out and not back yet
    std::vector<PrefabRef> spawns;
    std::vector<std::unique_ptr<ReuseRecord>> free;
};

// A copy built ahead: its objects as the scene would hold them, its behaviours in the order
// the build registered them (an instance's own components come after its template's
// children), and the references it has yet to resolve.
struct ObjectReuse::Prepared {
    std::uint64_t id = 0, serial = 0;
    std::vector<std::unique_ptr<GameObject>> objects;
    std::vector<Behaviour*> behaviours;
    std::unique_ptr<Prefab::PendingLinks> links;
};

namespace {
const ReuseRecord* t_resetting = nullptr;
// Unique across scenes: an id kept past its scene finds nothing in another.
std::uint64_t g_nextPrepared = 0;

// The most copies of each prefab seen out at once, over every scene of this run: the next
// scene warms that many (a hero firing fast has several shots in flight; a drone's sparks
// while it strikes the hero come to a few dozen).
constexpr int kMostWarmed = 64;
std::vector<std::pair<std::uint64_t, int>>& Peaks() {
    // One entry per prefab ever spawned: room for many, so a first spawn in play rarely grows it.
    thread_local std::vector<std::pair<std::uint64_t, int>> peaks = [] {
        std::vector<std::pair<std::uint64_t, int>> v;
        v.reserve(1024);
        return v;
    }();
    return peaks;
}
void NotePeak(std::uint64_t serial, int out) {
    for (auto& [s, n] : Peaks())
        if (s == serial) {
            n = std::max(n, out);
            return;
        }
    Peaks().emplace_back(serial, out);
}
int PeakOf(std::uint64_t serial) {
    for (const auto& [s, n] : Peaks())
        if (s == serial) return std::min(n, kMostWarmed);
    return 0;
}
} // namespace

ObjectReuse::ObjectReuse(Scene& scene) : scene_(scene) {
    collecting_.reserve(16); // copies destroyed in one frame, gathered without growing in play
}
ObjectReuse::~ObjectReuse() = default;

const std::weak_ptr<char>* ObjectReuse::LifeOfMember(const void* p) {
    if (!t_resetting || !p) return nullptr;
    const auto& table = t_resetting->byAddress;
    auto it = std::lower_bound(table.begin(), table.end(), p,
                               [](const auto& e, const void* key) { return e.first < key; });
    return it != table.end() && it->first == p ? &it->second->LifeToken() : nullptr;
}

ObjectReuse::Pool* ObjectReuse::PoolOf(const Prefab& prefab, bool create) {
    for (auto& p : pools_)
        if (p->serial == prefab.serial()) return p.get();
    if (!create) return nullptr;
    pools_.push_back(std::make_unique<Pool>());
    pools_.back()->serial = prefab.serial();
    pools_.back()->free.reserve(kMostWarmed); // copies coming back in play find room
    return pools_.back().get();
}

std::size_t ObjectReuse::Kept(const Prefab& prefab) const {
    for (const auto& p : pools_)
        if (p->serial == prefab.serial()) return p->free.size();
    return 0;
}

void ObjectReuse::CollectKept(std::vector<const GameObject*>& out) const {
    for (const auto& p : pools_)
        for (const auto& r : p->free)
            for (const auto& g : r->kept)
                if (g) out.push_back(g.get());
    for (const auto& p : prepared_)
        for (const auto& g : p->objects) out.push_back(g.get());
}

void ObjectReuse::Clear() {
    collecting_.clear();
    spawnable_.clear();
    pools_.clear();
    prepared_.clear();
}

std::uint64_t ObjectReuse::Prepare(const Prefab& prefab) {
    auto& objects = scene_.objects_;
    auto& behaviours = scene_.behaviours_;
    const std::size_t firstObject = objects.size(), firstBehaviour = behaviours.size(),
                      firstWake = scene_.pendingWake_.size();
    scene_.BeginBuild();
    Prefab::BuildNotes notes;
    notes.quiet = true;
    notes.ahead = true;
    GameObject* g = prefab.BuildForReuse(scene_, notes);
    auto p = std::make_unique<Prepared>();
    p->behaviours.assign(behaviours.begin() + static_cast<std::ptrdiff_t>(firstBehaviour), behaviours.end());
    bool ok = g && notes.links && objects.size() > firstObject && objects[firstObject].get() == g &&
              !g->transform().parent();
    if (ok) {
        // Every component but the transforms is a behaviour of this build: those alone are
        // registered again when it enters play.
        std::size_t components = 0;
        for (std::size_t i = firstObject; i < objects.size(); ++i) {
            components += objects[i]->components().size() - 1;
            ok = ok && !objects[i]->DestroyRequested();
        }
        ok = ok && components == p->behaviours.size();
    }
    // Nothing of it stays in the scene meanwhile: it never wakes before it is handed out.
    scene_.pendingWake_.resize(std::min(firstWake, scene_.pendingWake_.size()));
    if (behaviours.size() != firstBehaviour) {
        behaviours.resize(firstBehaviour);
        scene_.BehavioursAdded();
    }
    if (ok) {
        for (std::size_t i = firstObject; i < objects.size(); ++i)
            for (const auto& c : objects[i]->components()) {
                c->LeaveSystemsForReuse();
                c->ReserveForPlay();
            }
        for (std::size_t i = firstObject; i < objects.size(); ++i) p->objects.push_back(std::move(objects[i]));
    } else {
        auto& pending = scene_.pendingDestroy_;
        for (std::size_t i = firstObject; i < objects.size(); ++i)
            pending.erase(std::remove(pending.begin(), pending.end(), objects[i].get()), pending.end());
    }
    objects.resize(firstObject);
    scene_.EndBuild();
    if (!ok) return 0;
    p->id = ++g_nextPrepared;
    p->serial = prefab.serial();
    p->links = std::move(notes.links);
    prepared_.push_back(std::move(p));
    return prepared_.back()->id;
}

std::uint64_t ObjectReuse::PreparedSerial(std::uint64_t id) const {
    for (const auto& p : prepared_)
        if (p->id == id) return p->serial;
    return 0;
}

GameObject* ObjectReuse::TakePrepared(std::uint64_t id) {
    auto it = std::find_if(prepared_.begin(), prepared_.end(), [id](const auto& p) { return p->id == id; });
    if (it == prepared_.end()) return nullptr;
    std::unique_ptr<Prepared> p = std::move(*it);
    prepared_.erase(it);
    GameObject* root = p->objects.front().get();
    // What a build now would do, in its order: the objects join the scene's list, the
    // behaviours the systems their constructors join and the scene's list, and the
    // references find what the scene holds now.
    for (auto& g : p->objects) {
        g->transform().RenewStamp();
        scene_.objects_.push_back(std::move(g));
    }
    GameObject::NoteHierarchyChange();
    for (Behaviour* b : p->behaviours) {
        b->RejoinSystemsOnReuse();
        scene_.Register(*b);
    }
    p->links->Resolve();
    return root;
}

void ObjectReuse::DropPrepared(std::uint64_t id) {
    std::erase_if(prepared_, [id](const auto& p) { return p->id == id; });
}

GameObject* ObjectReuse::Make(const Prefab& prefab) {
    Pool* pool = PoolOf(prefab, true);
    if (pool->reusable && !pool->free.empty()) {
        std::unique_ptr<ReuseRecord> r = std::move(pool->free.back());
        pool->free.pop_back();
        NotePeak(pool->serial, ++pool->out);
        return Reset(std::move(r));
    }
    const std::size_t firstObject = scene_.objects_.size(), firstBehaviour = scene_.behaviours_.size();
    Prefab::BuildNotes notes;
    GameObject* g = prefab.BuildForReuse(scene_, notes);
    if (!g || !pool->reusable) return g;
    if (pool->spawns.empty()) pool->spawns = notes.spawns;
    std::unique_ptr<ReuseRecord> r = notes.selfContained ? Record(*g, firstObject, firstBehaviour) : nullptr;
    if (!r) {
        pool->reusable = false;
        return g;
    }
    r->serial = prefab.serial();
    g->reuse_ = std::move(r);
    NotePeak(pool->serial, ++pool->out);
    return g;
}

std::unique_ptr<ReuseRecord> ObjectReuse::Record(GameObject& root, std::size_t firstObject,
                                                 std::size_t firstBehaviour) {
    const auto& objects = scene_.objects_;
    const auto& behaviours = scene_.behaviours_;
    if (firstObject >= objects.size() || objects[firstObject].get() != &root || root.transform().parent())
        return nullptr;
    std::size_t inTree = 0;
    root.VisitHierarchy(true, [&](const GameObject&) {
        ++inTree;
        return true;
    });
    if (inTree != objects.size() - firstObject) return nullptr;

    auto r = std::make_unique<ReuseRecord>();
    std::size_t components = 0;
    for (std::size_t i = firstObject; i < objects.size(); ++i) {
        GameObject& g = *objects[i];
        const Transform& t = g.transform();
        if (i > firstObject && !t.IsChildOf(&root.transform())) return nullptr;
        ReuseRecord::Member m;
        m.object = &g;
        m.life = g.LifeToken();
        m.name = g.name;
        m.tag = g.tag;
        m.layer = g.layer;
        m.activeSelf = g.activeSelf_;
        m.activeInHierarchy = g.activeInHierarchy_;
        m.source = g.source_;
        m.parent = t.parent_;
        m.children = t.children_;
        m.localPosition = t.localPosition_;
        m.localRotation = t.localRotation_;
        m.localScale = t.localScale_;
        m.version = t.version_;
        for (const auto& c : g.components_) {
            m.components.push_back(c.get());
            r->byAddress.emplace_back(c.get(), c.get());
        }
        components += g.components_.size() - 1; // all but the transform
        r->byAddress.emplace_back(&g, &g);
        r->members.push_back(std::move(m));
    }
    // Every other component must be a behaviour this build registered, of a reusable type.
    if (behaviours.size() - firstBehaviour != components) return nullptr;
    for (std::size_t i = firstBehaviour; i < behaviours.size(); ++i) {
        Behaviour* b = behaviours[i];
        const ComponentReuse* reuse = ComponentRegistry::Instance().ReuseOf(*b);
        if (!reuse || b->awoken_) return nullptr;
        const bool member = std::any_of(r->members.begin(), r->members.end(),
                                        [&](const ReuseRecord::Member& m) { return m.object == &b->gameObject(); });
        if (!member) return nullptr;
        r->parts.push_back({b, reuse->clone(*b), reuse});
    }
    std::sort(r->byAddress.begin(), r->byAddress.end());
    r->kept.resize(r->members.size());
    return r;
}

GameObject* ObjectReuse::Reset(std::unique_ptr<ReuseRecord> r) {
    for (std::size_t i = 0; i < r->members.size(); ++i) {
        const ReuseRecord::Member& m = r->members[i];
        GameObject& g = *r->kept[i];
        g.name = m.name;
        g.tag = m.tag;
        g.layer = m.layer;
        g.activeSelf_ = m.activeSelf;
        g.activeInHierarchy_ = m.activeInHierarchy;
        g.source_ = m.source;
        g.destroyRequested_ = false;
        g.keptBy_ = nullptr;
        Transform& t = g.transform();
        t.localPosition_ = m.localPosition;
        t.localRotation_ = m.localRotation;
        t.localScale_ = m.localScale;
        t.parent_ = m.parent;
        t.children_ = m.children;
        GameObject::NoteHierarchyChange();
        t.version_ = m.version;
        t.RenewStamp();
        t.destroyRequested_ = false;
        scene_.objects_.push_back(std::move(r->kept[i]));
    }
    r->keptCount = 0;
    {
        // Handles copied meanwhile take the members' current lives.
        struct RebaseScope {
            explicit RebaseScope(const ReuseRecord& rec) {
                t_resetting = &rec;
                HandleRebase::active_ = true;
            }
            ~RebaseScope() {
                HandleRebase::active_ = false;
                t_resetting = nullptr;
            }
        } rebase(*r);
        for (ReuseRecord::Part& p : r->parts) p.reuse->assign(*p.live, *p.copy);
    }
    for (ReuseRecord::Part& p : r->parts) {
        p.live->destroyRequested_ = false;
        p.live->RejoinSystemsOnReuse();
        scene_.Register(*p.live);
    }
    GameObject* root = r->members.front().object;
    root->reuse_ = std::move(r);
    return root;
}

namespace {
// Whether the copy still is what it was built as, all of it destroyed now.
bool Intact(const ReuseRecord& r, const GameObject& root, const Scene& scene) {
    if (r.members.empty() || r.members.front().object != &root) return false;
    for (std::size_t i = 0; i < r.members.size(); ++i) {
        const ReuseRecord::Member& m = r.members[i];
        if (m.life.expired()) return false; // deleted on its own earlier: the address may be another's now
        const GameObject& g = *m.object;
        if (!g.DestroyRequested() || &g.scene() != &scene || g.transform().children() != m.children) return false;
        if (i > 0 && g.transform().parent() != m.parent) return false;
        const auto& cs = g.components();
        if (cs.size() != m.components.size()) return false;
        for (std::size_t k = 0; k < cs.size(); ++k)
            if (cs[k].get() != m.components[k]) return false;
    }
    return true;
}
} // namespace

void ObjectReuse::PrepareKeep(const std::vector<std::unique_ptr<GameObject>>& objects) {
    for (const auto& o : objects) {
        if (!o->destroyRequested_ || !o->reuse_ || !Intact(*o->reuse_, *o, scene_)) continue;
        ReuseRecord* r = o->reuse_.release();
        collecting_.push_back(r);
        for (const ReuseRecord::Member& m : r->members) m.object->keptBy_ = r;
    }
}

void ObjectReuse::KeepMember(ReuseRecord& r, std::unique_ptr<GameObject>& slot) {
    GameObject& g = *slot;
    std::size_t i = 0;
    while (r.members[i].object != &g) ++i;
    // What deletion would do: components leave their systems in order, handles expire.
    for (const auto& c : g.components()) {
        c->LeaveSystemsForReuse();
        c->RenewLife();
    }
    g.RenewLife();
    r.members[i].life = g.LifeToken();
    r.kept[i] = std::move(slot);
    ++r.keptCount;
}

bool ObjectReuse::Keep(std::unique_ptr<GameObject>& slot) {
    if (!slot || !slot->keptBy_) return false;
    ReuseRecord* r = slot->keptBy_;
    KeepMember(*r, slot);
    if (r->keptCount < r->members.size()) return true;
    collecting_.erase(std::find(collecting_.begin(), collecting_.end(), r));
    std::unique_ptr<ReuseRecord> owned(r);
    // The prefab may have gone meanwhile; its serial never comes back, so a pool of its own
    // is harmless.
    Pool* pool = nullptr;
    for (auto& p : pools_)
        if (p->serial == r->serial) pool = p.get();
    if (!pool) {
        pools_.push_back(std::make_unique<Pool>());
        pool = pools_.back().get();
        pool->serial = r->serial;
        pool->free.reserve(kMostWarmed);
    }
    pool->free.push_back(std::move(owned));
    if (pool->out > 0) --pool->out;
    return true;
}

void ObjectReuse::NoteSpawnable(const PrefabRef& prefab) {
    if (prefab && std::find(spawnable_.begin(), spawnable_.end(), prefab) == spawnable_.end())
        spawnable_.push_back(prefab);
}

int ObjectReuse::WarmSpawnable(int count) {
    std::vector<PrefabRef> all;
    all.swap(spawnable_);
    int built = 0;
    for (const PrefabRef& p : all) built += Warm(*p, count);
    return built;
}

int ObjectReuse::Warm(const Prefab& prefab, int count) {
    int built = 0;
    Warm(prefab, count, 0, built);
    return built;
}

void ObjectReuse::Warm(const Prefab& prefab, int count, int depth, int& built) {
    // Spawns of spawns are followed a few steps; a prefab that spawns itself stops here.
    if (depth > 3) return;
    const int asked = count;
    count = std::max({count, PeakOf(prefab.serial()), prefab.warmCopies()});
    Pool* pool = PoolOf(prefab, true);
    if (!pool->reusable) return;
    // Copies coming back in play find room, however many the content asked for.
    pool->free.reserve(static_cast<std::size_t>(count));
    while (pool->reusable && pool->free.size() < static_cast<std::size_t>(count)) {
        auto& objects = scene_.objects_;
        auto& behaviours = scene_.behaviours_;
        const std::size_t firstObject = objects.size(), firstBehaviour = behaviours.size(),
                          firstWake = scene_.pendingWake_.size();
        scene_.BeginBuild();
        Prefab::BuildNotes notes;
        notes.quiet = true;
        GameObject* g = prefab.BuildForReuse(scene_, notes);
        std::unique_ptr<ReuseRecord> r =
            g && notes.selfContained ? Record(*g, firstObject, firstBehaviour) : nullptr;
        // Nothing of the copy may stay in the scene: it never wakes, and is kept or deleted.
        scene_.pendingWake_.resize(std::min(firstWake, scene_.pendingWake_.size()));
        if (behaviours.size() != firstBehaviour) {
            behaviours.resize(firstBehaviour);
            scene_.BehavioursAdded();
        }
        if (r) {
            r->serial = prefab.serial();
            for (std::size_t i = firstObject; i < objects.size(); ++i)
                for (const auto& c : objects[i]->components()) c->ReserveForPlay();
            for (std::size_t i = firstObject; i < objects.size(); ++i) KeepMember(*r, objects[i]);
        } else {
            pool->reusable = false;
            auto& pending = scene_.pendingDestroy_;
            for (std::size_t i = firstObject; i < objects.size(); ++i)
                pending.erase(std::remove(pending.begin(), pending.end(), objects[i].get()), pending.end());
        }
        objects.resize(firstObject);
        scene_.EndBuild();
        if (!r) break;
        if (pool->spawns.empty()) pool->spawns = notes.spawns;
        pool->free.push_back(std::move(r));
        ++built;
    }
    const std::vector<PrefabRef> spawns = pool->spawns;
    for (const PrefabRef& s : spawns)
        if (s) Warm(*s, asked, depth + 1, built);
}

} // namespace lb
