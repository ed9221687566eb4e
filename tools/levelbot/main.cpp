// lastbar-levelbot: turns a level's route plan into its solution script.
//
// A plan says what a player does in terms of where the hero is ("run right; jump at x 120;
// stop on the lift; when the lift is at x 300, walk off"), and the bot plays the level
// headless, frame by frame, writing down the frames at which each step fired. The result is
// an ordinary input script that replays the same run, so re-tuned physics or a moved ledge
// only needs the plan played again, not every frame number found by hand.
//
//   lastbar-levelbot SCENE PLAN OUT [--trace N]
//
// Plan lines, in order (# starts a comment, which is copied onto the script line):
//   axis V                 the joystick's horizontal axis, now
//   jump | fire            Space (or J) down now, up on the next frame
//   wait N                 let N frames pass
//   until COND [& COND]    wait until every condition holds (at most 3000 frames)
//   hop X | hop2 X         jump once the hero passes x = X the way the stick points;
//                          hop2 adds the air jump at the top of the first
//   tap X Y                a tap at screen pixels of the 1280x720 view
//   swipe                  a swipe across the view (closes a message panel)
//   auto [off|noair]       the autopilot: jump at ground ends, walls and hazards ahead, shoot
//                          at enemies ahead, air jump
//                          over wide gaps (until "auto off"; "noair" keeps to single jumps)
//   header TEXT            a comment line for the top of the script
// Conditions: x>V x<V y>V y<V vy>V vy<V ground air carried stowed over held (a panel
// holds play) frame>N, !NAME (that object gone: a defeated enemy), and
// OBJECT.x>V / OBJECT.x<V / OBJECT.y>V / OBJECT.y<V for any named scene object (a lift).
// At the end it prints the plug-in frame, the battery left at the plug-in, lives and items,
// then replays the written script through the game itself to check it wins the same way.
#include "app/InitialPlayer.hpp"
#include "app/RegisterAllComponents.hpp"
#include "character/MuertePlayer.hpp"
#include "character/Personaje.hpp"
#include "level/LevelManager.hpp"
#include "persistence/AccesoFicheros.hpp"
#include "platform/App.hpp"
#include "platform/ComponentRegistry.hpp"
#include "platform/Engine.hpp"
#include "platform/GameObject.hpp"
#include "platform/Presentation.hpp"
#include "platform/Scene.hpp"
#include "platform/StateReport.hpp"
#include "platform/Transform.hpp"
#include "platform/content/ContentLoader.hpp"
#include "platform/content/InputReplay.hpp"
#include "platform/content/InputScript.hpp"
#include "platform/physics/Collider2D.hpp"
#include "platform/physics/Physics2D.hpp"
#include "platform/physics/PhysicsSettings.hpp"
#include "platform/physics/Rigidbody2D.hpp"
#include "platform/ui/Bar.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

using namespace lb;

