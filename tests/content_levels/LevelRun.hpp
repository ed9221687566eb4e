#pragma once
// The shipped game in-process: the real assets, build list and prefabs, headless
// presentation, fixed frames (60 a second unless a test picks another rate). For tests of
// the content itself.
#include "platform/App.hpp"
#include "app/RegisterAllComponents.hpp"
#include "platform/Engine.hpp"
#include "platform/GameObject.hpp"
#include "platform/Presentation.hpp"
#include "platform/Scene.hpp"
#include "platform/StateReport.hpp"
#include "platform/content/ContentLoader.hpp"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

namespace lbtest {

class LevelRun {
public:
    LevelRun() {
        lb::StateReport::Reset();
        lb::RegisterAllComponents();
        dataDir_ = std::filesystem::temp_directory_path() / ("lastbar-levels-" + std::to_string(::getpid()));
        engine.app().SetHeadless(true);
        engine.app().SetDataDir(dataDir_.string());
        engine.app().SetLanguage("es");
        lb::PresentationOptions options;
        options.headless = true;
        std::string error;
        installed_ =
            lb::InstallPresentation(engine, options, error) && lb::InstallContentLoader(engine, &error);
        EXPECT_TRUE(installed_) << error;
    }
    ~LevelRun() {
        std::string error;
        lb::ShutdownPresentation(engine, error);
        std::error_code ec;
        std::filesystem::remove_all(dataDir_, ec);
    }
    LevelRun(const LevelRun&) = delete;
    LevelRun& operator=(const LevelRun&) = delete;

    bool Load(int index) {
        std::string error;
        const bool ok = installed_ && engine.scenes().LoadNow(index, error);
        EXPECT_TRUE(ok) << error;
        return ok;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            engine.Frame(1.0f / static_cast<float>(fps));
    }
    // Seconds of game time, in whole frames of the current rate.
    void Seconds(double s) { Frames(static_cast<int>(s * fps + 0.5)); }
    lb::Scene& scene() { return engine.scenes().activeScene(); }
    // Takes the level's own message triggers out of play, for tests that walk a level's start
    // to try something else there (their own panels, a pick-up) without reading its messages.
    void WithoutMessages() {
        for (const char* name : {"Mensaje", "MensajeCargador"})
            while (lb::GameObject* g = scene().Find(name))
                g->SetActive(false);
    }
    int sceneCount() { return engine.scenes().sceneCountInBuildSettings(); }
    template <class T> T* Component(const std::string& object) {
        lb::GameObject* g = scene().Find(object);
        return g ? g->GetComponent<T>() : nullptr;
    }

    lb::Engine engine;
    int fps = 60;

private:
    std::filesystem::path dataDir_;
    bool installed_ = false;
};

} // namespace lbtest
