// lastbar-solve: plays a level's solution plan (see SolverPlan.hpp) headless in the game's own
// loop and writes the input script it produced, ready for assets/replays/<scene>.solution.
//   lastbar-solve [--scene N|NAME | --scene-file PATH] [--trace N [--watch NAME]...] PLAN OUT
// Prints the plug-in frame, the battery, lives, items and enemies at the plug-in. Exits 1
// (writing OUT.partial) when a step waits longer than its timeout, 2 on bad usage.
#include "SolverPlan.hpp"

#include "app/RunGame.hpp"
#include "platform/App.hpp"
#include "platform/Engine.hpp"
#include "platform/GameObject.hpp"
#include "platform/Scene.hpp"
#include "platform/SceneManager.hpp"
#include "platform/StateReport.hpp"
#include "platform/anim/Animator.hpp"
#include "platform/content/InputReplay.hpp"
#include "platform/physics/Rigidbody2D.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <unistd.h>

using namespace lb;
using namespace lb::solver;

namespace {

struct Snapshot {
    bool hero = false;
    float x = 0, y = 0, vx = 0, vy = 0;
    bool ground = false;
};

// Looks the hero up afresh on each call. Without the object the numbers stay 0 and `hero` false;
// without a body or an animator only the velocity or `ground` keeps its default.
Snapshot Hero(Engine& engine) {
    Snapshot s;
    GameObject* g = engine.scenes().activeScene().Find("PersonajeBrizno");
    if (!g) return s;
    s.hero = true;
    const Vector3 p = g->transform().position();
    s.x = p.x;
    s.y = p.y;
    if (auto* rb = g->GetComponent<Rigidbody2D>()) {
        s.vx = rb->velocity().x;
        s.vy = rb->velocity().y;
    }
    if (auto* an = g->GetComponentInChildren<Animator>()) s.ground = an->GetBool("enSuelo");
    return s;
}

// Goes through the JSON text, so one function serves numbers and booleans. Null and anything that
// is not a number give 0; a caller that must tell "not reported" from 0 has to test isNull()
// first.
double NumberOf(const StateValue& v) {
    const std::string j = v.ToJson();
    if (j == "null" || j == "true" || j == "false") return j == "true" ? 1 : 0;
    try {
        return std::stod(j);
    } catch (const std::exception&) {
        return 0;
    }
}

// Strips the quotes JSON puts round a string, so "carried" can be compared with the plan's bare
// word. Other values come back as their JSON text.
std::string TextOf(const StateValue& v) {
    std::string j = v.ToJson();
    if (j.size() >= 2 && j.front() == '"') j = j.substr(1, j.size() - 2);
    return j;
}

// Tests one condition against the game as it stands in this frame. A subject that is not a known
// word is taken as NAME.axis; if the object is not in the scene the condition does not hold, so
// the step keeps waiting until it appears.
bool Holds(Engine& engine, const Condition& c, std::uint64_t frame) {
    if (c.subject == "charger") return TextOf(StateReport::Get("charger")) == c.text;
    double v = 0;
    const Snapshot h = Hero(engine);
    if (c.subject == "x") v = h.x;
    else if (c.subject == "y") v = h.y;
    else if (c.subject == "vx") v = h.vx;
    else if (c.subject == "vy") v = h.vy;
    else if (c.subject == "ground") v = h.ground ? 1 : 0;
    else if (c.subject == "frame") v = static_cast<double>(frame);
    else if (c.subject == "held") v = NumberOf(StateReport::Get("reviviendo"));
    else if (c.subject == "battery" || c.subject == "lives") v = NumberOf(StateReport::Get(c.subject));
    else {
        // Splits at the last dot, so an object's name may itself contain dots.
        const auto dot = c.subject.rfind('.');
        if (dot == std::string::npos) return false;
        std::string name = c.subject.substr(0, dot);
        std::replace(name.begin(), name.end(), '+', ' '); // "Virus+T4" names "Virus T4"
        GameObject* g = engine.scenes().activeScene().Find(name);
        if (!g) return false;
        const Vector3 p = g->transform().position();
        const std::string axis = c.subject.substr(dot + 1);
        v = axis == "y" ? p.y : p.x;
    }
    if (c.op == "<") return v < c.number;
    if (c.op == "<=") return v <= c.number;
    if (c.op == ">") return v > c.number;
    if (c.op == ">=") return v >= c.number;
    // What is left is "==", an exact comparison. It suits whole values such as ground, held or
    // lives; a moving position may step past the number without ever equalling it.
    return v == c.number;
}

// Plays the plan against the running game, called with the engine and the frame number. Each input
// goes two ways: into `pending_`, which is fed to the engine, and into `lines_`, which becomes the
// script, so the file holds the inputs that were played. After the run, done(), failure(),
// summary() and Script() give the outcome.
class Driver {
public:
    Driver(Plan plan, int trace, std::vector<std::string> watch)
        : plan_(std::move(plan)), trace_(trace), watch_(std::move(watch)) {}

