#pragma once
// The shipped levels with the in-level screens, for their tests: a level loaded and
// settled, buttons found by path and pressed, and the data directory's files listed to
// show that nothing was written.
#include "content_levels/LevelRun.hpp"

#include "level/LevelManager.hpp"
#include "platform/Scene.hpp"
#include "platform/Transform.hpp"
#include "platform/ui/Button.hpp"
#include "services/MobileAds.hpp"

#include <filesystem>
#include <set>
#include <string>

namespace lbtest {

struct ScreenRun {
    LevelRun run;
    explicit ScreenRun(int scene = 1) {
        lb::RewardBasedVideoAd::Instance().ResetForTests();
        lb::LevelManager::sta_sonido = true;
        run.Load(scene);
        run.WithoutMessages();
        run.Frames(30);
    }
    ~ScreenRun() {
        lb::LevelManager::sta_sonido = true;
        lb::MobileAds::SetInstantShows(true);
    }
    lb::LevelManager& lm() { return *run.Component<lb::LevelManager>("LevelManager"); }
    // Any object of the scene by path from its root, inactive ones included.
    lb::GameObject* At(const std::string& path) {
        const auto slash = path.find('/');
        const std::string root = path.substr(0, slash);
        for (const auto& o : run.scene().objects()) {
            if (o->transform().parent() || o->name != root) continue;
            if (slash == std::string::npos) return o.get();
            if (lb::Transform* t = o->transform().Find(path.substr(slash + 1))) return &t->gameObject();
        }
        return nullptr;
    }
    void Press(const std::string& path) {
        lb::GameObject* g = At(path);
        ASSERT_NE(g, nullptr) << path;
        auto* b = g->GetComponent<lb::Button>();
        ASSERT_NE(b, nullptr) << path;
        b->onClick.Invoke();
    }
    void Key(lb::Key k) {
        run.engine.input().QueueKey(k, true);
        run.Frames(1);
        run.engine.input().QueueKey(k, false);
        run.Frames(1);
    }
    // The last life lost: 2 s later the game is over.
    void LoseAllLives() {
        lm().numVidas = 1;
        lm().ReaparecerPlayer();
        run.Frames(150);
    }
    std::set<std::string> DataFiles() {
        std::set<std::string> out;
        std::error_code ec;
        for (const auto& e : std::filesystem::recursive_directory_iterator(run.engine.app().dataDir(), ec))
            if (e.path().extension() == ".dat") out.insert(e.path().filename().string());
        return out;
    }
};

} // namespace lbtest
