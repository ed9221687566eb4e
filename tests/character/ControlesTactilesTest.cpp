/*
 * Checks the on-screen touch controls in a loaded level, first when they are drawn and then where
 * they sit. The first fixture adds ControlesTactiles to the level's control canvas, and its tests
 * queue input or change the stored option, run one frame and read canvas->drawn. The second gives
 * each test an empty data directory, from which a level takes the player's layout, either through
 * a whole headless replay or in a level stepped frame by frame. Changes are checked only after a
 * frame has run.
 */
#include "app/RunGame.hpp"
#include "character/ControlesTactiles.hpp"
#include "character/DisenoTactil.hpp"
#include "content_levels/LevelRun.hpp"
#include "level/LevelFixture.hpp"
#include "menus/Opciones.hpp"
#include "platform/App.hpp"
#include "platform/Input.hpp"
#include "platform/Preferences.hpp"
#include "platform/ui/Canvas.hpp"

#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sstream>
#include <unistd.h>

using namespace lb;
namespace fs = std::filesystem;

namespace {

struct TouchControlsShow : ::testing::Test {
    LevelFixture f;
    ControlesTactiles* controls = nullptr;
    Canvas* canvas = nullptr;
    void SetUp() override {
        // The hook goes in before Load, since both pointers stay null until it has run. A failed
        // ASSERT leaves only the lambda, but gtest then skips the test body, so canvas is not
        // dereferenced while null.
        f.extra = [this](Scene& s) {
            GameObject* c = s.Find("CanvasControl");
            ASSERT_TRUE(c);
            canvas = c->GetComponent<Canvas>();
            if (!canvas) canvas = c->AddComponent<Canvas>();
            controls = c->AddComponent<ControlesTactiles>();
        };
        ASSERT_TRUE(f.Load(1));
        f.Frames(1);
    }
    Input& in() { return f.engine.input(); }
};

TEST_F(TouchControlsShow, WhileTouchIsInUseAndNotAfterKeysOrAController) {
    // A computer without a touch screen starts without them.
    EXPECT_FALSE(controls->visibles());
    EXPECT_FALSE(canvas->drawn);
    // Press and release fall in the same frame, so no finger is down when it ends: the controls
    // stay for the last device used, not for a held touch.
    in().QueuePointer({PointerPhase::Press, {100, 600}, 1});
    in().QueuePointer({PointerPhase::Release, {100, 600}, 1});
    f.Frames(1);
    EXPECT_TRUE(canvas->drawn);
    in().QueuePhysicalKey(Key::D, true);
    f.Frames(1);
    EXPECT_FALSE(canvas->drawn);
    // Queued ahead of the press, so that the pointer is the latest input of this frame.
    in().QueuePhysicalKey(Key::D, false);
    in().QueuePointer({PointerPhase::Press, {640, 360}, 0}); // the mouse acts as a finger
    f.Frames(1);
    EXPECT_TRUE(canvas->drawn);
    in().NoteDevice(InputDevice::Controller);
    f.Frames(1);
    EXPECT_FALSE(canvas->drawn);
}

TEST_F(TouchControlsShow, TheOptionsCanKeepThemShownOrHidden) {
    // Each forced mode is paired with the input that would give the opposite under Auto: a key for
    // Siempre, a finger for Nunca.
    Opciones::SetControlesTactiles(ModoTactil::Siempre);
    in().QueuePhysicalKey(Key::Space, true);
    f.Frames(1);
    EXPECT_TRUE(canvas->drawn);
    Opciones::SetControlesTactiles(ModoTactil::Nunca);
    in().QueuePointer({PointerPhase::Press, {100, 600}, 1});
    f.Frames(1);
    EXPECT_FALSE(canvas->drawn);
    // No new input here: Auto must go by the press that arrived while the controls were forced
    // hidden.
    Opciones::SetControlesTactiles(ModoTactil::Auto);
    f.Frames(1);
    EXPECT_TRUE(canvas->drawn); // the last device was a finger
}

// The option is kept between preference changes: it must follow every way they change.
TEST_F(TouchControlsShow, TheOptionFollowsEveryWayThePreferencesChange) {
    Preferences& prefs = f.engine.app().prefs();
    const fs::path file = fs::temp_directory_path() / ("lastbar-touch-prefs-" + std::to_string(::getpid()) + ".json");
    in().QueuePhysicalKey(Key::Space, true); // the last device is the keyboard: auto hides
    f.Frames(1);
    ASSERT_FALSE(canvas->drawn);

    // The temporary stream closes at the end of its statement, so the text is on disk before Open
    // reads it.
    auto Opened = [&](const char* text) {
        std::ofstream(file) << text;
        prefs.Open(file.string());
    };
    struct Paso {
        const char* what;
        std::function<void()> change;
        bool drawn;
    };
    // The order matters: starting from hidden, each step expects the reverse of the one before, so
    // an option value left over from the previous step fails. No input is queued in between, which
    // keeps the keyboard as the last device for the auto steps.
    const Paso pasos[] = {
        {"set to always", [&] { prefs.SetInt(Opciones::kPrefControlesTactiles, 1); }, true},
        {"replaced by a string: auto", [&] { prefs.SetString(Opciones::kPrefControlesTactiles, "x"); }, false},
        {"set to always again", [&] { prefs.SetInt(Opciones::kPrefControlesTactiles, 1); }, true},
        {"deleted: auto", [&] { prefs.DeleteKey(Opciones::kPrefControlesTactiles); }, false},
        {"opened from a file saying always", [&] { Opened(R"({"ControlesTactiles": 1})"); }, true},
        {"opened from a file saying never", [&] { Opened(R"({"ControlesTactiles": 2})"); }, false},
    };
    for (const Paso& p : pasos) {
        p.change();
        f.Frames(1);
        EXPECT_EQ(canvas->drawn, p.drawn) << p.what;
    }
    fs::remove(file);
}

} // namespace

