// What one-way girders cost against the same girders solid: N bodies, each standing on its
// own girder and hopping on it once a second (each landing is a new contact to judge, every
// step a pre-solve to pass). The bodies move the same either way, so the ratio is the
// one-way bookkeeping alone. 60 Hz frames, 50 Hz physics steps.
#include "platform/Engine.hpp"
#include "platform/GameObject.hpp"
#include "platform/Scene.hpp"
#include "platform/physics/BoxCollider2D.hpp"
#include "platform/physics/CircleCollider2D.hpp"
#include "platform/physics/Physics2D.hpp"
#include "platform/physics/Rigidbody2D.hpp"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

using namespace lb;

constexpr float kFrame = 1.0f / 60.0f;
constexpr float kSpacing = 4.0f;

struct GirderScene {
    Engine engine;
    std::vector<Rigidbody2D*> bodies;
    int frame = 0;

    GirderScene(int n, bool oneWay) {
        Scene& scene = engine.scenes().NewEmptyScene("Bench");
        Physics2D::SetGravity({0, -200});
        GameObject* floor = scene.CreateObject("Floor");
        floor->transform().SetPosition({n * kSpacing * 0.5f, -1, 0});
        floor->AddComponent<BoxCollider2D>()->SetSize({n * kSpacing + 10, 2});
        for (int i = 0; i < n; ++i) {
            GameObject* girder = scene.CreateObject("Girder");
            girder->transform().SetPosition({i * kSpacing, 9, 0});
            auto* box = girder->AddComponent<BoxCollider2D>();
            box->SetSize({3, 2});
            box->SetOneWay(oneWay);
            GameObject* b = scene.CreateObject("Body");
            b->transform().SetPosition({i * kSpacing, 12.9f, 0}); // on the girder's top
            auto* rb = b->AddComponent<Rigidbody2D>();
            rb->SetFreezeRotation(true);
            b->AddComponent<BoxCollider2D>()->SetSize({0.9f, 3.9f});
            auto* feet = b->AddComponent<CircleCollider2D>();
            feet->SetRadius(0.45f);
            feet->SetOffset({0, -2.4f});
            bodies.push_back(rb);
        }
    }
    void Frame() {
        // Each body hops once a second, staggered so some are always landing.
        const std::size_t k = static_cast<std::size_t>(frame++ % 60);
        for (std::size_t i = k; i < bodies.size(); i += 60)
            bodies[i]->SetVelocity({0, 40});
        engine.Frame(kFrame);
    }
};

void Run(benchmark::State& state, bool oneWay) {
    GirderScene scene(static_cast<int>(state.range(0)), oneWay);
    for (int i = 0; i < 180; ++i)
        scene.Frame();
    for (auto _ : state)
        scene.Frame();
}

void BM_OneWayGirders(benchmark::State& state) { Run(state, true); }
void BM_SolidGirders(benchmark::State& state) { Run(state, false); }

BENCHMARK(BM_OneWayGirders)->Arg(60)->Arg(600);
BENCHMARK(BM_SolidGirders)->Arg(60)->Arg(600);

} // namespace
