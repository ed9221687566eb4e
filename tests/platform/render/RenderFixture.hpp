#pragma once
// A tiny world for rendering tests: an engine with an empty scene, a generated sprite sheet
// (solid 10x10 pixel sprites at 10 pixels per unit, a two-colour "halves" sprite whose
// left half is red and right half blue, and a 2x2 unit "quadrants" sprite: red, green over
// blue, white), a main camera 100 logical pixels per world unit,
// and a headless screenshot read back for pixel sampling.
#include "platform/App.hpp"
#include "platform/Engine.hpp"
#include "platform/GameObject.hpp"
#include "platform/Presentation.hpp"
#include "platform/Scene.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/Resources.hpp"

#include <SDL.h>
#include <SDL_image.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

namespace lb::test {

struct Rgb {
    int r, g, b;
};

class RenderFixture : public ::testing::Test {
protected:
    static constexpr Color kBackground{0.0f, 0.0f, 0.0f, 1};

    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() /
               ("lastbar-render-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_ / "resources" / "Test");
        WriteSheet();
        engine_.app().SetAssetDir(dir_.string());
        Resources::ClearCache();
        scene_ = &engine_.scenes().NewEmptyScene("RenderTest");
        GameObject* cam = scene_->CreateObject("Main Camera");
        cam->tag = "MainCamera";
        cam->transform().SetPosition({0, 0, -10});
        camera_ = cam->AddComponent<Camera>();
        camera_->orthographicSize = 3.6f; // 720 px / 7.2 units = 100 px per unit
        camera_->backgroundColor = kBackground;
    }

    void TearDown() override {
        std::string error;
        if (installed_) ShutdownPresentation(engine_, error);
        if (shot_) SDL_FreeSurface(shot_);
        Resources::ClearCache();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

    SpriteRef SpriteNamed(const std::string& name) { return Resources::LoadSprite("Test/Sheet:" + name); }

    // Draws `frames` frames off-screen and reads the last one back from its PNG.
    void Capture(int frames = 1) {
        if (!installed_) Install();
        for (int i = 0; i < frames; ++i) engine_.Frame(1 / 60.0f);
        std::string error;
        ASSERT_TRUE(ShutdownPresentation(engine_, error)) << error;
        installed_ = false;
        if (shot_) SDL_FreeSurface(shot_);
        SDL_Surface* loaded = IMG_Load(shotPath().c_str());
        ASSERT_NE(loaded, nullptr) << IMG_GetError();
        shot_ = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(loaded);
        ASSERT_NE(shot_, nullptr);
        ASSERT_EQ(shot_->w, 1280);
        ASSERT_EQ(shot_->h, 720);
    }

    void Install() {
        PresentationOptions o;
        o.headless = true;
        o.screenshotPath = shotPath();
        std::string error;
        ASSERT_TRUE(InstallPresentation(engine_, o, error)) << error;
        installed_ = true;
    }

    Rgb Pixel(int x, int y) const {
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(shot_->pixels) + y * shot_->pitch);
        Uint8 r, g, b;
        SDL_GetRGB(row[x], shot_->format, &r, &g, &b);
        return {r, g, b};
    }
    // The logical pixel under a world point.
    Rgb PixelAt(Vector2 world) const {
        return Pixel(static_cast<int>(640 + world.x * 100), static_cast<int>(360 - world.y * 100));
    }

    // "Test/Opaque:o": a 10x10 sheet of one colour with no alpha channel (such images take
    // the opaque paths: no blending at full alpha, their own page kinds).
    bool WriteOpaqueSheet(Uint8 r, Uint8 g, Uint8 b) {
        SDL_Surface* rgb = SDL_CreateRGBSurfaceWithFormat(0, 10, 10, 24, SDL_PIXELFORMAT_RGB24);
        SDL_FillRect(rgb, nullptr, SDL_MapRGB(rgb->format, r, g, b));
        const bool saved = IMG_SavePNG(rgb, (dir_ / "resources" / "Test" / "Opaque.png").c_str()) == 0;
        SDL_FreeSurface(rgb);
        std::FILE* f = std::fopen((dir_ / "resources" / "Test" / "Opaque.json").c_str(), "w");
        if (!f) return false;
        std::fputs(R"({"pixelsPerUnit": 10, "sprites": [{"name": "o", "x": 0, "y": 0, "w": 10, "h": 10}]})", f);
        std::fclose(f);
        return saved;
    }

    std::string shotPath() const { return (dir_ / "shot.png").string(); }

    Engine engine_;
    Scene* scene_ = nullptr;
    Camera* camera_ = nullptr;
    SDL_Surface* shot_ = nullptr;
    std::filesystem::path dir_;
    bool installed_ = false;

private:
    void WriteSheet() {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 40, 40, 32, SDL_PIXELFORMAT_ARGB8888);
        auto fill = [&](int x, int y, int w, int h, Uint8 r, Uint8 g, Uint8 b) {
            SDL_Rect rc{x, y, w, h};
            SDL_FillRect(s, &rc, SDL_MapRGBA(s->format, r, g, b, 255));
        };
        SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 0, 0, 0, 0));
        fill(0, 0, 10, 10, 255, 0, 0);
        fill(10, 0, 10, 10, 0, 255, 0);
        fill(20, 0, 10, 10, 255, 255, 255);
        fill(30, 0, 10, 10, 0, 0, 255);
        fill(0, 10, 10, 10, 255, 0, 0);
        fill(10, 10, 10, 10, 0, 0, 255);
        fill(0, 20, 10, 10, 255, 0, 0);     // quadrants: top-left red,
        fill(10, 20, 10, 10, 0, 255, 0);    // top-right green,
        fill(0, 30, 10, 10, 0, 0, 255);     // bottom-left blue,
        fill(10, 30, 10, 10, 255, 255, 255); // bottom-right white
        const auto base = dir_ / "resources" / "Test" / "Sheet";
        IMG_SavePNG(s, (base.string() + ".png").c_str());
        SDL_FreeSurface(s);
        std::FILE* f = std::fopen((base.string() + ".json").c_str(), "w");
        std::fputs(R"({"pixelsPerUnit": 10, "sprites": [
            {"name": "red", "x": 0, "y": 0, "w": 10, "h": 10},
            {"name": "green", "x": 10, "y": 0, "w": 10, "h": 10},
            {"name": "white", "x": 20, "y": 0, "w": 10, "h": 10},
            {"name": "blue", "x": 30, "y": 0, "w": 10, "h": 10},
            {"name": "halves", "x": 0, "y": 10, "w": 20, "h": 10},
            {"name": "quadrants", "x": 0, "y": 20, "w": 20, "h": 20}]})",
                   f);
        std::fclose(f);
    }
};

} // namespace lb::test