    // The order matters: the life check comes before the steps, so no step acts after a loss, and
    // Feed comes last, so inputs emitted in this frame reach the game in this frame.
    void operator()(Engine& engine, std::uint64_t frame) {
        if (trace_ > 0 && frame % static_cast<std::uint64_t>(trace_) == 0) {
            const Snapshot h = Hero(engine);
            std::fprintf(stderr, "trace %llu x=%.2f y=%.2f vx=%.2f vy=%.2f ground=%d battery=%s health=%s charger=%s\n",
                         static_cast<unsigned long long>(frame), h.x, h.y, h.vx, h.vy, h.ground ? 1 : 0,
                         StateReport::Get("battery").ToJson().c_str(), StateReport::Get("health").ToJson().c_str(),
                         StateReport::Get("charger").ToJson().c_str());
            for (const std::string& name : watch_)
                if (GameObject* g = engine.scenes().activeScene().Find(name)) {
                    const Vector3 p = g->transform().position();
                    std::fprintf(stderr, "trace %llu   %s x=%.2f y=%.2f\n", static_cast<unsigned long long>(frame),
                                 name.c_str(), p.x, p.y);
                }
        }
        // A solution loses no life: the first one lost stops the plan where it happened.
        const StateValue livesNow = StateReport::Get("lives");
        // While lives are not reported the last count stands; NumberOf would turn null into 0, and
        // that would look like a lost life. The starting value of -1 keeps the first report from
        // being compared.
        const double lives = livesNow.isNull() ? lastLives_ : NumberOf(livesNow);
        if (failure_.empty() && lastLives_ >= 0 && lives < lastLives_) {
            const Snapshot h = Hero(engine);
            // Uses the position remembered from an earlier frame, since the hero may already have
            // been moved by the time the loss shows.
            failure_ = "a life lost at frame " + std::to_string(frame) + " near x=" + std::to_string(lastX_) +
                       " y=" + std::to_string(lastY_) + " (plan line " +
                       std::to_string(next_ < plan_.steps.size() ? plan_.steps[next_].line : 0) + ")";
            (void)h;
            engine.app().Quit();
            return;
        }
        lastLives_ = lives;
        CountLiftFrame(engine);
        if (const Snapshot h = Hero(engine); h.hero && h.x != 0) {
            lastX_ = h.x;
            lastY_ = h.y;
        }
        // One frame can complete several steps: after a step acts, the next is tested at once, so
        // steps without waits or unmet conditions all act in the same frame.
        while (next_ < plan_.steps.size()) {
            const Step& s = plan_.steps[next_];
            // The wait and the timeout count from the frame in which the step comes up, not from
            // the start of the run.
            if (!started_) {
                started_ = true;
                stepStart_ = frame;
            }
            if (frame < stepStart_ + static_cast<std::uint64_t>(s.waitFrames)) break;
            bool all = true;
            for (const Condition& c : s.conditions)
                all = all && Holds(engine, c, frame);
            if (!all) {
                // The timeout starts after the wait. A step that comes up at frame 100 with `wait
                // 20` and timeout 1500 is first tested at frame 120 and fails at frame 1621, the
                // first one past 1620.
                if (frame > stepStart_ + static_cast<std::uint64_t>(s.waitFrames + s.timeout)) {
                    const Snapshot h = Hero(engine);
                    failure_ = "line " + std::to_string(s.line) + " still waiting at frame " + std::to_string(frame) +
                               " (hero x=" + std::to_string(h.x) + " y=" + std::to_string(h.y) +
                               ", lives " + StateReport::Get("lives").ToJson() + ", charger " +
                               StateReport::Get("charger").ToJson() + ")";
                    engine.app().Quit();
                }
                break;
            }
            Act(engine, s, frame);
            ++next_;
            started_ = false;
        }
        Feed(engine, frame);
    }

