#pragma once
// The title scene's only control until the real main menu exists: Return or a tap anywhere
// starts the first level through the level controller, which also resets the bars, the
// volume, the time scale and the cursor for it.
#include "platform/Behaviour.hpp"
#include "platform/Object.hpp"

namespace lb {

class LevelManager;

class TitleScreen final : public Behaviour {
public:
    int nivel = 1; // the scene the title starts

    std::string_view TypeName() const override { return "TitleScreen"; }
    void Load(Fields& f) override;
    void Start() override;
    void Update() override;

    void Empezar();

private:
    Ref<LevelManager> levelManager_;
    // A key and a tap in the same frame, or a second tap before the load, start once.
    bool empezado_ = false;
};

} // namespace lb
