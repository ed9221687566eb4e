/*
 * Turns the JSON text of a controller into an AnimatorController whose names are resolved to list
 * indexes. Parameters are parsed first, then clips, then layers, because states refer to clips by
 * name and transition conditions refer to parameters by name. The helpers pass a growing "where"
 * text down and throw on bad data; Parse catches that and returns null with the message, so a
 * half-built controller never gets out. Load adds a name check, the file read and a cache shared
 * by the callers. Each controller object also takes its own serial, which tells a kept AnimParam
 * when its index is out of date.
 */
#include "platform/anim/AnimatorController.hpp"

#include "platform/App.hpp"
#include "platform/Engine.hpp"
#include "platform/TextFile.hpp"
#include "platform/render/Resources.hpp"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cmath>
#include <map>
#include <nlohmann/json.hpp>
#include <stdexcept>

namespace lb {
namespace {

using json = nlohmann::json;

// Thrown while parsing; turned into the error string by Parse.
struct ParseError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// `where` grows at each level, so a message reads like "NAME.json: layer 0: state 2: missing field
// "name"". Being noreturn, it can end a branch without a value being returned after it.
[[noreturn]] void Fail(const std::string& where, const std::string& what) { throw ParseError(where + ": " + what); }

// The reference points into `j` and lives only as long as the parsed document. The presence test
// must come first, because operator[] on a const json has undefined behaviour for a missing key. A
// field holding null counts as present.
const json& Need(const json& j, const char* key, const std::string& where) {
    if (!j.is_object() || !j.contains(key)) Fail(where, std::string("missing field \"") + key + "\"");
    return j[key];
}

std::string String(const json& j, const char* key, const std::string& where) {
    const json& v = Need(j, key, where);
    if (!v.is_string()) Fail(where, std::string("field \"") + key + "\": expected a string");
    return v.get<std::string>();
}

// Only an absent field gives the fallback; a field of the wrong type, null included, is an error.
float Number(const json& j, const char* key, float fallback, const std::string& where) {
    if (!j.is_object() || !j.contains(key)) return fallback;
    const json& v = j[key];
    // Lets a bool parameter write its default as true or false, since all defaults are stored as
    // floats.
    if (v.is_boolean()) return v.get<bool>() ? 1.0f : 0.0f;
    if (!v.is_number()) Fail(where, std::string("field \"") + key + "\": expected a number");
    const float f = v.get<float>();
    // A value too large for a float, such as 1e39, becomes infinite in the conversion and is
    // refused here.
    if (!std::isfinite(f)) Fail(where, std::string("field \"") + key + "\": not a finite number");
    return f;
}

// Stricter than Number: 0 and 1 are not taken for false and true.
bool Bool(const json& j, const char* key, bool fallback, const std::string& where) {
    if (!j.is_object() || !j.contains(key)) return fallback;
    if (!j[key].is_boolean()) Fail(where, std::string("field \"") + key + "\": expected true or false");
    return j[key].get<bool>();
}

AnimParameter ParseParameter(const json& p, const std::string& where) {
    AnimParameter out;
    out.name = String(p, "name", where);
    const std::string type = String(p, "type", where);
    if (type == "bool") out.kind = AnimParamKind::Bool;
    else if (type == "float") out.kind = AnimParamKind::Float;
    else if (type == "int") out.kind = AnimParamKind::Int;
    else if (type == "trigger") out.kind = AnimParamKind::Trigger;
    else Fail(where, "field \"type\": \"" + type + "\" is not bool, float, int or trigger");
    out.defaultValue = Number(p, "default", 0, where);
    // Halves round away from zero: 2.5 becomes 3 and -2.5 becomes -3.
    if (out.kind == AnimParamKind::Int) out.defaultValue = std::round(out.defaultValue);
    // Any non-zero default, 0.2 or -1 for example, is stored as exactly 1.
    if (out.kind == AnimParamKind::Bool || out.kind == AnimParamKind::Trigger)
        out.defaultValue = out.defaultValue != 0 ? 1.0f : 0.0f;
    return out;
}

// Between two equal keys the sample is k + (k - k) * f, which is k bit for bit except for
// -0 (it comes out +0); a track with a -0 channel is therefore never taken for constant.
bool IsConstant(const AnimTrack& t) {
    // Needs at least one key, which ParseTrack has made sure of. A track with a single key is
    // constant unless it holds a -0.
    const AnimKey& first = t.keys.front();
    if (t.property == AnimProperty::Sprite)
        return std::all_of(t.keys.begin(), t.keys.end(), [&](const AnimKey& k) { return k.sprite == first.sprite; });
    // Testing the first key is enough: a -0 in a later key differs in its bits from the first
    // key's value and fails the comparison below.
    for (int c = 0; c < t.channels; ++c)
        if (std::signbit(first.value[c]) && first.value[c] == 0) return false;
    // Bits are compared because == would call +0 and -0 equal. Only the channels in use are looked
    // at.
    return std::all_of(t.keys.begin(), t.keys.end(), [&](const AnimKey& k) {
        for (int c = 0; c < t.channels; ++c)
            if (std::bit_cast<std::uint32_t>(k.value[c]) != std::bit_cast<std::uint32_t>(first.value[c])) return false;
        return true;
    });
}

AnimTrack ParseTrack(const json& t, const std::string& where) {
    AnimTrack out;
    out.path = String(t, "path", where);
    const std::string prop = String(t, "property", where);
    if (prop == "localPosition") out.property = AnimProperty::LocalPosition, out.channels = 3;
    else if (prop == "localRotation") out.property = AnimProperty::LocalRotation, out.channels = 1;
    else if (prop == "localScale") out.property = AnimProperty::LocalScale, out.channels = 3;
    else if (prop == "sprite") out.property = AnimProperty::Sprite, out.channels = 0;
    else if (prop == "color") out.property = AnimProperty::Color, out.channels = 0; // from the keys
    else Fail(where, "field \"property\": unknown property \"" + prop + "\"");

    // An empty list is refused because IsConstant and ParseClip read the first and last key
    // without checking.
    const json& keys = Need(t, "keys", where);
    if (!keys.is_array() || keys.empty()) Fail(where, "field \"keys\": expected a non-empty list");
    for (size_t i = 0; i < keys.size(); ++i) {
        const std::string kw = where + ": key " + std::to_string(i);
        const json& k = keys[i];
        AnimKey key;
        key.time = Number(k, "time", 0, kw);
        if (key.time < 0) Fail(kw, "field \"time\": negative");
        if (out.property == AnimProperty::Sprite) {
            const std::string ref = String(k, "sprite", kw);
            // Sprites are loaded during parsing, so one missing sprite rejects the whole
            // controller instead of showing up during play.
            key.sprite = Resources::LoadSprite(ref);
            if (!key.sprite) Fail(kw, "field \"sprite\": sprite \"" + ref + "\" not found");
        } else {
            const json& v = Need(k, "value", kw);
            std::vector<float> vals;
            if (v.is_number()) vals.push_back(v.get<float>());
            else if (v.is_array())
                for (const auto& e : v) {
                    if (!e.is_number()) Fail(kw, "field \"value\": expected numbers");
                    vals.push_back(e.get<float>());
                }
            else Fail(kw, "field \"value\": expected a number or a list of numbers");
            // These numbers do not go through Number, so they need their own test for infinite
            // values.
            for (float f : vals)
                if (!std::isfinite(f)) Fail(kw, "field \"value\": not a finite number");
            int want = out.channels;
            if (out.property == AnimProperty::Color) {
                if (vals.size() != 3 && vals.size() != 4) Fail(kw, "field \"value\": a colour has 3 (rgb) or 4 (rgba) numbers");
                // The first key in the file fixes the channel count of a colour track. If it has 3
                // numbers, a later key with 4 fails the count check below.
                if (i == 0) out.channels = static_cast<int>(vals.size());
                want = out.channels;
            }
            // A 2D position or scale may leave z out: it keeps 0 (position) or 1 (scale).
            if ((out.property == AnimProperty::LocalPosition || out.property == AnimProperty::LocalScale) &&
                vals.size() == 2)
                vals.push_back(out.property == AnimProperty::LocalScale ? 1.0f : 0.0f);
            // Runs after z was filled in, so [1, 2] has become [1, 2, 0] for a position and [1, 2,
            // 1] for a scale. It must stay before the copy, which does not check how many values
            // it writes.
            if (static_cast<int>(vals.size()) != want)
                Fail(kw, "field \"value\": expected " + std::to_string(want) + " numbers");
            std::copy(vals.begin(), vals.end(), key.value);
        }
        out.keys.push_back(std::move(key));
    }
    // Keys may be listed in any order in the file. The sort is stable, so two keys with the same
    // time keep their file order. ParseClip relies on the last key being the latest.
    std::stable_sort(out.keys.begin(), out.keys.end(), [](const AnimKey& a, const AnimKey& b) { return a.time < b.time; });
    out.constant = IsConstant(out);
    return out;
}

AnimClip ParseClip(const std::string& name, const json& c, const std::string& where) {
    AnimClip out;
    out.name = name;
    if (!c.is_object()) Fail(where, "expected an object");
    out.loop = Bool(c, "loop", true, where);
    float lastKey = 0;
    if (c.contains("tracks")) {
        if (!c["tracks"].is_array()) Fail(where, "field \"tracks\": expected a list");
        for (size_t i = 0; i < c["tracks"].size(); ++i) {
            out.tracks.push_back(ParseTrack(c["tracks"][i], where + ": track " + std::to_string(i)));
            // The keys are sorted, so back() has the track's greatest time.
            lastKey = std::max(lastKey, out.tracks.back().keys.back().time);
        }
    }
    // A written length wins, even when it is shorter than the last key. Otherwise tracks ending at
    // 0.5 and 0.8 give 0.8, and a clip without tracks, or with keys only at time 0, gets 1.
    out.length = Number(c, "length", lastKey > 0 ? lastKey : 1.0f, where);
    // Normalized time is time divided by clip length, so a length of 0 must not get through.
    if (out.length <= 0) Fail(where, "field \"length\": must be greater than 0");
    return out;
}

// Looks the parameter up in `ctl`, whose parameter list must be complete by now. The index is
// stored, so that list must keep its order afterwards.
AnimCondition ParseCondition(const AnimatorController& ctl, const json& c, const std::string& where) {
    AnimCondition out;
    const std::string param = String(c, "parameter", where);
    out.parameter = ctl.FindParameter(param);
    if (out.parameter < 0) Fail(where, "field \"parameter\": no parameter \"" + param + "\"");
    const AnimParamKind kind = ctl.parameters[static_cast<size_t>(out.parameter)].kind;
    const std::string mode = String(c, "mode", where);
    // Each branch sets whether the mode fits the parameter's kind: true and false need a bool,
    // trigger a trigger, greater and less a float or an int, equals and notEqual an int.
    bool ok = false;
    if (mode == "true" || mode == "false") {
        out.mode = mode == "true" ? AnimConditionMode::If : AnimConditionMode::IfNot;
        ok = kind == AnimParamKind::Bool;
    } else if (mode == "trigger") {
        // A trigger shares the If mode with "true"; the parameter's kind tells them apart.
        out.mode = AnimConditionMode::If;
        ok = kind == AnimParamKind::Trigger;
    } else if (mode == "greater" || mode == "less") {
        out.mode = mode == "greater" ? AnimConditionMode::Greater : AnimConditionMode::Less;
        ok = kind == AnimParamKind::Float || kind == AnimParamKind::Int;
    } else if (mode == "equals" || mode == "notEqual") {
        out.mode = mode == "equals" ? AnimConditionMode::Equals : AnimConditionMode::NotEqual;
        ok = kind == AnimParamKind::Int;
    } else {
        Fail(where, "field \"mode\": unknown mode \"" + mode + "\"");
    }
    if (!ok) Fail(where, "field \"mode\": \"" + mode + "\" does not fit parameter \"" + param + "\"");
    // Read whatever the mode is, and 0 when left out, so "greater" without a threshold compares
    // with 0.
    out.threshold = Number(c, "threshold", 0, where);
    return out;
}

// States are read first, because the default state and both ends of a transition are looked up
// among them. A transition may therefore name any state of its own layer, but none of another
// layer.
AnimLayer ParseLayer(const AnimatorController& ctl, const json& l, const std::string& where) {
    AnimLayer out;
    if (!l.is_object()) Fail(where, "expected an object");
    out.name = l.contains("name") ? String(l, "name", where) : std::string("Base Layer");
    const json& states = Need(l, "states", where);
    if (!states.is_array() || states.empty()) Fail(where, "field \"states\": expected a non-empty list");
    for (size_t i = 0; i < states.size(); ++i) {
        const std::string sw = where + ": state " + std::to_string(i);
        AnimState s;
        s.name = String(states[i], "name", sw);
        // Transitions use this name in "from" to mean every state, so a real state called that
        // could not be told apart.
        if (s.name == "Any State") Fail(sw, "field \"name\": \"Any State\" is reserved");
        // FindState returns the first match, so a second state of the same name could never be
        // reached by name.
        if (out.FindState(s.name) >= 0) Fail(sw, "field \"name\": duplicate state \"" + s.name + "\"");
        if (states[i].contains("clip")) {
            const std::string clip = String(states[i], "clip", sw);
            auto it = std::find_if(ctl.clips.begin(), ctl.clips.end(), [&](const AnimClip& c) { return c.name == clip; });
            if (it == ctl.clips.end()) Fail(sw, "field \"clip\": no clip \"" + clip + "\"");
            // An index into ctl.clips, valid only while that list keeps its order. A state without
            // a clip keeps the initial value of AnimState.
            s.clip = static_cast<int>(it - ctl.clips.begin());
        }
        // The sign is not restricted: zero and negative speeds are accepted.
        s.speed = Number(states[i], "speed", 1, sw);
        out.states.push_back(std::move(s));
    }
    if (l.contains("default")) {
        const std::string d = String(l, "default", where);
        out.defaultState = out.FindState(d);
        if (out.defaultState < 0) Fail(where, "field \"default\": no state \"" + d + "\"");
    }
    if (l.contains("transitions")) {
        const json& ts = l["transitions"];
        if (!ts.is_array()) Fail(where, "field \"transitions\": expected a list");
        // Collected apart so that the Any State transitions can be put in front of the others.
        std::vector<AnimTransition> any, own;
        for (size_t i = 0; i < ts.size(); ++i) {
            const std::string tw = where + ": transition " + std::to_string(i);
            AnimTransition t;
            const std::string from = String(ts[i], "from", tw);
            const std::string to = String(ts[i], "to", tw);
            t.from = from == "Any State" ? AnimTransition::kAnyState : out.FindState(from);
            // The name is tested along with the index, so the kAnyState marker is not mistaken for
            // a failed lookup.
            if (from != "Any State" && t.from < 0) Fail(tw, "field \"from\": no state \"" + from + "\"");
            t.to = out.FindState(to);
            if (t.to < 0) Fail(tw, "field \"to\": no state \"" + to + "\"");
            // An exitTime of null means the same as leaving it out.
            if (ts[i].contains("exitTime") && !ts[i]["exitTime"].is_null()) {
                t.hasExitTime = true;
                t.exitTime = Number(ts[i], "exitTime", 1, tw);
                if (t.exitTime < 0) Fail(tw, "field \"exitTime\": negative");
            }
            t.canTransitionToSelf = Bool(ts[i], "canTransitionToSelf", false, tw);
            if (ts[i].contains("conditions")) {
                const json& cs = ts[i]["conditions"];
                if (!cs.is_array()) Fail(tw, "field \"conditions\": expected a list");
                for (size_t k = 0; k < cs.size(); ++k)
                    t.conditions.push_back(ParseCondition(ctl, cs[k], tw + ": condition " + std::to_string(k)));
            }
            // Without conditions or an exit time a transition would fire every frame.
            if (t.conditions.empty() && !t.hasExitTime) Fail(tw, "needs conditions or an exit time");
            (t.from == AnimTransition::kAnyState ? any : own).push_back(std::move(t));
        }
        // Each group keeps its file order. Transitions listed as A to B, Any State to C, B to A
        // end up as Any State to C, A to B, B to A.
        out.transitions = std::move(any);
        out.transitions.insert(out.transitions.end(), own.begin(), own.end());
    }
    return out;
}

// Accepts 1 to 64 ASCII letters, digits, underscores, hyphens and spaces. Dots and slashes are
// refused, so the name stays a single file directly inside the animations directory.
bool PlainName(const std::string& n) {
    if (n.empty() || n.size() > 64) return false;
    return std::all_of(n.begin(), n.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
               c == ' ';
    });
}

// Keyed by the controller name alone, without the directory. Entries are shared references, so a
// loaded controller stays in memory at least until ClearCache.
std::map<std::string, AnimatorControllerRef, std::less<>> g_cache;

} // namespace