    const std::string& failure() const { return failure_; }
    bool done() const { return next_ >= plan_.steps.size(); }
    const std::string& summary() const { return summary_; }

    // The map yields the frames in ascending order, though Act may emit a later frame's release
    // before another step's input for the current frame. Within a frame the order of emission is
    // kept.
    std::string Script() const {
        std::ostringstream out;
        for (const auto& [frame, lines] : lines_)
            for (const std::string& l : lines)
                out << l << '\n';
        return out.str();
    }

private:
    // Parses the very text that goes into the script, so the event played and the line written
    // cannot differ. The comment is added only to the written line.
    void Emit(std::uint64_t frame, const std::string& action, const std::string& comment) {
        ScriptEvent e = InputScript::Parse(std::to_string(frame) + " " + action, "plan").events().at(0);
        pending_.Add(e);
        lines_[frame].push_back(std::to_string(frame) + " " + action + (comment.empty() ? "" : "    # " + comment));
    }

    // Emits the step's inputs from frame `f` on. Frames after `f` are queued ahead and played when
    // the run reaches them. The step's comment goes with its first action only.
    void Act(Engine& engine, const Step& s, std::uint64_t f) {
        std::string comment = s.comment;
        for (const Action& a : s.actions) {
            using K = Action::Kind;
            switch (a.kind) {
            case K::Axis: {
                // A stream writes 1 as "1", where std::to_string would write "1.000000".
                std::ostringstream v;
                v << a.value;
                Emit(f, "axis " + v.str(), comment);
                break;
            }
            case K::Jump:
                // The key is held for one frame: at frame 88 this gives "88 down Space" and "89 up
                // Space". Press and release need separate frames to be seen as two states.
                Emit(f, "down Space", comment);
                Emit(f + 1, "up Space", "");
                break;
            case K::Shoot:
                Emit(f, "down J", comment);
                Emit(f + 1, "up J", "");
                break;
            case K::Tap:
                Emit(f, "tap " + std::to_string(static_cast<int>(a.x)) + " " + std::to_string(static_cast<int>(a.y)),
                     comment);
                break;
            case K::Swipe:
                // Spread over four frames, so the pointer is seen travelling: begun at frame 100
                // it presses at 100, moves at 101 and 102, and releases at 103, 160 to the right
                // and level throughout.
                Emit(f, "press 560 360", comment);
                Emit(f + 1, "move 640 360", "");
                Emit(f + 2, "move 720 360", "");
                Emit(f + 3, "release 720 360", "");
                break;
            case K::Down:
                Emit(f, "down " + a.key, comment);
                break;
            case K::Up:
                Emit(f, "up " + a.key, comment);
                break;
            case K::MarkPlugIn: {
                // Read at the first frame that sees the charger stowed: the plug-in.
                std::ostringstream line;
                // Sends no input; it only records the state. Frames are turned into seconds at 60
                // a second, so frame 1800 reads as 30 s.
                const double battery = NumberOf(StateReport::Get("battery"));
                line << "plug-in frame " << f << " (" << static_cast<double>(f) / 60.0 << " s), battery "
                     << battery << ", health " << NumberOf(StateReport::Get("health")) << ", lives " << StateReport::Get("lives").ToJson() << ", items "
                     << StateReport::Get("items").ToJson() << "/" << StateReport::Get("itemsTotal").ToJson()
                     << ", enemies " << StateReport::Get("enemies").ToJson() << ", score "
                     << StateReport::Get("score").ToJson() << ", lifts " << liftFrames_ << " frames ("
                     << (f > 0 ? 100.0 * static_cast<double>(liftFrames_) / static_cast<double>(f) : 0.0)
                     << " %)";
                // The lift share is a percentage of the frames so far: 450 lift frames at frame
                // 1800 give 25 %. Frame 0 is handled apart to avoid dividing by zero.
                summary_ = line.str();
                // The leading "#" makes this a comment in the script, placed among the inputs of
                // its frame.
                lines_[f].push_back("# " + summary_);
                break;
            }
            case K::Quit:
                // Only asks the game to stop. Control returns to the step loop, which still
                // advances `next_`, so done() is true after a plan's last step.
                engine.app().Quit();
                break;
            }
            comment.clear();
        }
    }

