// A full headless game frame against raw Box2D doing the same simulation and the same casts.
// The scene: N dynamic boxes resting on the ground, each casting 4 lines and 1 overlap circle
// every frame; 2N static trigger sensors casting 2 lines each; one hero casting the 5 sensing
// lines of the character. 60 Hz frames, 50 Hz physics steps, in both.
#include "AllocationCounter.hpp"

#include "platform/Engine.hpp"
#include "platform/GameObject.hpp"
#include "platform/Scene.hpp"
#include "platform/physics/BoxCollider2D.hpp"
#include "platform/physics/LayerMask.hpp"
#include "platform/physics/Physics2D.hpp"
#include "platform/physics/Rigidbody2D.hpp"

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <memory>
#include <vector>

namespace {

using namespace lb;

// Six frames last 0.1 s, as long as five steps of 0.02 s, so a frame runs one physics step or
// none. Starting from nothing accumulated, the first of six runs none and the next five run one
// each.
constexpr float kFrame = 1.0f / 60.0f;
constexpr float kStep = 0.02f;
// At 60 Hz these frames are 2.5 s, or about 125 physics steps. The patrol benchmarks reuse the
// count, and there it also carries the boxes past a first turn.
constexpr int kWarmupFrames = 150; // the boxes land and fall asleep
constexpr float kSpacing = 2.0f;
constexpr float kSensorHeight = 8.0f;
// Half the hero's 7.2 height above the ground's top at y = 0, so it starts standing. The slab
// begins at x = -20 and the first box stands at x = 0, which leaves the hero clear of the boxes.
constexpr Vector2 kHeroAt{-10.0f, 3.6f};

// Shared by the benchmarks here and never reset, so a count per frame needs the difference from a
// value saved before the timed loop.
int g_hits = 0; // keeps the casts' results alive

// Where every cast of the scene goes, relative to its caster, shared by both versions.
struct Line {
    Vector2 from, to;
};
// From a resting box's centre at y = 0.5, the first line reaches y = -1 and hits the ground. The
// side lines end 1.4 away, just short of the neighbour's face at 1.5, and the upward one finds no
// ground.
constexpr Line kBodyLines[] = {
    {{0, 0}, {0, -1.5f}}, {{-0.6f, 0}, {-1.4f, 0}}, {{0.6f, 0}, {1.4f, 0}}, {{0, 0.6f}, {0, 3}}};
// Puts the circle's centre at y = -0.1 under a resting box. With radius 0.3 it overlaps the slab,
// so a resting box gives two hits a frame: this circle and its downward line.
constexpr Vector2 kBodyCircle{0, -0.6f};
constexpr float kBodyCircleRadius = 0.3f;
// These measure casts that miss: from a height of 8 the downward line ends at y = 5, well above
// the ground, and the side line stays far from the hero.
constexpr Line kSensorLines[] = {{{0, 0}, {0, -3}}, {{-0.6f, 0}, {-1.5f, 0}}};
// With the hero at (-10, 3.6), its box covers x from -11 to -9 and y from 0 to 7.2. The second
// line starts at (-10.7, 0.65) and the fifth at (-9.5, 0.8), both inside that box.
constexpr Line kHeroLines[] = {{{-1.5f, -3.6f}, {0.25f, -3.6f}},
                               {{-0.7f, -2.95f}, {-0.25f, -2.95f}},
                               {{-1.5f, -1.5f}, {-1.2f, -1.5f}},
                               {{-1.5f, -1.5f}, {0.5f, -6.0f}},
                               {{0.5f, -2.8f}, {1.0f, -2.8f}}};

// ---- The game version ----

struct BodyProbe : Behaviour {
    // Layer bits the casts may hit, set by the scene once the component is added. It holds the
    // ground's layer only, so a box's lines pass through the box they start in.
    int mask = 0;
    void Update() override {
        const Vector2 p = transform().position().xy();
        for (const Line& l : kBodyLines)
            g_hits += static_cast<bool>(Physics2D::Linecast(p + l.from, p + l.to, mask));
        g_hits += Physics2D::OverlapCircle(p + kBodyCircle, kBodyCircleRadius, mask) != nullptr;
    }
};

struct SensorProbe : Behaviour {
    int mask = 0;
    void Update() override {
        const Vector2 p = transform().position().xy();
        for (const Line& l : kSensorLines)
            g_hits += static_cast<bool>(Physics2D::Linecast(p + l.from, p + l.to, mask));
    }
};

struct HeroProbe : Behaviour {
    int mask = 0;
    void Update() override {
        const Vector2 p = transform().position().xy();
        for (const Line& l : kHeroLines)
            g_hits += static_cast<bool>(Physics2D::Linecast(p + l.from, p + l.to, mask));
    }
};

// Builds the engine's scene in the order ground, boxes, sensors, hero, the same as RawScene.
// Positions and sizes have to change in both together, or the ratio compares two different
// simulations.
struct GameScene {
    Engine engine;
    explicit GameScene(int n) {
        Scene& scene = engine.scenes().NewEmptyScene("Bench");
        const int ground = LayerMask::NameToLayer("CapaSuelo");
        const int mask = LayerMask::GetMask({"CapaSuelo"});
        const float width = n * kSpacing + 40.0f;

        GameObject* g = scene.CreateObject("Tilemap");
        g->layer = ground;
        g->tag = "Suelo";
        // The slab runs from x = -20 to 2n + 20, a margin of 20 beyond the first box's centre.
        // Being 2 high and centred at y = -1, it has its top at y = 0.
        g->transform().SetPosition({width * 0.5f - 20.0f, -1.0f, 0});
        g->AddComponent<BoxCollider2D>()->SetSize({width, 2});

        for (int i = 0; i < n; ++i) {
            GameObject* b = scene.CreateObject("Box");
            b->layer = LayerMask::NameToLayer("Enemigos");
            b->transform().SetPosition({i * kSpacing, 0.5f, 0});
            b->AddComponent<BoxCollider2D>();
            b->AddComponent<Rigidbody2D>()->SetFreezeRotation(true);
            b->AddComponent<BodyProbe>()->mask = mask;
        }
        for (int i = 0; i < 2 * n; ++i) {
            GameObject* s = scene.CreateObject("Sensor");
            s->layer = LayerMask::NameToLayer("Items");
            // Half the boxes' spacing, so 2n sensors cover the same stretch as n boxes.
            s->transform().SetPosition({i * kSpacing * 0.5f, kSensorHeight, 0});
            auto* c = s->AddComponent<BoxCollider2D>();
            c->SetIsTrigger(true);
            s->AddComponent<SensorProbe>()->mask = mask;
        }
        GameObject* hero = scene.CreateObject("PersonajeBrizno");
        // The hero is on the ground's layer, so its own collider answers its casts. This is what
        // makes lines that start inside it count as hits.
        hero->layer = ground;
        hero->transform().SetPosition({kHeroAt.x, kHeroAt.y, 0});
        hero->AddComponent<BoxCollider2D>()->SetSize({2, 7.2f});
        hero->AddComponent<Rigidbody2D>()->SetFreezeRotation(true);
        hero->AddComponent<HeroProbe>()->mask = mask;
    }
};

void BM_GameFrame(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    GameScene game(n);
    for (int i = 0; i < kWarmupFrames; ++i)
        game.engine.Frame(kFrame);
    // Read after building and warming up the scene, so only allocations around the timed frames
    // enter the average.
    const std::uint64_t before = lb::bench::AllocationCount();
    const int hitsBefore = g_hits;
    for (auto _ : state)
        game.engine.Frame(kFrame);
    // Read before any counter is stored, because adding entries to the counters map allocates too.
    const std::uint64_t allocs = lb::bench::AllocationCount() - before;
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocs) / static_cast<double>(state.iterations());
    // Both versions cast the same lines in the same scene; only the game reports lines that
    // start inside a collider (two of the hero's), so the game's count is 2 higher.
    state.counters["hits_per_frame"] =
        static_cast<double>(g_hits - hitsBefore) / static_cast<double>(state.iterations());
    benchmark::DoNotOptimize(g_hits);
}

