// The prefabs the game spawns in play, built fresh and reused: the reused copy must be the
// same to game code — every value its components read from content, every object's values,
// and what it does over the following frames.
#include "level/LevelFixture.hpp"
#include "platform/Fields.hpp"
#include "platform/GameObject.hpp"
#include "platform/Scene.hpp"
#include "platform/content/DataPrefab.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/content/PrefabLibrary.hpp"
#include "platform/physics/Rigidbody2D.hpp"
#include "platform/render/ParticleSystem.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace lb {
namespace {

std::string Num(float v) {
    char b[32];
    std::snprintf(b, sizeof b, "%.5g", v);
    return b;
}

// Reads nothing into a component: records the value each of its content fields holds now.
class FieldDump final : public Fields {
public:
    std::string out;
    bool Has(std::string_view) const override { return false; }
    void Read(std::string_view f, float& v) override { Put(f, Num(v)); }
    void Read(std::string_view f, int& v) override { Put(f, std::to_string(v)); }
    void Read(std::string_view f, bool& v) override { Put(f, v ? "true" : "false"); }
    void Read(std::string_view f, std::string& v) override { Put(f, v); }
    void Read(std::string_view f, Vector2& v) override { Put(f, Num(v.x) + "," + Num(v.y)); }
    void Read(std::string_view f, Vector3& v) override { Put(f, Num(v.x) + "," + Num(v.y) + "," + Num(v.z)); }
    void Read(std::string_view f, Color& v) override { Put(f, Num(v.r) + "," + Num(v.g) + "," + Num(v.b) + "," + Num(v.a)); }
    void Read(std::string_view f, std::vector<float>& v) override { Put(f, std::to_string(v.size())); }
    void Read(std::string_view f, std::vector<std::string>& v) override { Put(f, std::to_string(v.size())); }
    void Read(std::string_view f, Ref<GameObject>& v) override { Put(f, v ? v->name : "none"); }
    void Read(std::string_view f, Ref<Transform>& v) override { Put(f, v ? v->gameObject().name : "none"); }
    void Read(std::string_view f, std::vector<Ref<GameObject>>& v) override { Put(f, std::to_string(v.size())); }
    void Read(std::string_view f, PrefabRef& v) override { Put(f, v ? v->name() : "none"); }
    void Read(std::string_view f, SpriteRef& v) override { Put(f, v ? "sprite" : "none"); }
    void Read(std::string_view f, AudioClipRef& v) override { Put(f, v ? "clip" : "none"); }
    [[noreturn]] void Fail(std::string_view f, const std::string& what) const override {
        throw ContentError(std::string(f) + ": " + what);
    }

private:
    void Put(std::string_view f, const std::string& v) {
        out += ' ';
        out += f;
        out += '=';
        out += v;
    }
};

// Everything game code can see of a copy at one moment.
std::string Describe(GameObject& root) {
    std::string out;
    root.VisitHierarchy(true, [&](const GameObject& g) {
        const Transform& t = g.transform();
        const Vector3 p = t.position();
        out += g.name + " tag=" + g.tag + " layer=" + std::to_string(int(g.layer)) + " active=" +
               std::to_string(g.activeSelf()) + std::to_string(g.activeInHierarchy()) + " at=" + Num(p.x) + "," +
               Num(p.y) + " rot=" + Num(t.rotation().z) + " scale=" + Num(t.lossyScale().x) + "\n";
        for (const auto& c : g.components()) {
            out += "  " + std::string(c->TypeName());
            if (auto* b = dynamic_cast<Behaviour*>(c.get()))
                out += " enabled=" + std::to_string(b->enabled()) + " live=" + std::to_string(b->isActiveAndEnabled());
            if (auto* rb = dynamic_cast<Rigidbody2D*>(c.get()))
                out += " v=" + Num(rb->velocity().x) + "," + Num(rb->velocity().y);
            if (auto* ps = dynamic_cast<ParticleSystem*>(c.get()))
                out += " particles=" + std::to_string(ps->particleCount());
            if (auto* a = dynamic_cast<AudioSource*>(c.get())) out += " playing=" + std::to_string(a->isPlaying());
            FieldDump dump;
            c->Load(dump);
            out += dump.out + "\n";
        }
        return true;
    });
    return out;
}

struct SpawnRun {
    std::vector<std::string> frames; // the copy, every few frames, while it lasts
    bool reused = false;
};

// Spawns the prefab in the fixture level, destroys it after a moment, and spawns it again
// at the same place; `keepFirst` false spoils the first copy (a component added in play),
// so that the second is built fresh.
SpawnRun SpawnTwice(const std::string& prefab, bool keepFirst) {
    struct Marker : Behaviour {};
    SpawnRun run;
    LevelFixture f;
    EXPECT_TRUE(f.Load(1));
    const auto p = PrefabLibrary::Instance().Find(prefab);
    EXPECT_TRUE(p) << prefab;
    if (!p) return run;
    Scene& s = f.scene();
    const Vector3 at{3, 1.5f, 0};
    GameObject* first = s.Instantiate(*p, at, Quaternion{});
    EXPECT_TRUE(first);
    if (!first) return run;
    f.Frames(2);
    if (!keepFirst) first->AddComponent<Marker>();
    s.Destroy(*first);
    f.Frames(1);
    const std::size_t kept = s.KeptForReuse(*p);
    EXPECT_EQ(kept, keepFirst ? 1u : 0u) << prefab;
    GameObject* second = s.Instantiate(*p, at, Quaternion{});
    run.reused = kept == 1 && s.KeptForReuse(*p) == 0;
    Ref<GameObject> alive(second);
    for (int i = 0; i < 40 && alive; ++i) {
        run.frames.push_back(Describe(*second));
        f.Frames(3);
    }
    run.frames.push_back(alive ? "still there" : "gone");
    return run;
}

TEST(SpawnReuse, ReusedCopiesOfTheGamesSpawnsMatchFreshOnes) {
    const char* prefabs[] = {"Disparo",
                             "DisparoEnemigo",
                             "BolaVirus",
                             "ParticulaMuerte",
                             "ParticulaMuerteEnemigo",
                             "ParticulaNacer",
                             "ParticulaWifi",
                             "ParticulaDron",
                             "ParticulaHerirEnemigo",
                             "Impactos/ImpactoSuelo",
                             "Impactos/ImpactoCristal",
                             "Impactos/ImpactoCactus",
                             "Impactos/ImpactoEnemigo"};
    for (const char* prefab : prefabs) {
        SCOPED_TRACE(prefab);
        const SpawnRun fresh = SpawnTwice(prefab, false);
        const SpawnRun reused = SpawnTwice(prefab, true);
        EXPECT_FALSE(fresh.reused);
        EXPECT_TRUE(reused.reused) << "kept and reused";
        ASSERT_GT(fresh.frames.size(), 1u);
        ASSERT_EQ(fresh.frames.size(), reused.frames.size());
        for (std::size_t i = 0; i < fresh.frames.size(); ++i)
            EXPECT_EQ(fresh.frames[i], reused.frames[i]) << "at sample " << i;
    }
}

// A message panel holds UI components that have not opted in to reuse: it is built anew
// each time, as before.
TEST(SpawnReuse, PrefabsWithComponentsThatCannotBeResetAreRebuilt) {
    LevelFixture f;
    ASSERT_TRUE(f.Load(1));
    const auto p = PrefabLibrary::Instance().Find("Mensaje");
    ASSERT_TRUE(p);
    GameObject* g = f.scene().Instantiate(*p, {0, 3, 0}, Quaternion{});
    ASSERT_TRUE(g);
    f.Frames(1);
    f.scene().Destroy(*g);
    f.Frames(1);
    EXPECT_EQ(f.scene().KeptForReuse(*p), 0u);
}

} // namespace
} // namespace lb
