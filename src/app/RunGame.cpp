#include "app/RunGame.hpp"

#include "app/CommandLine.hpp"
#include "app/InitialPlayer.hpp"
#include "platform/App.hpp"
#include "app/RegisterAllComponents.hpp"
#include "menus/Opciones.hpp"
#include "platform/AtomicFile.hpp"
#include "platform/Engine.hpp"
#include "platform/FileCheck.hpp"
#include "platform/Fields.hpp"
#include "platform/FrameTimesFile.hpp"
#include "platform/Log.hpp"
#include "platform/Presentation.hpp"
#include "persistence/AccesoFicheros.hpp"
#include "platform/Scene.hpp"
#include "platform/StateReport.hpp"
#include "platform/physics/PhysicsSettings.hpp"
#include "platform/content/ContentLoader.hpp"
#include "platform/content/InputRecorder.hpp"
#include "platform/content/InputReplay.hpp"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>

namespace lb {

namespace {

// The developers' level chooser: a scene outside the build list, opened only by its flag.
constexpr const char* kDebugLevelsScene = "scenes/MenuDebug.json";

// Frames a headless replay without --frames runs on after the script's last event.
constexpr std::uint64_t kReplayTailFrames = 60;

// A long stall (a debugger, a dragged window) must not turn into one huge step.
constexpr float kMaxFrameTime = 0.1f;

std::string OneLine(std::string s) {
    for (char& c : s)
        if (c == '\n' || c == '\r') c = ' ';
    return s;
}

// Restores the process-wide log settings however the run ends.
struct LogSession {
    ~LogSession() {
        Log::SetQuiet(false);
        Log::CloseFile();
    }
};

bool LoadStartScene(Engine& engine, const CommandLine& cl, std::string& error) {
    SceneManager& scenes = engine.scenes();
    if (cl.sceneFile) return scenes.LoadFileNow(*cl.sceneFile, error);
    if (cl.debugLevels) return scenes.LoadFileNow(engine.app().AssetPath(kDebugLevelsScene), error);
    int index = 0;
    if (cl.scene) {
        const std::string& s = *cl.scene;
        if (s.find_first_not_of("0123456789") == std::string::npos) {
            index = s.size() > 9 ? -1 : std::stoi(s);
        } else {
            index = scenes.BuildIndexByName(s);
        }
        if (index < 0 || index >= scenes.sceneCountInBuildSettings()) {
            error = "no scene \"" + s + "\" in the build list (" +
                    std::to_string(scenes.sceneCountInBuildSettings()) + " scenes)";
            return false;
        }
    }
    return scenes.LoadNow(index, error);
}

// The save-file object is made by the menu scene and kept across loads; a run that starts
// in a level (--scene, --scene-file) makes it here, so finished levels still save.
void EnsureSaveFiles(Engine& engine) {
    SceneManager& scenes = engine.scenes();
    if (scenes.activeScene().Find("AccesoFicheros") || scenes.persistentScene().Find("AccesoFicheros")) return;
    GameObject* g = scenes.activeScene().CreateObject("AccesoFicheros");
    g->AddComponent<AccesoFicheros>(); // survives loads from its Awake
}

// The window's renderer: LASTBAR_RENDERER, else the preference "Renderer", else auto.
std::string RendererSetting(App& app) {
    if (const char* v = std::getenv("LASTBAR_RENDERER"); v && *v) return v;
    return app.prefs().GetString("Renderer", "auto");
}

int Run(const CommandLine& cl, std::ostream& out, std::ostream& err, const FrameHook& beforeFrame) {
    auto fail = [&](const std::string& message) {
        err << "lastbar: " << OneLine(message) << '\n';
        return 2;
    };

    StateReport::Reset();

    // Every file named from outside is checked before any frame runs: a place that cannot
    // be written is reported now, not after the whole run.
    if (!cl.screenshot.empty())
        if (const std::string why = FileCheck::WhyNotWritable(cl.screenshot); !why.empty())
            return fail(cl.screenshot + ": cannot be written: " + why);

    // Project settings are content too: a broken physics file stops the run like a bad scene,
    // read before the engine is made so its physics world starts from them and nothing
    // else reports the same fault a second time.
    std::string error;
    if (!PhysicsSettings::LoadProject(App::DefaultAssetDir() + "/physics.json", error)) return fail(error);

    Engine engine;
    // After the engine: a new engine starts the run with no current player.
    SetInitialPlayerName(cl.player.value_or(std::string()));
    App& app = engine.app();
    app.SetHeadless(cl.headless);
    // Set before the first scene: its adverts start loading at once.
    app.SetScripted(!cl.replay.empty() || !cl.record.empty());
    std::string dataDir = cl.dataDir.empty() ? App::DefaultDataDir() : cl.dataDir;
    while (dataDir.size() > 1 && dataDir.back() == '/')
        dataDir.pop_back();
    std::error_code ec;
    std::filesystem::create_directories(dataDir, ec);
    if (const std::string why = FileCheck::WhyNotWritableDir(dataDir); !why.empty())
        return fail("the data directory " + dataDir + " cannot be used: " + why);
    const std::string logFile = dataDir + "/lastbar.log";
    for (const std::string& file : {logFile, dataDir + "/preferences.json"})
        if (const std::string why = FileCheck::WhyNotRegularIfPresent(file); !why.empty())
            return fail(file + ": " + why);
    LogSession logSession;
    // The log opens before the data directory's files are read, so what reading them
    // reports (a corrupt preferences file) reaches the log file too.
    Log::OpenFile(logFile);
    // The --state line is the output of a headless run; diagnostics stay in the log file.
    if (cl.headless && cl.state) Log::SetQuiet(true);
    app.SetDataDir(dataDir);
    // The player's keys and buttons hold for every scene, and for scripts too.
    engine.input().bindings().Load(app.prefs());
    RemoveStaleTemporaries(dataDir);
    if (!cl.lang.empty()) app.SetLanguage(cl.lang);
    // The player's volumes, window and language; --lang wins over the stored language.
    Opciones::AplicarAlArrancar(!cl.lang.empty());
    if (cl.seed) engine.Seed(*cl.seed);

    RegisterAllComponents();
    PresentationOptions presentation;
    presentation.headless = cl.headless;
    presentation.screenshotPath = cl.screenshot;
    presentation.renderer = RendererSetting(app);
    presentation.frameRate = cl.fps; // a window keeps to it even when vsync does not hold it back
    if (!InstallPresentation(engine, presentation, error)) return fail(error);
    if (!InstallContentLoader(engine, &error)) return fail(error);

    std::optional<InputReplay> replay;
    if (!cl.replay.empty()) {
        try {
            replay.emplace(InputScript::Load(cl.replay));
        } catch (const ContentError& e) {
            return fail(e.what());
        }
    }
    if (!LoadStartScene(engine, cl, error)) return fail(error);
    EnsureSaveFiles(engine);

    std::unique_ptr<InputRecorder> recorder;
    if (!cl.record.empty()) {
        recorder =
            std::make_unique<InputRecorder>(engine.input(), [&engine] { return engine.time().frameCount(); });
        if (!recorder->WriteTo(cl.record, error)) return fail(error);
    }

    FrameTimesFile frameTimes;
    if (!cl.frameTimes.empty()) {
        const std::string drawer = RendererDescription(engine);
        if (!frameTimes.Open(cl.frameTimes, "renderer " + (drawer.empty() ? std::string("none") : drawer), error))
            return fail(error);
    }

    const float fixedFrame = 1.0f / static_cast<float>(cl.fps);
    // A replay or a recording runs on the fixed frame time in a window too (the limiter
    // paces it to the clock), so a script gives the same run watched or headless.
    const bool fixedTime = cl.headless || replay || recorder;
    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    auto lastPresent = last;
    std::uint64_t ran = 0, afterReplay = 0;
    int status = 0;
    engine.MeasureFrameCost(!cl.frameTimes.empty());
    while (!(cl.frames && ran >= *cl.frames) && !app.quitRequested()) {
        float dt = fixedFrame;
        if (!cl.headless) {
            if (!PumpEvents(engine, !replay)) break;
            if (!fixedTime) {
                const auto now = Clock::now();
                dt = std::min(std::chrono::duration<float>(now - last).count(), kMaxFrameTime);
                last = now;
            }
        }
        if (replay) replay->Feed(engine.input(), engine.time().frameCount());
        if (beforeFrame) beforeFrame(engine, engine.time().frameCount());
        engine.Frame(dt);
        if (!cl.frameTimes.empty()) {
            const auto presented = Clock::now();
            const Engine::FrameCost& cost = engine.lastFrameCost();
            // The draw time leaves out the wait for the frame's turn to be shown.
            frameTimes.Add(engine.time().frameCount() - 1,
                           std::chrono::duration<double, std::milli>(presented - lastPresent).count(), cost.updateMs,
                           std::max(0.0, cost.drawMs - LastPresentWaitMs(engine)));
            lastPresent = presented;
        }
        ++ran;
        // A headless replay with no frame count ends a second after its last event, once
        // what that event started (a scene load, a screen) has taken place.
        if (replay && cl.headless && !cl.frames && replay->finished() && ++afterReplay > kReplayTailFrames) break;
        if (!engine.loadError().empty()) {
            status = fail(engine.loadError());
            break;
        }
    }

    // Read while the scene still exists.
    const std::string state = StateReport::Json();
    if (recorder && !recorder->Stop(&error) && status == 0) status = fail(error);
    if (!ShutdownPresentation(engine, error) && status == 0) status = fail(error);
    if (!frameTimes.Close(error) && status == 0) status = fail(error);
    if (cl.state && status == 0) out << state << '\n' << std::flush;
    return status;
}

} // namespace

int RunGame(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    return RunGame(args, out, err, FrameHook());
}

int RunGame(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
            const FrameHook& beforeFrame) {
    CommandLine cl;
    std::string error;
    if (!CommandLine::Parse(args, cl, error)) {
        err << "lastbar: " << error << " (see --help)\n";
        return 2;
    }
    if (cl.help) {
        out << CommandLine::Usage();
        return 0;
    }
    try {
        return Run(cl, out, err, beforeFrame);
    } catch (const ContentError& e) {
        err << "lastbar: " << OneLine(e.what()) << '\n';
        return 2;
    } catch (const std::exception& e) {
        err << "lastbar: internal error: " << OneLine(e.what()) << '\n';
        return 1;
    }
}

int RunGame(int argc, char** argv, std::ostream& out, std::ostream& err) {
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i)
        args.emplace_back(argv[i]);
    return RunGame(args, out, err);
}

} // namespace lb