// ---- The raw Box2D version ----

constexpr float kM = 0.1f; // metres per game unit, as in the game's physics layer
// Converts a position or offset to metres: the hero's (-10, 3.6) becomes (-1, 0.36). Radii, half
// sizes and speeds are multiplied by kM where they are used.
b2Vec2 M(Vector2 v) {
    return {v.x * kM, v.y * kM};
}

// Box2D reports the fixtures along a ray in no particular order. Returning the fraction cuts the
// ray at that hit, so a later report can only be nearer and the last one stored is the closest.
struct ClosestHit : b2RayCastCallback {
    uint16 mask = 0;
    b2Fixture* hit = nullptr;
    float ReportFixture(b2Fixture* f, const b2Vec2&, const b2Vec2&, float fraction) override {
        // -1 makes Box2D ignore this fixture and go on with the ray at its current length.
        // Returning 0 would end the cast at a fixture of another layer.
        if (!(f->GetFilterData().categoryBits & mask)) return -1.0f;
        hit = f;
        return fraction;
    }
};

// Answers only whether something in the mask touches the probe, so it stops at the first match.
// The caller must set probe and probeXf before the query and keep the shape alive until it
// returns.
struct FirstOverlap : b2QueryCallback {
    uint16 mask = 0;
    const b2Shape* probe = nullptr;
    b2Transform probeXf;
    b2Fixture* found = nullptr;
    bool ReportFixture(b2Fixture* f) override {
        if (!(f->GetFilterData().categoryBits & mask)) return true;
        // The query selects by bounding boxes, which can overlap while the shapes don't, so the
        // exact shapes are tested here. Returning true continues the search.
        if (!b2TestOverlap(probe, 0, f->GetShape(), 0, probeXf, f->GetBody()->GetTransform())) return true;
        found = f;
        return false;
    }
};

