#pragma once
// Draws the UI after the world, with the world renderer: every shown canvas in sorting
// order, bottom first. Without a renderer (headless) nothing is drawn, while layout,
// events and widget state work.
#include "platform/EngineSystem.hpp"

#include <vector>

struct SDL_Renderer;

namespace lb {

class Engine;
class Canvas;
class Graphic;

class UiSystem final : public EngineSystem {
public:
    ~UiSystem() override;
    static UiSystem* current();

    // A renderer to draw with instead of the world renderer's (tests, tools). Its owner
    // calls SetRenderer(nullptr) before destroying it.
    void SetRenderer(SDL_Renderer* renderer);
    SDL_Renderer* renderer() const { return renderer_; }
    // What the UI draws with this frame: the renderer set above, else the world's; null
    // headless.
    SDL_Renderer* drawingRenderer() const;

    // Draws every shown canvas now.
    void Draw();
    void AfterLateUpdate() override;
    // The glyphs of every text of the scene, shown or not, are rendered now rather than in
    // the frame that first shows them.
    void OnSceneLoaded(Scene& scene) override;

private:
    SDL_Renderer* renderer_ = nullptr;
    // Reused by every frame's drawing.
    std::vector<Canvas*> canvases_;
    std::vector<Graphic*> graphics_;
};

// Adds the event system and the UI system to the engine unless it has them; call it once
// the renderer's own system is installed, so the UI draws after the world. The first
// canvas to wake calls it too, so scenes with UI always get their events.
void InstallUi(Engine& engine);

} // namespace lb