namespace {
// The first serial is 1, so it never equals the 0 a new AnimParam starts with, and the first use
// always does a lookup. The atomic counter keeps serials unique when controllers are built on
// several threads.
std::uint64_t NextSerial() {
    static std::atomic<std::uint64_t> next{0};
    return ++next;
}
} // namespace

AnimatorController::AnimatorController() : serial_(NextSerial()) {}

// A copy gets a new serial because its parameters can be changed apart from the original's, and an
// index found in one may be wrong in the other. The fields are listed by hand, so a new field must
// be added here and in the assignment.
AnimatorController::AnimatorController(const AnimatorController& o)
    : name(o.name), parameters(o.parameters), clips(o.clips), layers(o.layers), serial_(NextSerial()) {}

AnimatorController& AnimatorController::operator=(const AnimatorController& o) {
    if (this != &o) {
        name = o.name;
        parameters = o.parameters;
        clips = o.clips;
        layers = o.layers;
        // The parameter list was just replaced, so indexes found under the old serial must stop
        // matching. Self-assignment changes nothing and keeps the serial.
        serial_ = NextSerial();
    }
    return *this;
}

// Returns -1 when no state has the name; callers test for a negative result before using it as an
// index.
int AnimLayer::FindState(std::string_view n) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == n) return static_cast<int>(i);
    return -1;
}