// The raw scenes' shared floor and patrolling boxes: one ground slab under n unit boxes of
// mass 1 (the game's default), created in the same order as the engine's scenes.
void AddGroundAndBoxes(b2World& world, int n, uint16 ground, uint16 enemies, std::vector<b2Body*>& boxes) {
    const float width = n * kSpacing + 40.0f;
    b2BodyDef gd;
    gd.position = M({width * 0.5f - 20.0f, -1.0f});
    b2PolygonShape gs;
    // SetAsBox takes half sizes: a height of 2 game units is passed as 1.0 * kM.
    gs.SetAsBox(width * 0.5f * kM, 1.0f * kM);
    b2FixtureDef gf;
    gf.shape = &gs;
    gf.filter.categoryBits = ground;
    world.CreateBody(&gd)->CreateFixture(&gf);
    b2PolygonShape unit;
    unit.SetAsBox(0.5f * kM, 0.5f * kM);
    for (int i = 0; i < n; ++i) {
        b2BodyDef d;
        d.type = b2_dynamicBody;
        d.fixedRotation = true;
        d.position = M({i * kSpacing, 0.5f});
        b2FixtureDef f;
        f.shape = &unit;
        // A unit box covers kM * kM = 0.01 square metres, so a density of 100 gives the mass of 1.
        f.density = 1.0f / (kM * kM);
        f.friction = 0.4f;
        f.filter.categoryBits = enemies;
        b2Body* b = world.CreateBody(&d);
        // CreateFixture copies the shape, so one local polygon can serve all the boxes.
        b->CreateFixture(&f);
        boxes.push_back(b);
    }
}

bool CastGround(b2World& world, uint16 ground, b2Vec2 p, const Line& l) {
    ClosestHit cb;
    cb.mask = ground;
    world.RayCast(&cb, p + M(l.from), p + M(l.to));
    return cb.hit != nullptr;
}

struct RawScene {
    // 200 game units per second squared, scaled to 20 metres.
    b2World world{b2Vec2(0, -200.0f * kM)};
    // The world owns the bodies; these pointers only list which ones cast.
    std::vector<b2Body*> boxes, sensors;
    b2Body* hero = nullptr;
    double accumulator = 0;
    static constexpr uint16 kGround = 1 << 2, kEnemies = 1 << 4, kItems = 1 << 6;

    explicit RawScene(int n) {
        AddGroundAndBoxes(world, n, kGround, kEnemies, boxes);
        b2PolygonShape unit;
        unit.SetAsBox(0.5f * kM, 0.5f * kM);
        for (int i = 0; i < 2 * n; ++i) {
            b2BodyDef d;
            d.position = M({i * kSpacing * 0.5f, kSensorHeight});
            b2FixtureDef f;
            f.shape = &unit;
            f.isSensor = true;
            f.filter.categoryBits = kItems;
            b2Body* s = world.CreateBody(&d);
            s->CreateFixture(&f);
            sensors.push_back(s);
        }
        b2BodyDef hd;
        hd.type = b2_dynamicBody;
        hd.fixedRotation = true;
        hd.position = M(kHeroAt);
        b2PolygonShape hs;
        hs.SetAsBox(1.0f * kM, 3.6f * kM);
        b2FixtureDef hf;
        hf.shape = &hs;
        hf.density = 1.0f;
        hf.filter.categoryBits = kGround;
        hero = world.CreateBody(&hd);
        hero->CreateFixture(&hf);
    }