namespace {

constexpr int kUntilLimit = 3000;

struct Step {
    std::string verb;
    std::vector<std::string> args;
    std::string comment;
    int line = 0;
};

std::string Trim(const std::string& s) {
    const auto a = s.find_first_not_of(" \t");
    if (a == std::string::npos) return {};
    const auto b = s.find_last_not_of(" \t\r");
    return s.substr(a, b - a + 1);
}

bool ReadPlan(const std::string& path, std::vector<Step>& steps, std::vector<std::string>& header) {
    std::ifstream in(path);
    if (!in) return false;
    std::string line;
    int n = 0;
    while (std::getline(in, line)) {
        ++n;
        std::string comment;
        if (const auto hash = line.find('#'); hash != std::string::npos) {
            comment = Trim(line.substr(hash + 1));
            line = line.substr(0, hash);
        }
        line = Trim(line);
        if (line.empty()) continue;
        std::istringstream words(line);
        Step s;
        s.line = n;
        words >> s.verb;
        if (s.verb == "header") {
            header.push_back(Trim(line.substr(6)));
            continue;
        }
        for (std::string w; words >> w;)
            s.args.push_back(w);
        s.comment = comment;
        steps.push_back(std::move(s));
    }
    return true;
}

struct World {
    Engine& engine;
    GameObject* hero() { return engine.scenes().activeScene().Find("PersonajeBrizno"); }
    LevelManager* lm() {
        GameObject* g = engine.scenes().activeScene().Find("LevelManager");
        return g ? g->GetComponent<LevelManager>() : nullptr;
    }
    std::string charger() {
        const StateValue v = StateReport::Get("charger");
        std::string s = v.ToJson();
        if (s.size() >= 2 && s.front() == '"') s = s.substr(1, s.size() - 2);
        return s;
    }
};

// One condition such as "x>120", "Plataforma_1.x<300", "ground", "carried".
bool Holds(World& w, const std::string& cond, std::string& error) {
    GameObject* hero = w.hero();
    LevelManager* lm = w.lm();
    if (cond == "carried") return w.charger() == "carried";
    if (cond == "stowed") return w.charger() == "stowed";
    if (cond == "over") return lm && lm->nivelFinalizado;
    // A message panel (or another in-level panel) holds play: the hero alive but held.
    if (cond == "held") return lm && lm->vivo && lm->reviviendo;
    // "!NAME": the named object is gone (a defeated enemy) or inactive.
    if (cond.size() > 1 && cond[0] == '!') {
        GameObject* g = w.engine.scenes().activeScene().Find(cond.substr(1));
        return !g || !g->activeInHierarchy();
    }
    if (cond == "ground" || cond == "air") {
        // Standing: the controller's ground test and no vertical speed (it stays set for a
        // moment after a take-off).
        auto* p = hero ? hero->GetComponent<Personaje>() : nullptr;
        auto* rb = hero ? hero->GetComponent<Rigidbody2D>() : nullptr;
        const bool g = p && p->ctlSuelo && rb && std::fabs(rb->velocity().y) < 0.5f;
        return cond == "ground" ? g : !g;
    }
    const auto op = cond.find_first_of("<>");
    if (op == std::string::npos || op == 0) {
        error = "unknown condition \"" + cond + "\"";
        return false;
    }
    const std::string lhs = cond.substr(0, op);
    const float value = std::stof(cond.substr(op + 1));
    float have = 0;
    if (lhs == "frame") {
        have = static_cast<float>(w.engine.time().frameCount());
    } else if (lhs == "x" || lhs == "y") {
        if (!hero) return false;
        const Vector3 p = hero->transform().position();
        have = lhs == "x" ? p.x : p.y;
    } else if (lhs == "vx" || lhs == "vy") {
        auto* rb = hero ? hero->GetComponent<Rigidbody2D>() : nullptr;
        if (!rb) return false;
        have = lhs == "vx" ? rb->velocity().x : rb->velocity().y;
    } else if (const auto dot = lhs.rfind('.'); dot != std::string::npos) {
        GameObject* g = w.engine.scenes().activeScene().Find(lhs.substr(0, dot));
        if (!g) {
            error = "no scene object \"" + lhs.substr(0, dot) + "\"";
            return false;
        }
        const Vector3 p = g->transform().position();
        have = lhs.substr(dot + 1) == "y" ? p.y : p.x;
    } else {
        error = "unknown quantity \"" + lhs + "\"";
        return false;
    }
    return cond[op] == '<' ? have < value : have > value;
}

bool AllHold(World& w, const std::vector<std::string>& args, std::string& error) {
    for (const std::string& a : args) {
        if (a == "&") continue;
        if (!Holds(w, a, error)) return false;
    }
    return true;
}

std::string Describe(World& w) {
    std::ostringstream s;
    s << "frame " << w.engine.time().frameCount();
    if (GameObject* hero = w.hero()) {
        const Vector3 p = hero->transform().position();
        s << " x " << p.x << " y " << p.y;
        if (auto* rb = hero->GetComponent<Rigidbody2D>()) s << " vy " << rb->velocity().y;
    }
    if (LevelManager* lm = w.lm()) {
        s << " lives " << lm->numVidas << " vivo " << lm->vivo << " held " << lm->reviviendo;
        if (lm->barraBateria) s << " battery " << lm->barraBateria->Size();
    }
    s << " charger " << w.charger();
    // LEVELBOT_WATCH=NAME adds a scene object's position (a lift) to the trace.
    if (const char* watch = std::getenv("LEVELBOT_WATCH")) {
        if (GameObject* g = w.engine.scenes().activeScene().Find(watch)) {
            const Vector3 p = g->transform().position();
            s << " " << watch << " " << p.x << "," << p.y;
        }
    }
    return s.str();
}

// The autopilot: while it is on, a standing hero jumps where the ground ends ahead or a
// wall stands ahead, and takes the air jump at the top of a jump with no ground below.
struct Autopilot {
    bool on = false;
    bool inJump = false;
    float takeoffFeet = 0;
    bool airUsed = false;
    bool airJumps = true;
    float hazardReach = 4.5f;