// Compares names one by one and returns -1 if none matches. ParseCondition turns that into an
// error, while Parse uses it to spot duplicates.
int AnimatorController::FindParameter(std::string_view n) const {
    for (size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == n) return static_cast<int>(i);
    return -1;
}

AnimatorControllerRef AnimatorController::Parse(const std::string& text, const std::string& source, std::string& error) {
    // The last argument turns exceptions off: malformed text gives a discarded value, tested next.
    const json j = json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        error = source + ": not a JSON object";
        return nullptr;
    }
    try {
        auto ctl = std::make_shared<AnimatorController>();
        ctl->name = source;
        if (j.contains("parameters")) {
            if (!j["parameters"].is_array()) Fail(source, "field \"parameters\": expected a list");
            for (size_t i = 0; i < j["parameters"].size(); ++i) {
                auto p = ParseParameter(j["parameters"][i], source + ": parameter " + std::to_string(i));
                // Checked before the parameter is added, otherwise it would find itself.
                if (ctl->FindParameter(p.name) >= 0) Fail(source, "duplicate parameter \"" + p.name + "\"");
                ctl->parameters.push_back(std::move(p));
            }
        }
        if (j.contains("clips")) {
            if (!j["clips"].is_object()) Fail(source, "field \"clips\": expected an object of named clips");
            // This json type keeps object keys sorted, so clips are stored by name and not in file
            // order.
            for (const auto& [name, c] : j["clips"].items())
                ctl->clips.push_back(ParseClip(name, c, source + ": clip \"" + name + "\""));
        }
        const json& layers = Need(j, "layers", source);
        if (!layers.is_array() || layers.empty()) Fail(source, "field \"layers\": expected a non-empty list");
        for (size_t i = 0; i < layers.size(); ++i)
            ctl->layers.push_back(ParseLayer(*ctl, layers[i], source + ": layer " + std::to_string(i)));
        // Clears what an earlier failed call may have left in the caller's string.
        error.clear();
        return ctl;
    } catch (const ParseError& e) {
        error = e.what();
    } catch (const json::exception& e) {
        // Catches errors raised by the JSON library itself, which do not carry the source name.
        // Exceptions of other types pass on to the caller.
        error = source + ": " + e.what();
    }
    return nullptr;
}