    bool Cast(b2Vec2 p, const Line& l) { return CastGround(world, kGround, p, l); }

    void Frame() {
        accumulator += kFrame;
        // The small tolerance keeps rounding from delaying a step when the accumulated frames add
        // up to almost exactly one step.
        while (accumulator + 1e-7 >= kStep) {
            accumulator -= kStep;
            world.Step(kStep, 8, 3);
        }
        // The casts run once per frame, even when no step was due, and see the positions left by
        // the latest step.
        for (b2Body* b : boxes) {
            const b2Vec2 p = b->GetPosition();
            for (const Line& l : kBodyLines)
                g_hits += Cast(p, l);
            b2CircleShape circle;
            circle.m_radius = kBodyCircleRadius * kM;
            FirstOverlap q;
            q.mask = kGround;
            q.probe = &circle;
            // The circle's own centre stays at its origin, so the offset goes into the transform.
            // It must be set before the bounding box is computed, since the query searches only
            // that box.
            q.probeXf.Set(p + M(kBodyCircle), 0);
            b2AABB box;
            circle.ComputeAABB(&box, q.probeXf, 0);
            world.QueryAABB(&q, box);
            g_hits += q.found != nullptr;
        }
        for (b2Body* s : sensors) {
            const b2Vec2 p = s->GetPosition();
            for (const Line& l : kSensorLines)
                g_hits += Cast(p, l);
        }
        const b2Vec2 p = hero->GetPosition();
        for (const Line& l : kHeroLines)
            g_hits += Cast(p, l);
    }
};

void BM_Box2DBaseline(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    auto raw = std::make_unique<RawScene>(n);
    for (int i = 0; i < kWarmupFrames; ++i)
        raw->Frame();
    const std::uint64_t before = lb::bench::AllocationCount();
    const int hitsBefore = g_hits;
    for (auto _ : state)
        raw->Frame();
    const std::uint64_t allocs = lb::bench::AllocationCount() - before;
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocs) / static_cast<double>(state.iterations());
    // Both versions cast the same lines in the same scene; only the game reports lines that
    // start inside a collider (two of the hero's), so the game's count is 2 higher.
    state.counters["hits_per_frame"] =
        static_cast<double>(g_hits - hitsBefore) / static_cast<double>(state.iterations());
    benchmark::DoNotOptimize(g_hits);
}

// ---- Patrolling: bodies kept awake, casting every physics step ----
// As enemies in a level: every box walks back and forth (its velocity set each step, so
// it never sleeps) and casts its lines and circle in FixedUpdate. BM_PatrolFrame/N runs
// the game's frames; BM_PatrolBaseline/N the same in raw Box2D.

constexpr float kPatrolSpeed = 3.0f;
// At speed 3 and 0.02 s a step, an unobstructed box covers 6 game units before it turns.
constexpr int kPatrolSteps = 100; // steps each way

// Depends only on the step number and the box's index, so both versions drive their boxes alike.
// Each index is 7 steps ahead of the one before: box 0 goes right for steps 0 to 99, while box 15
// starts at 105 and so goes left.
float PatrolVelocity(std::uint64_t step, int i) {
    return ((step + static_cast<std::uint64_t>(i) * 7) / kPatrolSteps) % 2 == 0 ? kPatrolSpeed : -kPatrolSpeed;
}

struct PatrolProbe : Behaviour {
    int mask = 0, index = 0;
    // Not owned; the scene must set it before the first physics step, because FixedUpdate uses it
    // unchecked.
    Rigidbody2D* body = nullptr;
    std::uint64_t steps = 0;
    void FixedUpdate() override {
        const Vector2 v = body->velocity();
        // Only the horizontal speed is replaced; keeping v.y leaves falling and resting to the
        // physics. The first step uses number 0, as in RawPatrol.
        body->SetVelocity({PatrolVelocity(steps++, index), v.y});
        const Vector2 p = transform().position().xy();
        for (const Line& l : kBodyLines)
            g_hits += static_cast<bool>(Physics2D::Linecast(p + l.from, p + l.to, mask));
        g_hits += Physics2D::OverlapCircle(p + kBodyCircle, kBodyCircleRadius, mask) != nullptr;
    }
};