    // Whether to shoot this frame: an enemy ahead at body height, within range; a shot every
    // eighth frame while it stays there.
    int fireWait = 0;
    bool Fire(World& w, float dir) {
        GameObject* hero = w.hero();
        if (!on || !hero || dir == 0) return false;
        if (LevelManager* lm = w.lm(); lm && (lm->reviviendo || !lm->vivo)) return false;
        if (fireWait > 0) {
            --fireWait;
            return false;
        }
        const Vector3 pos = hero->transform().position();
        const float y = pos.y - 0.6f;
        const RaycastHit2D h = Physics2D::Linecast(Vector2{pos.x + dir * 1.5f, y}, Vector2{pos.x + dir * 34.0f, y},
                                                   LayerMask::GetMask({"CapaSuelo"}));
        if (!h || !h.collider->CompareTag("Enemigo")) return false;
        fireWait = 8;
        return true;
    }

    // Whether to press jump this frame.
    bool Decide(World& w, float dir) {
        GameObject* hero = w.hero();
        if (!on || !hero || dir == 0) return false;
        if (LevelManager* lm = w.lm(); lm && (lm->reviviendo || !lm->vivo)) return false;
        auto* p = hero->GetComponent<Personaje>();
        auto* rb = hero->GetComponent<Rigidbody2D>();
        if (!p || !rb) return false;
        const int ground = LayerMask::GetMask({"CapaSuelo"});
        const Vector3 pos = hero->transform().position();
        const float feet = pos.y - 2.875f;
        const bool standing = p->ctlSuelo && std::fabs(rb->velocity().y) < 0.5f;
        if (standing) {
            inJump = false;
            airUsed = false;
            const Vector2 ahead{pos.x + dir * 2.2f, feet + 0.6f};
            const bool drop = !Physics2D::Linecast(ahead, {ahead.x, feet - 3.0f}, ground);
            const Vector2 from{pos.x + dir * 1.1f, feet + 1.2f};
            const bool wall = static_cast<bool>(Physics2D::Linecast(from, {pos.x + dir * 2.6f, feet + 1.2f}, ground));
            // A hazard standing ahead (spikes, glass, a loudspeaker, a neon ray): over it.
            const Vector2 eye{pos.x + dir * 1.0f, feet + 0.8f};
            const RaycastHit2D h =
                Physics2D::Linecast(eye, {pos.x + dir * hazardReach, feet + 0.8f}, LayerMask::GetMask({"Default"}));
            const bool hazard = h && h.collider->gameObject().GetComponent<MuertePlayer>();
            if (drop || wall || hazard) {
                inJump = true;
                takeoffFeet = feet;
                return true;
            }
            return false;
        }
        if (inJump && airJumps && !airUsed && rb->velocity().y < 4) {
            // No ground within reach below the far side of the arc: use the air jump.
            const Vector2 probe{pos.x + dir * 6.0f, feet};
            const bool land = static_cast<bool>(Physics2D::Linecast(probe, {probe.x, takeoffFeet - 8.0f}, ground));
            airUsed = true;
            return !land;
        }
        return false;
    }
};

int Fail(const std::string& msg) {
    std::cerr << "lastbar-levelbot: " << msg << '\n';
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::cerr << "usage: lastbar-levelbot SCENE PLAN OUT [--trace N]\n";
        return 2;
    }
    const std::string sceneName = argv[1], planPath = argv[2], outPath = argv[3];
    int trace = 0;
    if (argc >= 6 && std::string(argv[4]) == "--trace") trace = std::stoi(argv[5]);