    // A frame spent on a lift or waiting for one: the hero stands on a lift ("Plataforma..."),
    // or the step in hand waits on where a lift is. The level guide caps the share.
    void CountLiftFrame(Engine& engine) {
        if (!engine.scenes().hasActiveScene()) return;
        // Looked up each frame: a tool, and a scene change leaves no stale pointer behind.
        lifts_.clear();
        // rfind with position 0 is a "starts with" test, so "Plataforma_1" and its siblings match.
        // Only objects at the scene's root are looked at.
        for (GameObject* g : engine.scenes().activeScene().RootObjects())
            if (g->name.rfind("Plataforma", 0) == 0) lifts_.push_back(g);
        bool waiting = false;
        // The step in hand counts as waiting for a lift even while its `wait` frames are still
        // running.
        if (next_ < plan_.steps.size())
            for (const Condition& c : plan_.steps[next_].conditions)
                waiting = waiting || c.subject.rfind("Plataforma", 0) == 0;
        bool riding = false;
        const Snapshot h = Hero(engine);
        if (h.hero && h.ground)
            for (GameObject* g : lifts_) {
                const Vector3 p = g->transform().position();
                // The hero must be grounded, less than 6.5 to either side of the lift's position
                // and less than 5 above it. With a lift at (100, 20), a hero at (104, 23) rides
                // and one at (107, 23) does not.
                riding = riding || (std::fabs(h.x - p.x) < 6.5f && h.y > p.y && h.y - p.y < 5.f);
            }
        // A frame that is both waiting and riding is counted once.
        if (waiting || riding) ++liftFrames_;
    }

    // Queues this frame's emitted events the way a replay of the written script would.
    void Feed(Engine& engine, std::uint64_t frame) {
        // `pending_` is never emptied, so this frame's events are picked out by number. That is
        // how an "up" queued one frame ahead gets its turn.
        InputScript now;
        for (const ScriptEvent& e : pending_.events())
            if (e.frame == frame) now.Add(e);
        InputReplay(now).Feed(engine.input(), frame);
    }

    Plan plan_;
    int trace_ = 0;
    std::vector<std::string> watch_; // objects whose position the trace shows
    // Index of the step in hand; equal to the number of steps once the plan is finished.
    std::size_t next_ = 0;
    bool started_ = false;
    // Holds a valid frame only while `started_` is true.
    std::uint64_t stepStart_ = 0;
    InputScript pending_;
    std::map<std::uint64_t, std::vector<std::string>> lines_;
    // Both start empty: an empty `failure_` means nothing went wrong so far, an empty `summary_`
    // that the plug-in was not reached.
    std::string failure_, summary_;
    double lastLives_ = -1; // unknown until the level reports it
    float lastX_ = 0, lastY_ = 0;
    std::vector<GameObject*> lifts_;
    std::uint64_t liftFrames_ = 0;
};

int Usage() {
    std::cerr << "usage: lastbar-solve [--scene N|NAME | --scene-file PATH] [--trace N [--watch NAME]...] PLAN OUT\n";
    return 2;
}

} // namespace

