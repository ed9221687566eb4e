// The presentation seam over SDL: the window (or, headless with a screenshot, an
// off-screen software renderer), the world view, the UI drawing after it, the audio device
// and the window's events.
#include "platform/Presentation.hpp"

#include "platform/App.hpp"
#include "platform/Engine.hpp"
#include "platform/Log.hpp"
#include "platform/audio/AudioSystem.hpp"
#include "platform/render/Cursor.hpp"
#include "platform/render/RenderBackend.hpp"
#include "platform/render/RenderSystem.hpp"
#include "platform/render/SdlInput.hpp"
#include "platform/ui/UiPainter.hpp"
#include "platform/ui/UiSystem.hpp"
#include "platform/ui/WorldView.hpp"

#include <SDL.h>

namespace lb {

namespace {
// State held from InstallPresentation to ShutdownPresentation. Both replace it with a fresh one,
// so neither input state nor a screenshot path passes from one run to the next.
struct Session {
    bool windowed = false;
    std::string screenshot;
    SdlInput input;
};
Session g_session;

// The screen under the window, as SDL names it and with its desktop size.
App::Display DisplayOf(SDL_Window* window) {
    App::Display d;
    // With no window, or when SDL cannot tell the display, the index is negative and the default
    // Display is returned.
    const int index = window ? SDL_GetWindowDisplayIndex(window) : -1;
    if (index < 0) return d;
    if (const char* name = SDL_GetDisplayName(index)) d.name = name;
    SDL_DisplayMode mode{};
    if (SDL_GetDesktopDisplayMode(index, &mode) == 0) {
        d.width = mode.w;
        d.height = mode.h;
    }
    return d;
}
} // namespace

// Sets up drawing, UI and audio in that order. On false, error says why and the later systems are
// not installed; headless runs without a screenshot path get a RenderSystem with no backend, which
// the functions below allow for.
bool InstallPresentation(Engine& engine, const PresentationOptions& options, std::string& error) {
    RenderSystem& world = RenderSystem::Ensure(engine);
    g_session = Session{};
    g_session.screenshot = options.screenshotPath;
    if (!options.headless) {
        RenderBackend::Choice choice = RenderBackend::Choice::Auto;
        if (!RenderBackend::ParseChoice(options.renderer, choice)) {
            error = "the renderer must be auto, software or accelerated, got \"" + options.renderer + "\"";
            return false;
        }
        auto backend =
            RenderBackend::OpenWindow(options.windowWidth, options.windowHeight, options.vsync, error, choice);
        if (!backend) return false;
        Log::Line("Renderer: " + backend->description());
        backend->SetFrameLimit(options.frameRate);
        // Missing controller support is only logged, and the run goes on without it.
        if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
            Log::Line(std::string("Game controllers unavailable: ") + SDL_GetError());
        // ShutdownPresentation saves the last frame, so it has to be kept when a screenshot is
        // wanted.
        backend->SetKeepLastFrame(!options.screenshotPath.empty());
        world.SetBackend(std::move(backend));
        // Set only once the window's backend is in place; PumpEvents does nothing without it.
        g_session.windowed = true;
        engine.app().SetTouchScreen(SDL_GetNumTouchDevices() > 0);
        engine.app().SetDisplay(DisplayOf(world.backend()->window()));
        // Changes no wish: it sends the one made before the window existed to SDL.
        Cursor::SetVisible(Cursor::IsVisible());
    } else if (!options.screenshotPath.empty()) {
        // Plain headless runs draw nothing; only a screenshot needs pixels.
        auto backend = RenderBackend::OpenOffscreen(error);
        if (!backend) return false;
        world.SetBackend(std::move(backend));
    }
    // After the world's system, so the UI draws over the world.
    InstallUi(engine);
    // World-space UI follows the camera as it is drawn (smoothed between physics steps).
    SetWorldViewSource([](WorldView& out) {
        Vector2 centre;
        float pixelsPerUnit = 0;
        const RenderSystem* w = RenderSystem::Get();
        // Returning false leaves the caller's view as it was.
        if (!w || !w->CurrentView(centre, pixelsPerUnit)) return false;
        out = WorldView{{centre.x, centre.y, -10}, pixelsPerUnit};
        return true;
    });
    InstallAudio(engine, options.headless);
    return true;
}

// Gives 0 when there is no backend, as in a plain headless run.
double LastPresentWaitMs(Engine& engine) {
    auto* world = engine.FindSystem<RenderSystem>();
    return world && world->backend() ? world->backend()->lastWaitMs() : 0.0;
}

std::string RendererDescription(Engine& engine) {
    auto* world = engine.FindSystem<RenderSystem>();
    return world && world->backend() ? world->backend()->description() : std::string();
}

// Drains SDL's queue, then brings the window in line with the app's fullscreen wish, then closes
// the input pump. Returns false once a quit was asked for, though the remaining events are still
// handled.
bool PumpEvents(Engine& engine, bool liveInput) {
    if (!g_session.windowed) return true;
    bool keepGoing = true;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        // Comes before the liveInput test, so the display is kept up to date in both modes.
        if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_DISPLAY_CHANGED)
            if (auto* world = engine.FindSystem<RenderSystem>(); world && world->backend())
                engine.app().SetDisplay(DisplayOf(world->backend()->window()));
        // Without live input the events are still taken off the queue, but only a quit has an
        // effect and nothing reaches the engine's input.
        if (!liveInput) {
            if (e.type == SDL_QUIT) keepGoing = false;
            continue;
        }
        switch (g_session.input.Handle(e, engine.input())) {
        case SdlInput::Result::Quit: keepGoing = false; break;
        // Flips only the app's wish; the comparison after the loop switches the window. Two
        // toggles in one pump therefore cancel out.
        case SdlInput::Result::ToggleFullscreen: engine.app().SetFullscreen(!engine.app().fullscreen()); break;
        default: break;
        }
    }
    if (auto* world = engine.FindSystem<RenderSystem>(); world && world->backend())
        if (world->backend()->fullscreen() != engine.app().fullscreen()) world->backend()->ToggleFullscreen();
    if (liveInput) g_session.input.EndOfPump(engine.input());
    return keepGoing;
}

// Order matters: the frame is saved while the backend exists, then the UI's textures go, then the
// backend itself. A failed save makes the result false but does not cut the teardown short.
bool ShutdownPresentation(Engine& engine, std::string& error) {
    bool ok = true;
    auto* world = engine.FindSystem<RenderSystem>();
    if (world && world->backend()) {
        if (!g_session.screenshot.empty()) ok = world->backend()->SaveLastFrame(g_session.screenshot, error);
        // The UI's textures belong to this renderer: they go while it still exists.
        UiPainter::ReleaseTextures(world->sdl());
        world->TakeBackend().reset();
    }
    // The subsystem may have failed to start in InstallPresentation, so it is asked for before
    // being closed.
    if (g_session.windowed && SDL_WasInit(SDL_INIT_GAMECONTROLLER)) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    g_session = Session{};
    return ok;
}

} // namespace lb