    std::vector<Step> steps;
    std::vector<std::string> header;
    if (!ReadPlan(planPath, steps, header)) return Fail("cannot read " + planPath);

    const auto data = std::filesystem::temp_directory_path() / ("lastbar-levelbot-" + std::to_string(::getpid()));
    std::filesystem::create_directories(data);

    StateReport::Reset();
    Engine engine;
    SetInitialPlayerName("Ana"); // after the engine, which starts the run with no player
    engine.app().SetHeadless(true);
    engine.app().SetDataDir(data.string());
    engine.app().SetLanguage("es");
    RegisterAllComponents();
    std::string error;
    if (!PhysicsSettings::LoadProject(engine.app().AssetPath("physics.json"), error)) return Fail(error);
    PresentationOptions presentation;
    presentation.headless = true;
    if (!InstallPresentation(engine, presentation, error)) return Fail(error);
    if (!InstallContentLoader(engine, &error)) return Fail(error);
    const int index = engine.scenes().BuildIndexByName(sceneName);
    if (index < 0) return Fail("no scene " + sceneName + " in the build list");
    if (!engine.scenes().LoadNow(index, error)) return Fail(error);
    GameObject* files = engine.scenes().activeScene().CreateObject("AccesoFicheros");
    files->AddComponent<AccesoFicheros>();

    World w{engine};
    InputScript script;
    std::vector<std::pair<std::uint64_t, std::string>> comments; // frame -> comment
    std::vector<ScriptEvent> pending;                           // events for later frames
    long plugFrame = -1;
    float plugBattery = -1;
    int plugLives = 0;
    std::string plugItems;

    auto emit = [&](ScriptEvent e, const std::string& comment) {
        std::string line = InputScript::Format(e);
        if (!comment.empty()) line += "    # " + comment;
        comments.emplace_back(e.frame, line);
        script.Add(e);
    };
    auto key = [](std::uint64_t frame, bool down, Key k) {
        ScriptEvent e;
        e.frame = frame;
        e.action = down ? ScriptEvent::Action::Down : ScriptEvent::Action::Up;
        e.key = k;
        return e;
    };