// The player's layout in the shipped level: the controls' rects, and so their hit areas,
// are where the layout says, in a replay as in play, and a change reaches a running level.
namespace {

struct LayoutInALevel : ::testing::Test {
    fs::path dir = fs::temp_directory_path() / ("lastbar-layout-level-" + std::to_string(::getpid()));
    void SetUp() override {
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    // Runs level 1 with the given replay script and returns the player part of the printed state.
    // If the state has no such part, the result is null, which the caller's is_object check
    // catches.
    nlohmann::json Play(const std::string& script) {
        std::ofstream(dir / "in.replay") << script;
        std::ostringstream out, err;
        EXPECT_EQ(RunGame({"--headless", "--state", "--data-dir", dir.string(), "--scene", "Nivel_1", "--replay",
                           (dir / "in.replay").string(), "--frames", "110"},
                          out, err),
                  0)
            << err.str();
        return nlohmann::json::parse(out.str(), nullptr, false)["player"];
    }
};

TEST_F(LayoutInALevel, TouchesAtTheMovedControlsDriveTheHeroAndTheOldPlacesAreDead) {
    // Joystick in the middle, jump up on the right; shoot stays.
    std::ofstream(dir / "preferences.json")
        << R"({"DisenoTactil/none": "640,450,100;950,610,100;1000,300,100"})";
    // Both scripts press 100 px right of a joystick centre: 740 for the new one at 640, 270 for
    // the default at 170. In the new layout the joystick spans x 512 to 768 and jump ends at 1085,
    // so 270 and 1140 hit nothing.
    const std::string newPlaces = "30 press 740 450\n40 release 740 450\n100 tap 1000 300\n";
    const std::string oldPlaces = "30 press 270 550\n40 release 270 550\n100 tap 1140 570\n";
    // An empty script gives the hero's position without input, the baseline for the other two
    // runs.
    const auto still = Play("");
    const auto moved = Play(newPlaces);
    const auto dead = Play(oldPlaces);
    ASSERT_TRUE(still.is_object() && moved.is_object() && dead.is_object());
    EXPECT_GT(moved["x"].get<float>(), still["x"].get<float>() + 1) << "the joystick's new place ran him right";
    EXPECT_GT(moved["y"].get<float>(), still["y"].get<float>() + 5) << "the jump button's new place jumped";
    EXPECT_FLOAT_EQ(dead["x"].get<float>(), still["x"].get<float>());
    EXPECT_FLOAT_EQ(dead["y"].get<float>(), still["y"].get<float>());
}

TEST_F(LayoutInALevel, AChangeWhileTheLevelRunsAppliesAtOnce) {
    lbtest::LevelRun run;
    run.engine.app().SetDataDir(dir.string());
    ASSERT_TRUE(run.Load(1));
    run.Frames(2);
    // Both objects are looked up once and checked again after the change, so the layout has to
    // move these same objects.
    GameObject* jump = run.scene().Find("BtnSaltar");
    GameObject* stick = run.scene().Find("Joystick");
    ASSERT_TRUE(jump && stick);
    const DisenoTactil defaults = DisenoTactil::PorDefecto();
    EXPECT_EQ(ScreenRectOf(*jump), defaults.Rect(PiezaTactil::Saltar));

    DisenoTactil mine = defaults;
    ASSERT_EQ(mine.Mover(PiezaTactil::Saltar, {1000, 300}), DisenoTactil::Resultado::Hecho);
    ASSERT_EQ(mine.CambiarEscala(PiezaTactil::Saltar, 120), DisenoTactil::Resultado::Hecho);
    // At 140 percent the joystick is 358.4 px wide; around x 170 its left edge would be at -9.2,
    // so it is pushed inwards and the result is Borde.
    ASSERT_EQ(mine.CambiarEscala(PiezaTactil::Joystick, 140), DisenoTactil::Resultado::Borde);
    // Until this call the edits exist only in the local copy; the running level picks them up in
    // the next frame.
    mine.Guardar();
    run.Frames(1);
    EXPECT_EQ(ScreenRectOf(*jump), mine.Rect(PiezaTactil::Saltar));
    EXPECT_EQ(ScreenRectOf(*stick), mine.Rect(PiezaTactil::Joystick));
    // The pieces inside grow with their control: the knob, the hint's ring.
    EXPECT_FLOAT_EQ(ScreenRectOf(*run.scene().Find("Mando")).w, 112 * 1.4f);
    EXPECT_FLOAT_EQ(ScreenRectOf(*run.scene().Find("PistaSalto")).w, 230 * 1.2f);

    // The window moved to another screen: that screen's layout (none yet: the defaults).
    run.engine.app().SetDisplay({"Second screen", 2560, 1440});
    // The layout saved above belongs to the key used without a display, so this screen finds none.
    // The expected rect is the plain default even at 2560x1440: layouts are not measured in the
    // display's own pixels.
    run.Frames(1);
    EXPECT_EQ(ScreenRectOf(*jump), defaults.Rect(PiezaTactil::Saltar));
}

} // namespace
