#pragma once
// Shared by the content fuzz targets: one engine with every component registered and the
// game's own assets, and a scratch folder beside them where each input is written as a
// file, since the readers take files (relative tileset and prefab paths resolve as in the
// game). A fuzz input is built into a scene that is never woken: the reader is under test,
// not the game logic.
#include "app/RegisterAllComponents.hpp"
#include "platform/App.hpp"
#include "platform/Engine.hpp"
#include "platform/Log.hpp"
#include "platform/Scene.hpp"
#include "platform/content/ContentLoader.hpp"
#include "platform/content/PrefabLibrary.hpp"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace lbfuzz {

namespace fs = std::filesystem;

struct FuzzContent {
    lb::Engine engine;
    fs::path scratch; // scratch/maps, scratch/prefabs; scratch/resources -> the game's

    FuzzContent() {
        lb::Log::SetQuiet(true); // every rejected input logs; the fuzzer's own output matters
        const std::string assets = std::string(LASTBAR_SOURCE_DIR) + "/assets";
        engine.app().SetAssetDir(assets);
        lb::RegisterAllComponents();
        std::string error;
        if (!lb::InstallContentLoader(engine, &error)) std::abort();
        scratch = fs::temp_directory_path() / ("lastbar-fuzz-" + std::to_string(::getpid()));
        fs::remove_all(scratch);
        fs::create_directories(scratch / "maps");
        fs::create_directories(scratch / "prefabs");
        fs::create_symlink(assets + "/resources", scratch / "resources");
        // The game's prefabs, seen from the scratch prefab folder, so inputs can use them.
        for (const auto& e : fs::directory_iterator(assets + "/prefabs"))
            fs::create_symlink(e.path(), scratch / "prefabs" / e.path().filename());
        lb::PrefabLibrary::Instance().SetDirectory((scratch / "prefabs").string());
    }
    ~FuzzContent() {
        std::error_code ec;
        fs::remove_all(scratch, ec);
    }

    std::string Write(const std::string& relative, const std::uint8_t* data, std::size_t size) const {
        const std::string path = (scratch / relative).string();
        std::ofstream(path, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data),
                                                                     static_cast<std::streamsize>(size));
        return path;
    }

    // Loads the file into a scene that is thrown away unwoken; a refusal is a fine outcome,
    // anything other than a one-line message is a finding.
    void Load(const std::string& path) const {
        lb::Scene scene("fuzz", path, -1);
        scene.BeginBuild();
        std::string error;
        if (!lb::LoadSceneFile(path, scene, error) && (error.empty() || error.find('\n') != std::string::npos))
            std::abort();
    }
};

inline FuzzContent& Content() {
    static FuzzContent content;
    return content;
}

} // namespace lbfuzz