    std::size_t next = 0;
    int waitLeft = 0, untilFor = 0;
    float axisNow = 0;
    bool hopArmed = false;
    bool waitFree = false;
    Autopilot pilot;
    bool pressedThisFrame = false;
    std::uint64_t frame = 0;
    for (;; ++frame) {
        // Decide this frame's input from the state the previous frame left.
        InputScript now;
        for (auto it = pending.begin(); it != pending.end();) {
            if (it->frame == frame) {
                now.Add(*it);
                it = pending.erase(it);
            } else {
                ++it;
            }
        }
        while (next < steps.size()) {
            // After a swipe the plan goes on once the panel has closed.
            if (waitFree) {
                std::string unused;
                if (Holds(w, "held", unused) && ++untilFor <= kUntilLimit) break;
                waitFree = false;
                untilFor = 0;
            }
            const Step& s = steps[next];
            if (s.verb == "wait") {
                if (waitLeft == 0) waitLeft = std::stoi(s.args.at(0)) + 1;
                if (--waitLeft > 0) break;
                ++next;
                continue;
            }
            // "hop X": run on until the hero passes X (going the way the stick points), jump.
            // "hop2 X": the same, and the air jump at the top of the first.
            if ((s.verb == "hop" || s.verb == "hop2") && !hopArmed) {
                const float x = std::stof(s.args.at(0));
                GameObject* hero = w.hero();
                const float hx = hero ? hero->transform().position().x : 0;
                if (!(axisNow >= 0 ? hx > x : hx < x)) {
                    if (++untilFor > kUntilLimit)
                        return Fail(planPath + ":" + std::to_string(s.line) + ": never reached; " + Describe(w));
                    break;
                }
                untilFor = 0;
                emit(key(frame, true, Key::Space), s.comment.empty() ? "jump" : s.comment);
                emit(key(frame + 1, false, Key::Space), "");
                now.Add(key(frame, true, Key::Space));
                pending.push_back(key(frame + 1, false, Key::Space));
                if (s.verb == "hop") {
                    ++next;
                } else {
                    hopArmed = true;
                }
                break;
            }
            if (s.verb == "hop2") {
                GameObject* hero = w.hero();
                auto* rb = hero ? hero->GetComponent<Rigidbody2D>() : nullptr;
                if (!rb || rb->velocity().y > 4) break;
                emit(key(frame, true, Key::Space), "the air jump");
                emit(key(frame + 1, false, Key::Space), "");
                now.Add(key(frame, true, Key::Space));
                pending.push_back(key(frame + 1, false, Key::Space));
                hopArmed = false;
                ++next;
                break;
            }
            if (s.verb == "auto") {
                pilot.on = s.args.empty() || s.args[0] != "off";
                pilot.airJumps = s.args.empty() || s.args[0] != "noair";
                ++next;
                continue;
            }
            if (s.verb == "until") {
                error.clear();
                if (!AllHold(w, s.args, error)) {
                    if (!error.empty())
                        return Fail(planPath + ":" + std::to_string(s.line) + ": " + error);
                    if (++untilFor > kUntilLimit)
                        return Fail(planPath + ":" + std::to_string(s.line) + ": never held; " + Describe(w));
                    break;
                }
                untilFor = 0;
                ++next;
                continue;
            }
            ScriptEvent e;
            e.frame = frame;
            if (s.verb == "axis") {
                e.action = ScriptEvent::Action::Axis;
                e.value = std::stof(s.args.at(0));
                axisNow = e.value;
                emit(e, s.comment);
                now.Add(e);
            } else if (s.verb == "jump" || s.verb == "fire") {
                const Key k = s.verb == "jump" ? Key::Space : Key::J;
                emit(key(frame, true, k), s.comment);
                emit(key(frame + 1, false, k), "");
                now.Add(key(frame, true, k));
                pending.push_back(key(frame + 1, false, k));
            } else if (s.verb == "swipe") {
                // A swipe across the middle of the view: closes a message panel.
                const float xs[] = {640, 700, 760, 820};
                for (int i = 0; i < 4; ++i) {
                    ScriptEvent m;
                    m.frame = frame + static_cast<std::uint64_t>(i);
                    m.action = i == 0 ? ScriptEvent::Action::Press
                                      : i == 3 ? ScriptEvent::Action::Release : ScriptEvent::Action::Move;
                    m.point = {xs[i], 360};
                    emit(m, i == 0 ? (s.comment.empty() ? "swipe the message away" : s.comment) : "");
                    if (i == 0) {
                        now.Add(m);
                    } else {
                        pending.push_back(m);
                    }
                }
                waitFree = true;
            } else if (s.verb == "tap") {
                e.action = ScriptEvent::Action::Tap;
                e.point = {std::stof(s.args.at(0)), std::stof(s.args.at(1))};
                emit(e, s.comment);
                now.Add(e);
            } else {
                return Fail(planPath + ":" + std::to_string(s.line) + ": unknown step \"" + s.verb + "\"");
            }
            ++next;
        }
        pressedThisFrame = false;
        for (const ScriptEvent& e : now.events())
            if (e.action == ScriptEvent::Action::Down && e.key == Key::Space) pressedThisFrame = true;
        const bool spaceHeld = std::any_of(pending.begin(), pending.end(), [](const ScriptEvent& e) {
            return e.action == ScriptEvent::Action::Up && e.key == Key::Space;
        });
        if (!pressedThisFrame && !spaceHeld && pilot.Decide(w, axisNow)) {
            emit(key(frame, true, Key::Space), "autopilot jump");
            emit(key(frame + 1, false, Key::Space), "");
            now.Add(key(frame, true, Key::Space));
            pending.push_back(key(frame + 1, false, Key::Space));
        }
        const bool jHeld = std::any_of(pending.begin(), pending.end(), [](const ScriptEvent& e) {
            return e.action == ScriptEvent::Action::Up && e.key == Key::J;
        });
        if (!jHeld && pilot.Fire(w, axisNow)) {
            emit(key(frame, true, Key::J), "autopilot shot");
            emit(key(frame + 1, false, Key::J), "");
            now.Add(key(frame, true, Key::J));
            pending.push_back(key(frame + 1, false, Key::J));
        }
        InputReplay(now).Feed(engine.input(), frame);
        engine.Frame(1.0f / 60.0f);
        if (!engine.loadError().empty()) return Fail(engine.loadError());

        if (trace > 0 && frame % trace == 0) std::cerr << Describe(w) << '\n';
        if (plugFrame < 0 && w.charger() == "stowed") {
            plugFrame = static_cast<long>(frame);
            if (LevelManager* lm = w.lm()) {
                plugBattery = lm->barraBateria ? lm->barraBateria->Size() : -1;
                plugLives = lm->numVidas;
            }
            plugItems = StateReport::Get("items").ToJson() + "/" + StateReport::Get("itemsTotal").ToJson();
        }
        if (next >= steps.size() && pending.empty()) break;
    }
    const std::string endState = StateReport::Json();
    std::string shutdownError;
    ShutdownPresentation(engine, shutdownError);
    std::filesystem::remove_all(data);

