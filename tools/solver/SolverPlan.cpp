/*
 * Turns the text of a solution plan into a list of steps, line by line and, within a line, word by
 * word. A word is tried as a keyword first and as a condition last; one that is neither raises an
 * error carrying the file and line. Conditions and actions gather in the current line's step,
 * which is stored when the line ends, while `finish` stores three steps of its own. Only the
 * timeout carries over from one line to the next.
 */
#include "SolverPlan.hpp"

#include <sstream>
#include <stdexcept>

namespace lb::solver {

namespace {

std::string Trim(const std::string& s) {
    const auto b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos) return {};
    const auto e = s.find_last_not_of(" \t\r");
    return s.substr(b, e - b + 1);
}

// The two-character operators are tried first: with "<" in front, "x<=120" would split into "x"
// and "=120" and fail. An operator at position 0 leaves no subject and is passed over.
bool ParseCondition(const std::string& word, Condition& c) {
    static const char* ops[] = {"<=", ">=", "==", "<", ">"};
    for (const char* op : ops) {
        const auto at = word.find(op);
        if (at == std::string::npos || at == 0) continue;
        c.subject = word.substr(0, at);
        // A '+' in an object's name stands for a space ("Virus+T4_2.x<300").
        for (char& ch : c.subject)
            if (ch == '+') ch = ' ';
        c.op = op;
        const std::string rhs = word.substr(at + std::string(op).size());
        if (rhs.empty()) return false;
        // The charger's state is a word, so it is kept as text and only "==" makes sense for it.
        if (c.subject == "charger") {
            c.text = rhs;
            return c.op == "==";
        }
        std::size_t used = 0;
        try {
            c.number = std::stod(rhs, &used);
        } catch (const std::exception&) {
            return false;
        }
        // stod stops at the first character it cannot use, so "120abc" gives 120 with `used` 3 of
        // 6 and is refused.
        return used == rhs.size();
    }
    return false;
}

// Reads from the same stream as the caller's word loop, so the number is consumed and not seen
// again as a word.
float Number(std::istringstream& in, const std::string& what, const std::string& where) {
    float v = 0;
    if (!(in >> v)) throw std::runtime_error(where + ": " + what + " needs a number");
    return v;
}

} // namespace

Plan ParsePlan(const std::string& text, const std::string& file) {
    Plan plan;
    std::istringstream lines(text);
    std::string raw;
    int lineNo = 0;
    int timeout = 1500;
    while (std::getline(lines, raw)) {
        ++lineNo;
        const std::string where = file + ":" + std::to_string(lineNo);
        std::string body = raw, comment;
        if (const auto hash = raw.find('#'); hash != std::string::npos) {
            body = raw.substr(0, hash);
            comment = Trim(raw.substr(hash + 1));
        }
        std::istringstream in(body);
        Step step;
        step.line = lineNo;
        step.comment = comment;
        std::string word;
        // Stays false on blank and comment-only lines, which make no step but still count in
        // `lineNo`.
        bool any = false;
        while (in >> word) {
            any = true;
            using K = Action::Kind;
            Action a;
            if (word == "wait") {
                // The wait belongs to the whole step: wherever it stands on the line, it runs
                // before the conditions are tested.
                step.waitFrames = static_cast<int>(Number(in, "wait", where));
                continue;
            }
            if (word == "timeout") {
                timeout = static_cast<int>(Number(in, "timeout", where));
                continue;
            }
            if (word == "axis") {
                a.kind = K::Axis;
                a.value = Number(in, "axis", where);
            } else if (word == "jump") {
                a.kind = K::Jump;
            } else if (word == "swipe") {
                a.kind = K::Swipe;
            } else if (word == "shoot") {
                a.kind = K::Shoot;
            } else if (word == "tap") {
                a.kind = K::Tap;
                a.x = Number(in, "tap", where);
                a.y = Number(in, "tap", where);
            } else if (word == "down" || word == "up") {
                a.kind = word == "down" ? K::Down : K::Up;
                if (!(in >> a.key)) throw std::runtime_error(where + ": " + word + " needs a key");
            } else if (word == "finish") {
                // The plug-in, then the buttons (3 s later) and one more frame for safety.
                std::string menu;
                // At the end of the line the read fails and `menu` stays empty, which is the plain
                // `finish`.
                const bool toMenu = static_cast<bool>(in >> menu) && menu == "menu";
                if (!menu.empty() && !toMenu) throw std::runtime_error(where + ": finish [menu]");
                // A copy of the step so far, so "x>120 finish" waits for both x>120 and the stowed
                // charger.
                Step plug = step;
                plug.timeout = timeout;
                plug.conditions.push_back({"charger", "==", 0, "stowed"});
                plug.actions.push_back({K::MarkPlugIn, 0, 0, 0, {}});
                plan.steps.push_back(plug);
                Step tap;
                tap.line = lineNo;
                // 3 s are 180 frames at 60 a second, so 200 leaves 20 to spare.
                tap.waitFrames = 200;
                tap.comment = toMenu ? "\"Menu\": save the profile, back to the title"
                                     : "\"Siguiente\": save the profile, load the next scene";
                tap.actions.push_back({K::Tap, 0, toMenu ? 640.f : 900.f, 560.f, {}});
                plan.steps.push_back(tap);
                Step quit;
                quit.line = lineNo;
                quit.waitFrames = 30;
                quit.actions.push_back({K::Quit, 0, 0, 0, {}});
                plan.steps.push_back(quit);
                // The step's contents went into `plug`; clearing `any` keeps the code after the
                // loop from storing an empty step as well.
                step = Step{};
                any = false;
                break;
            } else {
                Condition c;
                if (!ParseCondition(word, c)) throw std::runtime_error(where + ": cannot read \"" + word + "\"");
                step.conditions.push_back(c);
                continue;
            }
            step.actions.push_back(a);
        }
        if (!any) continue;
        // Set once the line is read, so a `timeout` anywhere on the line already applies to that
        // line.
        step.timeout = timeout;
        plan.steps.push_back(step);
    }
    return plan;
}

} // namespace lb::solver
