#include "platform/render/RenderSystem.hpp"

#include "platform/App.hpp"
#include "platform/Engine.hpp"
#include "platform/GameObject.hpp"
#include "platform/Log.hpp"
#include "platform/Scene.hpp"
#include "platform/SceneManager.hpp"
#include "platform/physics/Rigidbody2D.hpp"
#include "platform/render/BodyTracking.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/Light.hpp"
#include "platform/render/ParticleSystem.hpp"
#include "platform/render/PoseInterpolator.hpp"
#include "platform/render/RenderBackend.hpp"
#include "platform/render/Renderer.hpp"
#include "platform/render/RendererIndex.hpp"
#include "platform/render/ScaledImageCache.hpp"
#include "platform/render/ScrollingBackground.hpp"
#include "platform/render/SortingLayers.hpp"
#include "platform/render/SpriteBatch.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "platform/render/TileChunkRenderer.hpp"

#include <SDL.h>
#include <algorithm>
#include <bit>
#include <cmath>
#include <filesystem>
#include <utility>

namespace lb {

namespace {
constexpr float kAspect = RenderSystem::kLogicalWidth / RenderSystem::kLogicalHeight;
// Half size of a light's glow quad, in units of its range.
constexpr float kGlowRadiusPerRange = 0.6f;
// A tiled background never cuts into more pieces than this per axis, whatever its scale.
constexpr int kMaxTiles = 64;

Color Mul(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }
} // namespace

struct RenderSystem::DrawList {
    struct Item {
        int layer;
        int order;
        float z;
        std::uint64_t join;
        Renderer* renderer;
        Pose2D pose;
    };
    std::vector<Item> items;
    SpriteBatch batch;
    std::vector<Transform*> bodies;
    // Drawn view of this frame.
    Vector2 centre;
    float pxPerUnit = 1;
    WorldRect view;
    Vector2 ToScreen(Vector2 w) const {
        return {kLogicalWidth * 0.5f + (w.x - centre.x) * pxPerUnit, kLogicalHeight * 0.5f - (w.y - centre.y) * pxPerUnit};
    }
};

RenderSystem::RenderSystem()
    : index_(std::make_unique<RendererIndex>()), poses_(std::make_unique<PoseInterpolator>()),
      list_(std::make_unique<DrawList>()) {
    // The step poses and presenting serve drawing only: headless, those moments are left.
    LeaveMoment(SystemMoment::FixedStep);
    LeaveMoment(SystemMoment::Present);
    if (Engine::HasCurrent()) {
        const std::string settings = Engine::Current().app().AssetPath("render.json");
        std::error_code ec;
        if (std::filesystem::exists(settings, ec)) {
            std::string error;
            if (!SortingLayers::LoadFrom(settings, error)) Log::Line(error);
        }
    }
}

RenderSystem::~RenderSystem() {
    for (Renderer* r : renderers_)
        if (r) r->system_ = nullptr;
    for (Light* l : lights_) l->system_ = nullptr;
}

RenderSystem* RenderSystem::Get() {
    return Engine::HasCurrent() ? Engine::Current().FindSystem<RenderSystem>() : nullptr;
}

RenderSystem& RenderSystem::Ensure(Engine& engine) {
    if (auto* s = engine.FindSystem<RenderSystem>()) return *s;
    return static_cast<RenderSystem&>(engine.AddSystem(std::make_unique<RenderSystem>()));
}

void RenderSystem::SetBackend(std::unique_ptr<RenderBackend> backend) {
    backend_ = std::move(backend);
    poses_->Reset();
    FollowBackend();
}

std::unique_ptr<RenderBackend> RenderSystem::TakeBackend() {
    std::unique_ptr<RenderBackend> taken = std::move(backend_);
    FollowBackend();
    return taken;
}

void RenderSystem::FollowBackend() {
    for (SystemMoment m : {SystemMoment::FixedStep, SystemMoment::Present}) {
        if (backend_) JoinMoment(m);
        else LeaveMoment(m);
    }
}

SDL_Renderer* RenderSystem::sdl() const { return backend_ ? backend_->sdl() : nullptr; }

SDL_Texture* RenderSystem::TextureFor(const Sprite& sprite) { return backend_ ? backend_->TextureFor(sprite) : nullptr; }

// ---- Membership ----

void RenderSystem::Add(Renderer& r) {
    r.system_ = this;
    r.joinOrder_ = nextJoin_++;
    r.slot_ = renderers_.size();
    renderers_.push_back(&r);
    index_->Add(r);
    // A copy reused from a kept one may carry the old flag: the list is the truth.
    r.listened_ = false;
    if (ObjectReacts(r.gameObject())) Listen(r);
}

bool RenderSystem::ObjectReacts(const GameObject& g) {
    for (const auto& c : g.components()) {
        const auto* b = dynamic_cast<const Behaviour*>(c.get());
        if (b && b->reactsToVisibility()) return true;
    }
    return false;
}

void RenderSystem::Listen(Renderer& r) {
    r.listened_ = true;
    r.listenedPos_ = static_cast<std::uint32_t>(listened_.size());
    listened_.push_back(&r);
}

void RenderSystem::Unlisten(Renderer& r) {
    if (!r.listened_) return;
    r.listened_ = false;
    Renderer* last = listened_.back();
    listened_[r.listenedPos_] = last;
    last->listenedPos_ = r.listenedPos_;
    listened_.pop_back();
}

bool RenderSystem::SeenAtLastPass(const Renderer& r) const { return r.joinOrder_ < joinedAfterLastPass_; }

void RenderSystem::FollowReactors() {
    // Reacting components come and go with the objects that carry them (a level's screens
    // are built with it), so this walk runs about once per level load.
    if (reactorsSeen_ == Behaviour::visibilityReactorChanges()) return;
    reactorsSeen_ = Behaviour::visibilityReactorChanges();
    for (Renderer* r : renderers_) {
        if (!r) continue;
        const bool reacts = ObjectReacts(r->gameObject());
        if (reacts == r->listened_) continue;
        if (!reacts) {
            Unlisten(*r);
            continue;
        }
        Listen(*r);
        // Its flag was not kept while nothing reacted (headless): it is set, without
        // callbacks, to what the last pass would have found had it looked. That pass's view
        // is known, the renderer's bounds then are not: they are taken as they are now. So a
        // reacting component added to an object already seen by a pass gets its callbacks as
        // a walk of every renderer would have given them, unless the renderer changed (moved,
        // was shown or hidden, got another sprite) between that pass and this one: then the
        // flag is its state now, and a change in between is not reported. The game never
        // adds such a component to an object already in play (its screens come built with
        // their prefab), and drawn frames keep every flag anyway.
        if (!lastPassFull_ && SeenAtLastPass(*r) && !r->DestroyRequested()) {
            WorldRect b;
            const bool was = lastHadCamera_ && r->isActiveAndEnabled() && r->WorldBounds(b) && b.Overlaps(lastView_);
            if (was != r->visible_) {
                r->visible_ = was;
                index_->SetVisible(*r, was);
            }
        }
    }
}

bool RenderSystem::IsVisible(const Renderer& r) const {
    if (lastPassFull_ || r.listened_ || !SeenAtLastPass(r) || r.DestroyRequested()) return r.visible_;
    WorldRect b;
    return lastHadCamera_ && r.isActiveAndEnabled() && r.WorldBounds(b) && b.Overlaps(lastView_);
}

void RenderSystem::Remove(Renderer& r) {
    if (r.system_ != this || r.slot_ >= renderers_.size() || renderers_[r.slot_] != &r) return;
    r.system_ = nullptr;
    index_->Remove(r);
    Unlisten(r);
    if (iterating_) {
        // A callback destroyed it while the list is being walked: leave a hole, compacted
        // after the walk.
        renderers_[r.slot_] = nullptr;
        holes_ = true;
        return;
    }
    Renderer* last = renderers_.back();
    renderers_[r.slot_] = last;
    if (last) last->slot_ = r.slot_;
    renderers_.pop_back();
}

void RenderSystem::Changed(Renderer& r) {
    if (r.system_ == this) index_->Changed(r);
}

void RenderSystem::Compact() {
    if (!holes_) return;
    holes_ = false;
    std::size_t n = 0;
    for (Renderer* r : renderers_) {
        if (!r) continue;
        r->slot_ = n;
        renderers_[n++] = r;
    }
    renderers_.resize(n);
}

void RenderSystem::Add(Light& l) {
    l.system_ = this;
    l.slot_ = lights_.size();
    lights_.push_back(&l);
}

void RenderSystem::Remove(Light& l) {
    if (l.system_ != this || l.slot_ >= lights_.size() || lights_[l.slot_] != &l) return;
    l.system_ = nullptr;
    Light* last = lights_.back();
    lights_[l.slot_] = last;
    last->slot_ = l.slot_;
    lights_.pop_back();
}

// ---- Engine hooks ----

void RenderSystem::FixedStep(float) {
    // Only drawing needs the step poses.
    if (!backend_) return;
    list_->bodies.clear();
    CollectSimulatedBodies(list_->bodies);
    poses_->RecordStep(list_->bodies);
}

void RenderSystem::OnSceneLoaded(Scene& scene) {
    poses_->Reset();
    if (!backend_) return;
    backend_->PrepareTextures(scene);
    // Room in the draw list for every renderer the level holds or can spawn, in the bodies
    // list for every body, and in the batch for the largest particle effect: drawing a
    // crowded moment grows none of them.
    std::size_t renderers = 0, bodies = 0;
    int particles = 0;
    auto count = [&](const GameObject& g) {
        for (const auto& c : g.components()) {
            if (const auto* r = dynamic_cast<const Renderer*>(c.get())) {
                ++renderers;
                if (const auto* ps = dynamic_cast<const ParticleSystem*>(r)) particles = std::max(particles, ps->maxParticles);
            } else if (dynamic_cast<const Rigidbody2D*>(c.get())) {
                ++bodies;
            }
        }
    };
    for (const Scene* s : {&Engine::Current().scenes().persistentScene(), &scene})
        for (const auto& o : s->objects()) count(*o);
    for (const GameObject* g : scene.KeptObjects()) g->VisitHierarchy(true, [&](const GameObject& o) {
            count(o);
            return true;
        });
    // Images drawn larger than a page of the scaled images (a panel shown in play) are kept
    // on textures of their own: one for each sprite drawn so large at the camera's zoom.
    ScaledImageCache* cache = backend_->scaledImages();
    if (Camera* camera = Camera::main(); cache && camera && camera->orthographicSize > 0) {
        const float pxPerUnit = kLogicalHeight / (2 * camera->orthographicSize);
        auto large = [&](const SpriteRenderer& sr) {
            Vector2 c[4];
            if (!sr.Corners(Pose2D::Of(sr.transform()), c)) return;
            const int w = static_cast<int>(std::lround(Vector2::Distance(c[0], c[1]) * pxPerUnit));
            const int h = static_cast<int>(std::lround(Vector2::Distance(c[0], c[3]) * pxPerUnit));
            if (w <= ScaledImageCache::kPageSize && h <= ScaledImageCache::kPageSize) return;
            if (SDL_Texture* tex = backend_->TextureFor(*sr.sprite))
                cache->PrepareOwn(tex, w, h, SpriteBatch::CopyKind(tex, Blend::Alpha, sr.color));
        };
        for (const SpriteRenderer* sr : scene.FindComponents<SpriteRenderer>(true)) large(*sr);
        for (const GameObject* g : scene.KeptObjects())
            for (const SpriteRenderer* sr : g->GetComponentsInChildren<SpriteRenderer>(true)) large(*sr);
    }
    if (list_->items.capacity() < renderers) list_->items.reserve(renderers);
    if (list_->bodies.capacity() < bodies) list_->bodies.reserve(bodies);
    constexpr int kMaxReservedQuads = 4096; // a run past it still draws, growing the batch
    list_->batch.Reserve(std::min(particles, kMaxReservedQuads));
}

void RenderSystem::AfterLateUpdate() {
    Camera* camera = Camera::main();
    UpdateVisibility(camera);
    if (backend_) Draw(camera);
}

void RenderSystem::Present() {
    if (backend_) backend_->Present();
}

void RenderSystem::UpdateVisibility(Camera* camera) {
    const WorldRect view = camera ? camera->ViewRect() : WorldRect{};
    FollowReactors();
    // Drawn frames keep every flag (Draw relies on the index being current, and tools read
    // the flags of what they see drawn); headless ones only those a callback can reach.
    const bool full = backend_ != nullptr;
    lastView_ = view;
    lastHadCamera_ = camera != nullptr;
    lastPassFull_ = full;
    joinedAfterLastPass_ = nextJoin_;
    // The pass goes through the renderers in their list order, as a walk of the whole list
    // would, but looks only at those that can change their flag: the visible ones, and
    // those that may be in view now.
    const std::size_t n = renderers_.size();
    looked_.assign((n + 63) / 64, 0);
    auto look = [this, n](Renderer* r) {
        if (r->slot_ < n) looked_[r->slot_ >> 6] |= std::uint64_t{1} << (r->slot_ & 63);
    };
    if (full) {
        index_->Refresh();
        for (Renderer* r : index_->visible()) look(r);
        if (camera) index_->ForEachNear(view, look);
    } else {
        // Each watched one is judged afresh below, so what a callback changes in a later one
        // is seen in this same pass, as in a full walk.
        for (Renderer* r : listened_) look(r);
    }
    iterating_ = true;
    // Callbacks may create renderers (they join at the end and are seen next frame) or
    // destroy them at once (their slot becomes a hole).
    for (std::size_t w = 0; w < looked_.size(); ++w) {
        while (looked_[w] != 0) {
            const std::size_t i = w * 64 + static_cast<std::size_t>(std::countr_zero(looked_[w]));
            looked_[w] &= looked_[w] - 1;
            Renderer* r = renderers_[i];
            if (!r || r->DestroyRequested()) continue;
            WorldRect b;
            const bool now = camera && r->isActiveAndEnabled() && r->WorldBounds(b) && b.Overlaps(view);
            if (now == r->visible_) continue;
            r->visible_ = now;
            index_->SetVisible(*r, now);
            bool reacted = false;
            const Ref<GameObject> object(&r->gameObject());
            const auto& comps = object->components();
            for (std::size_t c = 0; object && c < comps.size(); ++c) {
                auto* b2 = dynamic_cast<Behaviour*>(comps[c].get());
                if (!b2 || b2->DestroyRequested()) continue;
                Behaviour::VisibilityEventUnhandled() = false;
                if (now) b2->OnBecameVisible();
                else b2->OnBecameInvisible();
                reacted = reacted || !Behaviour::VisibilityEventUnhandled();
            }
            // A callback that did something may have moved, shown or changed a renderer
            // further down the list, which this pass must then look at too.
            if (reacted && full) index_->Recheck([&](Renderer& d) {
                if (d.slot_ > i) look(&d);
            });
        }
    }
    iterating_ = false;
    Compact();
}

Vector2 RenderSystem::WorldToScreen(Vector3 world) const {
    if (drewCamera_) return list_->ToScreen(world.xy());
    if (Camera* c = Camera::main()) return c->WorldToScreenPoint(world);
    return {kLogicalWidth * 0.5f + world.x, kLogicalHeight * 0.5f - world.y};
}

bool RenderSystem::CurrentView(Vector2& centre, float& pixelsPerUnit) const {
    if (drewCamera_) {
        centre = list_->centre;
        pixelsPerUnit = list_->pxPerUnit;
        return true;
    }
    Camera* c = Camera::main();
    if (!c) return false;
    centre = c->transform().position().xy();
    pixelsPerUnit = 1 / c->unitsPerPixel();
    return true;
}

float RenderSystem::unitsPerPixel() const {
    if (drewCamera_) return 1 / list_->pxPerUnit;
    if (Camera* c = Camera::main()) return c->unitsPerPixel();
    return 1;
}

// ---- Drawing ----

void RenderSystem::Draw(Camera* camera) {
    stats_ = {};
    DrawList& L = *list_;
    const Color bg = camera ? camera->backgroundColor : Color::Black();
    backend_->BeginFrame(bg.r, bg.g, bg.b);
    drewCamera_ = false;
    if (!camera) return; // nothing sees the world

    const Time& time = Engine::Current().time();
    const float alpha = mathf::Clamp01(static_cast<float>((time.time() - time.fixedTime()) / time.fixedDeltaTime()));
    list_->bodies.clear();
    CollectSimulatedBodies(list_->bodies);
    poses_->BeginFrame(list_->bodies, &camera->transform(), alpha);
    ambient_ = camera->ambientLight;
    L.centre = poses_->cameraCentre();
    L.pxPerUnit = kLogicalHeight / (2 * camera->orthographicSize);
    const float halfH = camera->orthographicSize, halfW = halfH * kAspect;
    L.view = {L.centre.x - halfW, L.centre.y - halfH, L.centre.x + halfW, L.centre.y + halfH};
    drewCamera_ = true;

    // Logic bounds are culled against the drawn view widened by the furthest any
    // interpolation moves a renderer this frame, so only what can show is posed and sorted.
    const float slack = poses_->maxShift();
    const WorldRect reach{L.view.minX - slack, L.view.minY - slack, L.view.maxX + slack, L.view.maxY + slack};
    L.items.clear();
    // The order below is total (join orders differ), so the order renderers are found in
    // does not matter.
    index_->ForEachNear(reach, [&](Renderer* r) {
        if (r->kind() == RenderKind::Other || !r->isActiveAndEnabled()) return;
        WorldRect b;
        if (!r->WorldBounds(b) || !b.Overlaps(reach)) return;
        Pose2D pose = r->WorldPose();
        poses_->Correct(r->transform(), pose);
        L.items.push_back({SortingLayers::IndexOf(r->sortingLayer), r->sortingOrder, pose.z, r->joinOrder(), r, pose});
    });
    std::sort(L.items.begin(), L.items.end(), [](const DrawList::Item& a, const DrawList::Item& b) {
        if (a.layer != b.layer) return a.layer < b.layer;
        if (a.order != b.order) return a.order < b.order;
        if (a.z != b.z) return a.z > b.z; // further back first
        return a.join < b.join;
    });

    L.batch.Begin(backend_->sdl(), kLogicalWidth, kLogicalHeight, backend_->scaledImages());
    for (const DrawList::Item& item : L.items) {
        const int before = L.batch.quads();
        switch (item.renderer->kind()) {
        case RenderKind::Sprite: DrawSprite(static_cast<SpriteRenderer&>(*item.renderer), item.pose); break;
        case RenderKind::Background:
            DrawBackground(static_cast<ScrollingBackground&>(*item.renderer), item.pose);
            break;
        case RenderKind::Particles: DrawParticles(static_cast<ParticleSystem&>(*item.renderer)); break;
        case RenderKind::Tiles: DrawTiles(static_cast<TileChunkRenderer&>(*item.renderer), item.pose); break;
        case RenderKind::Other: break;
        }
        if (L.batch.quads() > before) ++stats_.itemsDrawn;
    }
    DrawGlows();
    L.batch.Flush();
    stats_.batches = L.batch.batches();
    stats_.quads = L.batch.quads();
}

SDL_Texture* RenderSystem::MemoTexture(Renderer& r, const SpriteRef& sprite) {
    Renderer::TextureMemo& m = r.memo_;
    if (m.sprite != sprite || m.generation != backend_->generation()) {
        m.sprite = sprite;
        m.generation = backend_->generation();
        m.texture = sprite ? backend_->TextureFor(*sprite) : nullptr;
    }
    return static_cast<SDL_Texture*>(m.texture);
}

Color RenderSystem::LightAt(Vector2 world) const {
    Color c = ambient_;
    for (const Light* l : lights_) {
        if (!l->isActiveAndEnabled()) continue;
        const Color add = l->Contribution(world);
        c.r += add.r;
        c.g += add.g;
        c.b += add.b;
    }
    return {std::min(c.r, 1.0f), std::min(c.g, 1.0f), std::min(c.b, 1.0f), 1};
}

void RenderSystem::ImageQuad(SDL_Texture* tex, const Sprite& image, const Vector2 (&world)[4], const Color (&color)[4]) {
    int tw = 0, th = 0;
    SDL_QueryTexture(tex, nullptr, nullptr, &tw, &th);
    if (tw <= 0 || th <= 0) return;
    SpriteBatch::Vertex v[4];
    for (int i = 0; i < 4; ++i) {
        v[i].screen = list_->ToScreen(world[i]);
        v[i].color = color[i];
    }
    int x = image.x, y = image.y;
    // An upright image drawn mirrored (its right edge left of its left edge on screen, or
    // its top below its bottom) is, on the software renderer, a plain rectangle cut from the
    // mirrored atlas: SDL would otherwise copy it through a temporary flipped image.
    const bool upright = v[0].screen.y == v[1].screen.y && v[2].screen.y == v[3].screen.y &&
                         v[0].screen.x == v[3].screen.x && v[1].screen.x == v[2].screen.x;
    const bool mirrorX = upright && v[1].screen.x < v[0].screen.x;
    const bool mirrorY = upright && v[3].screen.y > v[0].screen.y;
    if ((mirrorX || mirrorY) && backend_->software()) {
        if (SDL_Texture* m = backend_->MirroredTextureFor(image, mirrorX, mirrorY)) {
            tex = m;
            if (mirrorX) {
                x = tw - image.x - image.w;
                std::swap(v[0], v[1]);
                std::swap(v[2], v[3]);
            }
            if (mirrorY) {
                y = th - image.y - image.h;
                std::swap(v[0], v[3]);
                std::swap(v[1], v[2]);
            }
        }
    }
    const float u0 = static_cast<float>(x) / tw, u1 = static_cast<float>(x + image.w) / tw;
    const float v0 = static_cast<float>(y) / th, v1 = static_cast<float>(y + image.h) / th; // image rows, top down
    v[0].uv = {u0, v1};
    v[1].uv = {u1, v1};
    v[2].uv = {u1, v0};
    v[3].uv = {u0, v0};
    list_->batch.Quad(tex, Blend::Alpha, v);
}

void RenderSystem::DrawSprite(SpriteRenderer& sr, const Pose2D& pose) {
    if (sr.color.a <= 0) return;
    Vector2 corners[4];
    if (!sr.Corners(pose, corners)) return;
    if (!WorldRect::Around(corners).Overlaps(list_->view)) return;
    SDL_Texture* tex = MemoTexture(sr, sr.sprite);
    if (!tex) return;
    Color c[4] = {sr.color, sr.color, sr.color, sr.color};
    if (sr.lit())
        for (int i = 0; i < 4; ++i) c[i] = Mul(sr.color, LightAt(corners[i]));
    ImageQuad(tex, *sr.sprite, corners, c);
}

void RenderSystem::DrawTiles(TileChunkRenderer& chunk, const Pose2D& pose) {
    static constexpr Color kWhite[4] = {Color::White(), Color::White(), Color::White(), Color::White()};
    const std::string* path = nullptr; // the atlas of the texture below
    SDL_Texture* tex = nullptr;
    for (const TileChunkRenderer::Tile& t : chunk.tiles()) {
        const Vector2 w[4] = {pose.Apply(t.corners[0]), pose.Apply(t.corners[1]), pose.Apply(t.corners[2]),
                              pose.Apply(t.corners[3])};
        if (!WorldRect::Around(w).Overlaps(list_->view)) continue;
        if (!path || *path != t.sprite->imagePath) {
            path = &t.sprite->imagePath;
            tex = backend_->TextureFor(*t.sprite);
        }
        if (tex) ImageQuad(tex, *t.sprite, w, kWhite);
    }
}

void RenderSystem::DrawBackground(ScrollingBackground& bg, const Pose2D& pose) {
    if (!bg.sprite || bg.color.a <= 0) return;
    const Vector2 size = bg.worldSize();
    if (size.x <= 0 || size.y <= 0) return;
    SDL_Texture* tex = MemoTexture(bg, bg.sprite);
    if (!tex) return;
    int tw = 0, th = 0;
    SDL_QueryTexture(tex, nullptr, nullptr, &tw, &th);
    if (tw <= 0 || th <= 0) return;
    const Sprite& s = *bg.sprite;
    const Material& m = bg.material();
    const bool lit = m.shader == "Sprites/Diffuse";
    // Texture space across the quad: u grows to the right, v upwards, both in repeats of
    // the sprite. Each whole repeat crossed becomes its own quad, so the sprite's region of
    // the atlas wraps onto itself without sampling its neighbours.
    const float su = std::clamp(m.mainTextureScale.x, -static_cast<float>(kMaxTiles - 1), static_cast<float>(kMaxTiles - 1));
    const float sv = std::clamp(m.mainTextureScale.y, -static_cast<float>(kMaxTiles - 1), static_cast<float>(kMaxTiles - 1));
    if (su == 0 || sv == 0) return;
    auto wrapStart = [](float offset) { return offset - std::floor(offset); }; // keeps floats small
    const float uStart = wrapStart(m.mainTextureOffset.x), vStart = wrapStart(m.mainTextureOffset.y);
    const float uA = std::min(uStart, uStart + su), uB = std::max(uStart, uStart + su);
    const float vA = std::min(vStart, vStart + sv), vB = std::max(vStart, vStart + sv);
    // One repeat of the sprite as drawn: every piece is cut from it.
    const SpriteBatch::Region region{s.x, s.y, s.w, s.h,
                                     pose.axisX.Length() * size.x / std::fabs(su) * list_->pxPerUnit,
                                     pose.axisY.Length() * size.y / std::fabs(sv) * list_->pxPerUnit};
    auto localX = [&](float u) { return -size.x / 2 + (u - uStart) / su * size.x; };
    auto localY = [&](float v) { return -size.y / 2 + (v - vStart) / sv * size.y; };
    for (float ku = std::floor(uA); ku < uB; ku += 1) {
        const float ua = std::max(uA, ku), ub = std::min(uB, ku + 1);
        if (ub - ua <= 1e-6f) continue;
        for (float kv = std::floor(vA); kv < vB; kv += 1) {
            const float va = std::max(vA, kv), vb = std::min(vB, kv + 1);
            if (vb - va <= 1e-6f) continue;
            const Vector2 local[4] = {{localX(ua), localY(va)}, {localX(ub), localY(va)}, {localX(ub), localY(vb)},
                                      {localX(ua), localY(vb)}};
            const float fu[4] = {ua - ku, ub - ku, ub - ku, ua - ku};
            const float fv[4] = {va - kv, va - kv, vb - kv, vb - kv};
            SpriteBatch::Vertex v[4];
            WorldRect tile{1e30f, 1e30f, -1e30f, -1e30f};
            for (int i = 0; i < 4; ++i) {
                const Vector2 w = pose.Apply(local[i]);
                tile = {std::min(tile.minX, w.x), std::min(tile.minY, w.y), std::max(tile.maxX, w.x),
                        std::max(tile.maxY, w.y)};
                v[i].screen = list_->ToScreen(w);
                v[i].uv = {(s.x + fu[i] * s.w) / tw, (s.y + (1 - fv[i]) * s.h) / th};
                v[i].color = lit ? Mul(bg.color, LightAt(w)) : bg.color;
            }
            if (tile.Overlaps(list_->view)) list_->batch.Quad(tex, Blend::Alpha, v, &region);
        }
    }
}

void RenderSystem::DrawParticles(ParticleSystem& ps) {
    if (ps.particles().empty()) return;
    SDL_Texture* tex = ps.sprite ? MemoTexture(ps, ps.sprite) : backend_->dotTexture();
    if (!tex) return;
    Vector2 uv0{0, 0}, uv1{1, 1};
    if (ps.sprite) {
        int tw = 0, th = 0;
        SDL_QueryTexture(tex, nullptr, nullptr, &tw, &th);
        if (tw <= 0 || th <= 0) return;
        uv0 = {static_cast<float>(ps.sprite->x) / tw, static_cast<float>(ps.sprite->y) / th};
        uv1 = {static_cast<float>(ps.sprite->x + ps.sprite->w) / tw, static_cast<float>(ps.sprite->y + ps.sprite->h) / th};
    }
    const Blend blend = ps.additive ? Blend::Additive : Blend::Alpha;
    for (const ParticleSystem::Particle& p : ps.particles()) {
        const float h = ps.SizeAt(p) * 0.5f;
        const WorldRect b{p.position.x - h, p.position.y - h, p.position.x + h, p.position.y + h};
        if (h <= 0 || !b.Overlaps(list_->view)) continue;
        const Color c = ps.ColorAt(p);
        if (c.a <= 0) continue;
        SpriteBatch::Vertex v[4];
        const Vector2 w[4] = {{b.minX, b.minY}, {b.maxX, b.minY}, {b.maxX, b.maxY}, {b.minX, b.maxY}};
        const Vector2 uv[4] = {{uv0.x, uv1.y}, {uv1.x, uv1.y}, {uv1.x, uv0.y}, {uv0.x, uv0.y}};
        for (int i = 0; i < 4; ++i) v[i] = {list_->ToScreen(w[i]), uv[i], c};
        list_->batch.Quad(tex, blend, v);
    }
}

void RenderSystem::DrawGlows() {
    SDL_Texture* glow = backend_->glowTexture();
    for (Light* l : lights_) {
        if (!l->isActiveAndEnabled() || l->glow <= 0 || l->intensity <= 0 || l->range <= 0) continue;
        Pose2D pose = Pose2D::Of(l->transform());
        poses_->Correct(l->transform(), pose);
        const Vector2 c = pose.origin;
        // The glow is a halo about the light, not the whole lit area: most of a range-sized
        // quad would add almost nothing and still cost its pixels.
        const float r = l->range * kGlowRadiusPerRange;
        const WorldRect b{c.x - r, c.y - r, c.x + r, c.y + r};
        if (!b.Overlaps(list_->view)) continue;
        const Color col = l->GlowColor();
        const Vector2 w[4] = {{b.minX, b.minY}, {b.maxX, b.minY}, {b.maxX, b.maxY}, {b.minX, b.maxY}};
        const Vector2 uv[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
        SpriteBatch::Vertex v[4];
        for (int i = 0; i < 4; ++i) v[i] = {list_->ToScreen(w[i]), uv[i], col};
        list_->batch.Quad(glow, Blend::Additive, v);
    }
}

} // namespace lb
