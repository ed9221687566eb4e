#pragma once
// A level's solution plan: what a player does and when, in terms of where the hero is, not
// of frame numbers. The solver plays the plan in the real game loop and writes down the frame
// of every input, so a level edit only needs the plan replayed, not every frame re-tuned.
//
// One step per line; a step waits for all its conditions, then does its actions in order.
//   x>120 jump            conditions: x, y, vx, vy (the hero), ground (1 standing, 0 not),
//   Plataforma_1.x<140    battery, lives, frame, NAME.x / NAME.y (a scene object by name;
//   Virus+T4_2.x<300      a "+" in the name stands for a space),
//   charger==carried      charger==lying|carried|stowed; held (1 while a panel or a
//                         respawn holds play); operators < <= > >= ==
//   wait 20 axis 0        wait N frames first, then act
//   axis 1 | jump | shoot | tap X Y | down KEY | up KEY
//   swipe                 a sideways swipe across the view: closes a message panel
//   finish [menu]         wait for the plug-in, then tap the end screen's "Siguiente"
//                         (or, with menu, "Menu") when the buttons show
//   timeout N             frames a step may wait before the plan fails (default 1500)
// '#' starts a comment; a step's comment is written beside its inputs in the solution.
#include <string>
#include <vector>

namespace lb::solver {

struct Condition {
    std::string subject; // "x", "ground", "Plataforma_1.x", "charger", ...
    std::string op;      // "<", "<=", ">", ">=", "=="
    double number = 0;
    std::string text; // for charger==...
};

struct Action {
    enum class Kind { Axis, Jump, Shoot, Tap, Swipe, Down, Up, MarkPlugIn, Quit };
    Kind kind = Kind::Axis;
    float value = 0;
    float x = 0, y = 0;
    std::string key;
};

struct Step {
    int line = 0;
    int waitFrames = 0;
    int timeout = 1500;
    std::vector<Condition> conditions;
    std::vector<Action> actions;
    std::string comment;
};

struct Plan {
    std::vector<Step> steps;
};

// Throws std::runtime_error "FILE:LINE: what" on a line it cannot read.
Plan ParsePlan(const std::string& text, const std::string& file);

} // namespace lb::solver
