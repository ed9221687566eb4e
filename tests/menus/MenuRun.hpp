/*
 * Sets up a headless engine, loads a scene by index, then lets a test step frames, press buttons
 * and read texts by object path. Installation happens once, in the constructor, and its result
 * gates Load. The dictionaries are static state, so they are reset both before and after a run.
 * Two runs in one test share a directory name and must follow one another, since each constructor
 * empties that directory.
 */
#pragma once
// The shipped main menu in-process, with the real content and a scratch data directory of
// its own, in a chosen language. Buttons are pressed by their object path, as a click does.
#include "app/RegisterAllComponents.hpp"
#include "localisation/ControladorDiccionarios.hpp"
#include "persistence/ProfileFiles.hpp"
#include "platform/App.hpp"
#include "platform/Engine.hpp"
#include "platform/GameObject.hpp"
#include "platform/Presentation.hpp"
#include "platform/Scene.hpp"
#include "platform/StateReport.hpp"
#include "platform/content/ContentLoader.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Text.hpp"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

namespace lbtest {

class MenuRun {
public:
    explicit MenuRun(const std::string& lang = "es") {
        lb::StateReport::Reset();
        lb::RegisterAllComponents();
        lb::ControladorDiccionarios::ResetDictionaries();
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = info ? info->name() : "run";
        for (char& c : name)
            if (c == '/') c = '_';
        dataDir_ = std::filesystem::temp_directory_path() / ("lastbar-menus-" + std::to_string(::getpid()) + "-" + name);
        std::filesystem::remove_all(dataDir_);
        engine.app().SetHeadless(true);
        engine.app().SetDataDir(dataDir_.string());
        engine.app().SetLanguage(lang);
        lb::PresentationOptions options;
        options.headless = true;
        std::string error;
        // The && skips the content loader when the presentation fails, so error keeps the first
        // failure.
        installed_ = lb::InstallPresentation(engine, options, error) && lb::InstallContentLoader(engine, &error);
        EXPECT_TRUE(installed_) << error;
    }
    // The body runs before the members are destroyed, so engine is still alive for the shutdown.
    // The error_code overload keeps a file error from throwing out of a destructor.
    ~MenuRun() {
        std::string error;
        lb::ShutdownPresentation(engine, error);
        lb::ControladorDiccionarios::ResetDictionaries();
        std::error_code ec;
        std::filesystem::remove_all(dataDir_, ec);
    }
    MenuRun(const MenuRun&) = delete;
    MenuRun& operator=(const MenuRun&) = delete;

    bool Load(int index = 0) {
        std::string error;
        // After a failed install no scene is loaded and error stays empty.
        const bool ok = installed_ && engine.scenes().LoadNow(index, error);
        EXPECT_TRUE(ok) << error;
        if (ok) Frames(1);
        return ok;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Frame(1.0f / 60.0f);
    }
    lb::Scene& scene() { return engine.scenes().activeScene(); }
    int sceneIndex() { return scene().buildIndex(); }
    lb::GameObject* Object(const std::string& path) { return scene().Find(path); }
    template <class T> T* Component(const std::string& path) {
        lb::GameObject* g = Object(path);
        return g ? g->GetComponent<T>() : nullptr;
    }
    // Presses an active button; false when there is none at that path.
    bool Click(const std::string& path) {
        auto* b = Component<lb::Button>(path);
        if (!b || !b->IsInteractable()) return false;
        b->Click();
        return true;
    }
    // A missing text gives a marker with the path, so a failed comparison shows which path was
    // wrong.
    std::string TextOf(const std::string& path) {
        auto* t = Component<lb::Text>(path);
        return t ? t->text : "<no text at " + path + ">";
    }
    bool Saved(const std::string& player, int level) {
        return lb::ProfileFiles(dataDir_.string()).Save({player, level, 0, 0, 0, {}}).ok;
    }
    const std::filesystem::path& dataDir() const { return dataDir_; }

    lb::Engine engine;

private:
    std::filesystem::path dataDir_;
    bool installed_ = false;
};

} // namespace lbtest