AnimatorControllerRef AnimatorController::Load(const std::string& name, std::string& error) {
    if (!PlainName(name)) {
        error = "animation controller name \"" + name + "\" is not a plain file name";
        return nullptr;
    }
    // A hit returns the shared object and leaves `error` as it was, so success is told by the
    // pointer and not by the string.
    if (auto it = g_cache.find(name); it != g_cache.end()) return it->second;
    // Without a running engine the default asset directory is used, so controllers can be loaded
    // before one exists.
    const std::string dir = Engine::HasCurrent() ? Engine::Current().app().assetDir() : App::DefaultAssetDir();
    const std::string file = dir + "/animations/" + name + ".json";
    const std::optional<std::string> text = ReadTextFile(file);
    if (!text) {
        error = file + ": cannot read the animation controller";
        return nullptr;
    }
    // The file path is passed as the source, so it begins the error messages and becomes the
    // controller's `name`, not the short name given to Load.
    auto ctl = Parse(*text, file, error);
    // Only successes are kept; after a failure the next call reads the file again.
    if (ctl) g_cache.emplace(name, ctl);
    return ctl;
}

// Drops only the cache's own references: an animator that holds a controller keeps it. The next
// Load of that name builds a new object with a new serial.
void AnimatorController::ClearCache() { g_cache.clear(); }

} // namespace lb
