/*
 * Chooses the renderer for the UI and draws the canvases with it once per frame, after the late
 * updates. Both the frame's drawing and the preparation of a loaded scene begin with
 * UiPainter::BeginFrame, so that textures are made under the right renderer's generation. The two
 * lists are members only to keep their memory between frames.
 */
#include "platform/ui/UiSystem.hpp"

#include "platform/Engine.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/EventSystem.hpp"
#include "platform/ui/Graphic.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Text.hpp"
#include "platform/GameObject.hpp"
#include "platform/Scene.hpp"
#include "platform/ui/UiPainter.hpp"
#include "platform/render/RenderSystem.hpp"

#include <memory>
#include <vector>

namespace lb {

UiSystem::~UiSystem() {
    // A renderer handed over explicitly is still alive; the world renderer's is gone by
    // now, and with it its textures.
    UiPainter::ReleaseTextures(renderer_);
}

UiSystem* UiSystem::current() { return Engine::HasCurrent() ? Engine::Current().FindSystem<UiSystem>() : nullptr; }

void UiSystem::SetRenderer(SDL_Renderer* renderer) {
    if (renderer == renderer_) return;
    // The old renderer must still be alive here, as its textures are destroyed now. If the world's
    // renderer was in use, its textures are left to the next BeginFrame.
    if (renderer_) UiPainter::ReleaseTextures(renderer_);
    renderer_ = renderer;
}

SDL_Renderer* UiSystem::drawingRenderer() const {
    if (renderer_) return renderer_;
    const RenderSystem* world = RenderSystem::Get();
    return world ? world->sdl() : nullptr;
}

void UiSystem::Draw() {
    SDL_Renderer* r = drawingRenderer();
    if (!r) return;
    UiPainter::BeginFrame(r);
    UiPainter painter(r);
    Canvas::SortedCanvases(canvases_);
    for (Canvas* c : canvases_) {
        if (!c->drawn) continue;
        // Emptied for each canvas, so one canvas's graphics are drawn completely before those of
        // the next.
        graphics_.clear();
        c->CollectGraphics(graphics_);
        for (Graphic* g : graphics_)
            if (g->isActiveAndEnabled()) g->Draw(painter);
    }
}

void UiSystem::AfterLateUpdate() { Draw(); }

// Inactive objects are not skipped, so panels that open later are prepared as well.
void UiSystem::OnSceneLoaded(Scene& scene) {
    SDL_Renderer* r = drawingRenderer();
    if (!r) return; // headless: nothing is drawn
    // The painter's generation must be this renderer's before atlases are made for it.
    UiPainter::BeginFrame(r);
    for (const auto& o : scene.objects()) {
        for (Text* t : o->GetComponents<Text>()) t->PrepareGlyphs(r);
        for (Image* i : o->GetComponents<Image>())
            if (i->sprite) UiPainter::PrepareSprite(r, *i->sprite);
    }
}

// Each system is looked for separately, so calling this again adds nothing twice.
void InstallUi(Engine& engine) {
    if (!engine.FindSystem<EventSystem>()) engine.AddSystem(std::make_unique<EventSystem>());
    if (!engine.FindSystem<UiSystem>()) engine.AddSystem(std::make_unique<UiSystem>());
}

} // namespace lb
