#include "platform/ui/UiSystem.hpp"

#include "platform/Engine.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/EventSystem.hpp"
#include "platform/ui/Graphic.hpp"
#include "platform/ui/UiPainter.hpp"

#include <memory>
#include <vector>

namespace lb {

UiSystem::~UiSystem() { SetRenderer(nullptr); }

UiSystem* UiSystem::current() { return Engine::HasCurrent() ? Engine::Current().FindSystem<UiSystem>() : nullptr; }

void UiSystem::SetRenderer(SDL_Renderer* renderer) {
    if (renderer == renderer_) return;
    if (renderer_) UiPainter::ReleaseTextures(renderer_);
    renderer_ = renderer;
}

void UiSystem::Draw() {
    if (!renderer_) return;
    UiPainter painter(renderer_);
    std::vector<Graphic*> graphics;
    for (Canvas* c : Canvas::SortedCanvases()) {
        graphics.clear();
        c->CollectGraphics(graphics);
        for (Graphic* g : graphics)
            if (g->isActiveAndEnabled()) g->Draw(painter);
    }
}

void UiSystem::AfterLateUpdate() { Draw(); }

void InstallUi(Engine& engine) {
    if (!engine.FindSystem<EventSystem>()) engine.AddSystem(std::make_unique<EventSystem>());
    if (!engine.FindSystem<UiSystem>()) engine.AddSystem(std::make_unique<UiSystem>());
}

} // namespace lb