// Reads the options, parses the plan before starting the game, runs the game with the driver
// hooked in, then writes the script. Options meant for the game are gathered in `game` and handed
// to RunGame.
int main(int argc, char** argv) {
    // The frame limit ends a run whose plan never quits: 30000 frames are 500 s at 60 a second.
    std::vector<std::string> game = {"--headless", "--state", "--frames", "30000", "--player", "Ana"};
    std::vector<std::string> files;
    int trace = 0;
    std::vector<std::string> watch;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // The option and its value are passed on unchanged. An option given last, without a value,
        // fails the `i + 1 < argc` test and ends in the usage text.
        if ((a == "--scene" || a == "--scene-file") && i + 1 < argc) {
            game.push_back(a);
            game.push_back(argv[++i]);
        } else if (a == "--trace" && i + 1 < argc) {
            // atoi gives 0 for text that is not a number, which leaves the trace off.
            trace = std::atoi(argv[++i]);
        } else if (a == "--watch" && i + 1 < argc) {
            watch.push_back(argv[++i]);
        } else if (!a.empty() && a[0] != '-') {
            files.push_back(a);
        } else {
            return Usage();
        }
    }
    if (files.size() != 2) return Usage();
    std::ifstream in(files[0]);
    if (!in) {
        std::cerr << "lastbar-solve: cannot read " << files[0] << '\n';
        return 2;
    }
    std::stringstream text;
    text << in.rdbuf();
    Plan plan;
    try {
        plan = ParsePlan(text.str(), files[0]);
    } catch (const std::exception& e) {
        std::cerr << "lastbar-solve: " << e.what() << '\n';
        return 2;
    }

    // A fresh profile at level 1 in a scratch data directory, so saving works as in play.
    const auto data = std::filesystem::temp_directory_path() / ("lastbar-solve-" + std::to_string(::getpid()));
    // The process id in the name keeps two solvers running at once from sharing, and deleting, one
    // directory.
    std::filesystem::create_directories(data);
    game.push_back("--data-dir");
    game.push_back(data.string());

    Driver driver(std::move(plan), trace, std::move(watch));
    std::ostringstream out, err;
    // The lambda holds the driver by reference, so the results read below come from the same
    // object that played the run.
    const int status = RunGame(game, out, err, [&driver](Engine& e, std::uint64_t f) { driver(e, f); });
    // Done before the status is looked at, so the directory goes after a failed run too.
    std::filesystem::remove_all(data);
    if (status != 0) {
        std::cerr << err.str();
        return 1;
    }
    // The plan's comment lines head the script.
    std::string header;
    {
        std::istringstream lines(text.str());
        std::string l;
        // Copies only the unbroken block of "#" lines at the top; a blank line or a step ends it.
        // Later comments reach the script through their steps.
        while (std::getline(lines, l) && !l.empty() && l[0] == '#')
            header += l + '\n';
    }
    const std::string script = header + driver.Script();
    // Both tests are needed: a run that hits the frame limit records no failure, yet has steps
    // left over.
    const bool ok = driver.failure().empty() && driver.done();
    // The other name keeps an unfinished script from overwriting a working solution already at
    // OUT.
    const std::string path = ok ? files[1] : files[1] + ".partial";
    std::ofstream(path) << script;
    std::cout << out.str();
    if (!driver.summary().empty()) std::cout << driver.summary() << '\n';
    if (!ok) {
        std::cerr << "lastbar-solve: "
                  << (driver.failure().empty() ? std::string("the run ended before the plan") : driver.failure())
                  << "; wrote " << path << '\n';
        return 1;
    }
    return 0;
}