struct PatrolScene {
    Engine engine;
    explicit PatrolScene(int n) {
        Scene& scene = engine.scenes().NewEmptyScene("Patrol");
        const int ground = LayerMask::NameToLayer("CapaSuelo");
        const int mask = LayerMask::GetMask({"CapaSuelo"});
        const float width = n * kSpacing + 40.0f;
        GameObject* g = scene.CreateObject("Tilemap");
        g->layer = ground;
        g->transform().SetPosition({width * 0.5f - 20.0f, -1.0f, 0});
        g->AddComponent<BoxCollider2D>()->SetSize({width, 2});
        for (int i = 0; i < n; ++i) {
            GameObject* b = scene.CreateObject("Box");
            b->layer = LayerMask::NameToLayer("Enemigos");
            b->transform().SetPosition({i * kSpacing, 0.5f, 0});
            b->AddComponent<BoxCollider2D>();
            auto* rb = b->AddComponent<Rigidbody2D>();
            rb->SetFreezeRotation(true);
            auto* probe = b->AddComponent<PatrolProbe>();
            probe->mask = mask;
            probe->index = i;
            probe->body = rb;
        }
    }
};

// The raw counterpart of PatrolScene, with ground and boxes only. Velocities and casts belong to
// the physics step here, so a frame in which no step is due casts nothing.
struct RawPatrol {
    b2World world{b2Vec2(0, -200.0f * kM)};
    std::vector<b2Body*> boxes;
    double accumulator = 0;
    std::uint64_t steps = 0;
    static constexpr uint16 kGround = 1 << 2, kEnemies = 1 << 4;
    explicit RawPatrol(int n) {
        AddGroundAndBoxes(world, n, kGround, kEnemies, boxes);
    }
    bool Cast(b2Vec2 p, const Line& l) { return CastGround(world, kGround, p, l); }
    void Frame() {
        accumulator += kFrame;
        while (accumulator + 1e-7 >= kStep) {
            accumulator -= kStep;
            for (std::size_t i = 0; i < boxes.size(); ++i) {
                b2Body* b = boxes[i];
                b->SetLinearVelocity({PatrolVelocity(steps, static_cast<int>(i)) * kM, b->GetLinearVelocity().y});
                // Read before the world steps, so the casts start where the previous step left the
                // box.
                const b2Vec2 p = b->GetPosition();
                for (const Line& l : kBodyLines)
                    g_hits += Cast(p, l);
                b2CircleShape circle;
                circle.m_radius = kBodyCircleRadius * kM;
                FirstOverlap q;
                q.mask = kGround;
                q.probe = &circle;
                q.probeXf.Set(p + M(kBodyCircle), 0);
                b2AABB box;
                circle.ComputeAABB(&box, q.probeXf, 0);
                world.QueryAABB(&q, box);
                g_hits += q.found != nullptr;
            }
            // Advanced after the loop, so all boxes use the same step number, matching the
            // separate counters that the game's probes keep.
            ++steps;
            world.Step(kStep, 8, 3);
        }
    }
};

void BM_PatrolFrame(benchmark::State& state) {
    PatrolScene game(static_cast<int>(state.range(0)));
    for (int i = 0; i < kWarmupFrames; ++i)
        game.engine.Frame(kFrame);
    const std::uint64_t before = lb::bench::AllocationCount();
    for (auto _ : state)
        game.engine.Frame(kFrame);
    // The allocation count on the right is evaluated before the map entry on the left is created,
    // so storing the result does not count itself.
    state.counters["allocs_per_frame"] =
        static_cast<double>(lb::bench::AllocationCount() - before) / static_cast<double>(state.iterations());
    benchmark::DoNotOptimize(g_hits);
}

void BM_PatrolBaseline(benchmark::State& state) {
    auto raw = std::make_unique<RawPatrol>(static_cast<int>(state.range(0)));
    for (int i = 0; i < kWarmupFrames; ++i)
        raw->Frame();
    const std::uint64_t before = lb::bench::AllocationCount();
    for (auto _ : state)
        raw->Frame();
    state.counters["allocs_per_frame"] =
        static_cast<double>(lb::bench::AllocationCount() - before) / static_cast<double>(state.iterations());
    benchmark::DoNotOptimize(g_hits);
}

} // namespace

// The ratio printed at the end pairs runs by the number after the slash, so a size missing from
// the baseline gets no ratio. Both must also use the same time unit, since the reported times are
// divided as they are.
BENCHMARK(BM_PatrolFrame)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PatrolBaseline)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);
// Three sizes, each ten times the last, show whether the engine's overhead relative to Box2D grows
// with the number of objects.
BENCHMARK(BM_GameFrame)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Box2DBaseline)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);
