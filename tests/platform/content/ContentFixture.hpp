/*
 * ContentTest gives each test its own scratch directory and points the scene loader and the prefab
 * library at it. A test writes prefabs with Prefab, then passes object text to LoadObjects, which
 * wraps it in a scene document, writes that to disk and loads it through the engine. Find and
 * Probe then look into the active scene, where a ContentProbe holds the values it read and what it
 * saw in Awake.
 */
#pragma once
// Shared by the content tests: an engine with the content loader, a scratch directory for
// fixture files written by each test, and a probe component that reads one field of every
// kind content files can hold.
#include <unistd.h>
#include "platform/App.hpp"
#include "platform/Assets.hpp"
#include "platform/Behaviour.hpp"
#include "platform/ComponentRegistry.hpp"
#include "platform/Engine.hpp"
#include "platform/Fields.hpp"
#include "platform/GameObject.hpp"
#include "platform/Scene.hpp"
#include "platform/content/ContentLoader.hpp"
#include "platform/content/DataPrefab.hpp"
#include "platform/content/PrefabLibrary.hpp"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>

namespace lbtest {

struct ContentProbe : lb::Behaviour {
    float speed = 1;
    int count = 2;
    bool flag = false;
    std::string label = "base";
    lb::Vector2 offset{};
    lb::Vector3 point{};
    lb::Color tint = lb::Color::White();
    std::vector<float> numbers;
    std::vector<std::string> words;
    lb::Ref<lb::GameObject> target;
    lb::Ref<lb::Transform> anchor;
    std::vector<lb::Ref<lb::GameObject>> group;
    lb::PrefabRef bullet;
    lb::SpriteRef sprite;
    lb::AudioClipRef clip;

    // Counts the Awake calls, so a test can tell one from none or two.
    int awakes = 0;
    bool targetKnownInAwake = false;

    std::string_view TypeName() const override { return "ContentProbe"; }
    void Load(lb::Fields& f) override {
        f.Read("speed", speed);
        f.Read("count", count);
        f.Read("flag", flag);
        f.Read("label", label);
        f.Read("offset", offset);
        f.Read("point", point);
        f.Read("tint", tint);
        f.Read("numbers", numbers);
        f.Read("words", words);
        f.Read("target", target);
        f.Read("anchor", anchor);
        f.Read("group", group);
        f.Read("bullet", bullet);
        f.Read("sprite", sprite);
        f.Read("clip", clip);
        // Gives tests an error raised by the component itself, for a value that has the right type
        // but breaks a rule.
        if (count < 0) f.Fail("count", "must not be negative");
    }
    void Awake() override {
        ++awakes;
        // Noted at this moment because a look after loading couldn't tell whether the reference
        // was already set when Awake ran.
        targetKnownInAwake = static_cast<bool>(target);
    }
};

inline void RegisterProbe() {
    // The registry is shared by the whole process and every test's SetUp comes through here, so
    // the type is added only the first time.
    if (!lb::ComponentRegistry::Instance().Has("ContentProbe"))
        lb::ComponentRegistry::Instance().Add<ContentProbe>("ContentProbe");
}

class ContentTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterProbe();
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The process id keeps parallel runs apart, and the suite and test names do the same for
        // tests within one run.
        dir = std::filesystem::temp_directory_path() /
              ("lastbar-content-" + std::to_string(::getpid()) + "-" + std::string(info->test_suite_name()) + "-" + info->name());
        // Process ids come round again, so files left by an earlier run that broke off are cleared
        // before the directory is made.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir / "prefabs");
        engine.scenes().SetLoader(&lb::LoadSceneFile);
        lb::PrefabLibrary::Instance().SetDirectory((dir / "prefabs").string());
    }
    void TearDown() override {
        // The library outlives this test, so it lets go of the scratch directory before that is
        // deleted.
        lb::PrefabLibrary::Instance().SetDirectory({});
        std::filesystem::remove_all(dir);
    }

    // Creates any directories on the way and replaces a file of the same name. The stream closes
    // before the return, so the path can be loaded at once.
    std::string Write(const std::string& relative, const std::string& text) const {
        const auto path = dir / relative;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
        return path.string();
    }
    // rootObject is JSON text. Prefab("Coin", "{}") writes prefabs/Coin.json with {"version": 1,
    // "root": {}}.
    std::string Prefab(const std::string& name, const std::string& rootObject) const {
        return Write("prefabs/" + name + ".json", R"({"version": 1, "root": )" + rootObject + "}");
    }
    // Loads a scene made of these objects; false with the loader's message in `error`.
    bool LoadObjects(const std::string& objects, std::string& error, const std::string& file = "scene.json") {
        // The text goes in as it is: several objects need commas between them, and broken JSON
        // reaches the loader unchanged, which lets a test provoke errors.
        const std::string path = Write(file, R"({"version": 1, "objects": [)" + objects + "]}");
        return engine.scenes().LoadFileNow(path, error);
    }
    lb::Scene& scene() { return engine.scenes().activeScene(); }
    lb::GameObject* Find(const std::string& path) { return scene().Find(path); }
    // Null can mean either that no object has this path or that the object lacks the component.
    template <class T = ContentProbe> T* Probe(const std::string& path) {
        lb::GameObject* g = Find(path);
        return g ? g->GetComponent<T>() : nullptr;
    }

    lb::Engine engine;
    std::filesystem::path dir;
};

} // namespace lbtest
