#pragma once
// The seam between the program and the presentation backends (window, renderer, audio
// device, UI drawing). Headless runs install null backends: no window, a silent mixer,
// and a software renderer only when a screenshot is asked for.
#include <string>

namespace lb {

class Engine;

struct PresentationOptions {
    bool headless = true;
    std::string screenshotPath; // write the last rendered frame as PNG at shutdown
    int windowWidth = 1280, windowHeight = 720;
    bool vsync = true;
    // The window's renderer: "auto" (the accelerated one only with a real GPU), "software"
    // or "accelerated"; anything else fails the install.
    std::string renderer = "auto";
    // Frames a window shows per second at most, vsync or not; 0 leaves it to vsync.
    int frameRate = 60;
};

// Adds the rendering, audio and UI systems to the engine. Returns false with a one-line
// message (for example, no display without --headless).
bool InstallPresentation(Engine& engine, const PresentationOptions& options, std::string& error);
// How long the last present waited for its turn (the frame limiter), in milliseconds.
double LastPresentWaitMs(Engine& engine);
// What draws the window (for the log and the frame-times file); empty headless.
std::string RendererDescription(Engine& engine);
// Polls window and device events into the engine's Input. Returns false when the user
// closed the window. Without `liveInput` (a replay plays) only closing the window counts:
// keys, pointers, controllers and focus changes stay out of the run.
bool PumpEvents(Engine& engine, bool liveInput = true);
// Writes the screenshot if one was asked for, closes the window and devices.
bool ShutdownPresentation(Engine& engine, std::string& error);

} // namespace lb