    std::ofstream out(outPath);
    if (!out) return Fail("cannot write " + outPath);
    for (const std::string& h : header)
        out << "# " << h << '\n';
    std::stable_sort(comments.begin(), comments.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [f, line] : comments)
        out << line << '\n';
    out.close();

    std::cout << sceneName << ": plug-in frame " << plugFrame << " (" << plugFrame / 60.0 << " s), battery "
              << plugBattery << ", lives " << plugLives << ", items " << plugItems << ", script ends at frame "
              << frame << '\n';
    if (plugFrame < 0) std::cout << "  not won; end: " << endState << '\n';

    // The written script, replayed by the game (the program beside this one, in a process of
    // its own, as a player's run would be) must end the same way.
    const auto check = std::filesystem::temp_directory_path() / ("lastbar-levelbot-check-" + std::to_string(::getpid()));
    std::filesystem::create_directories(check);
    const std::string game = (std::filesystem::path(argv[0]).parent_path() / "lastbar").string();
    const std::string command = "'" + game + "' --headless --scene '" + sceneName + "' --replay '" + outPath +
                                "' --frames " + std::to_string(plugFrame < 0 ? frame : plugFrame + 1) +
                                " --state --data-dir '" + check.string() + "' --player Ana 2>&1";
    std::string stateLine;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        char buf[4096];
        while (std::fgets(buf, sizeof buf, pipe))
            stateLine += buf;
        ::pclose(pipe);
    }
    std::filesystem::remove_all(check);
    const bool same = stateLine.find("\"charger\":\"stowed\"") != std::string::npos;
    std::cout << "  replayed by the game: " << (same ? "wins" : "DIFFERS") << '\n';
    if (!same) std::cout << "  " << stateLine;
    return plugFrame >= 0 && same ? 0 : 1;
}
