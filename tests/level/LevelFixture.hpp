#pragma once
// A small level built in code with the fixed cast the level controller and the character
// look up: LevelManager, the camera with the adverts component, the character with its
// body parts and animator, the HUD, the control canvas, the in-level screens, flat ground
// and a start point. The build list is menu, two levels and the tutorial.
#include "platform/App.hpp"
#include "platform/Engine.hpp"
#include "platform/Scene.hpp"

#include <functional>
#include <string>

namespace lb {

class LevelManager;
class Personaje;
class Rigidbody2D;
class Bar;
class Joystick;
class EstadistJuego;

struct LevelFixture {
    Engine engine;
    // Runs after the cast is built, inside the scene build (add more objects here).
    std::function<void(Scene&)> extra;
    int loads = 0;

    LevelFixture();
    // Loads scene `index` of the build list now; returns false when the loader failed.
    bool Load(int index);
    Scene& scene() { return engine.scenes().activeScene(); }
    void Frames(int n);
    void Seconds(float s) { Frames(static_cast<int>(s * 60.0f + 0.5f)); }

    LevelManager& lm();
    Personaje& hero();
    Rigidbody2D& body();
    Bar& health();
    Bar& battery();
    Joystick& joystick();
    EstadistJuego& stats();
    GameObject& heroObject();

    static void BuildCast(Scene& s, bool menu);
    static GameObject* Ground(Scene& s, const std::string& name, Vector2 center, Vector2 size);
};

} // namespace lb
