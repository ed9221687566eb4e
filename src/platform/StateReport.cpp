/*
 * Collects named values and renders them as one JSON object. Values come from three sources that
 * Get consults in turn: callbacks tied to an owner's lifetime, stored values, and facts read from
 * the running engine. Json first gathers the published keys and groups dotted ones into blocks,
 * then asks Get for each field, so a single lookup and the full report follow the same precedence.
 * The stored values and callbacks are file-wide state with no locking, and they last until
 * cleared, dropped or reset.
 */
#include "platform/StateReport.hpp"

#include "platform/Engine.hpp"
#include "platform/GameObject.hpp"
#include "platform/Scene.hpp"
#include "platform/physics/Rigidbody2D.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>
#include <set>

namespace lb {

namespace {

struct Provider {
    // Watches the owner without keeping it alive; once this expires the callback must not run,
    // since it may capture the owner.
    std::weak_ptr<char> life;
    std::string key;
    std::function<StateValue()> value;
};

// The transparent comparator lets a string_view be looked up without building a string.
std::map<std::string, StateValue, std::less<>> g_values;
std::vector<Provider> g_providers;

// Kept generic so a float is formatted as a float: widened to double first, 0.1f would print as
// 0.10000000149011612.
template <class T> std::string ShortestNumber(T v) {
    // JSON has no NaN or infinity; the shortest form keeps 0.1f as "0.1".
    if (!std::isfinite(v)) return "null";
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

std::string Quote(const std::string& s) {
    std::string out = "\"";
    for (const char c : s) {
        // Where char is signed, bytes of 0x80 and up are negative and would pass the
        // control-character test below; as unsigned they are copied through, which keeps UTF-8
        // text intact.
        const auto u = static_cast<unsigned char>(c);
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (u < 0x20) {
                static const char* hex = "0123456789abcdef";
                out += "\\u00";
                out += hex[u >> 4];
                out += hex[u & 15];
            } else {
                out += c;
            }
        }
    }
    return out + "\"";
}

// An active match is returned at once; otherwise the first inactive one is the fallback. Objects
// already due for destruction are skipped, so a replacement of the same name is found instead.
GameObject* FindCharacter() {
    if (!Engine::HasCurrent() || !Engine::Current().scenes().hasActiveScene()) return nullptr;
    const Scene& scene = Engine::Current().scenes().activeScene();
    // The character is hidden (inactive) while it respawns; it still has a place then.
    GameObject* inactive = nullptr;
    for (const auto& o : scene.objects()) {
        if (o->name != "PersonajeBrizno" || o->DestroyRequested()) continue;
        if (o->activeInHierarchy()) return o.get();
        if (!inactive) inactive = o.get();
    }
    return inactive;
}

// What the engine itself knows: the scene, the frame counter, the time scale and where
// the character stands.
StateValue EngineValue(std::string_view key) {
    if (!Engine::HasCurrent()) return {};
    Engine& e = Engine::Current();
    const bool hasScene = e.scenes().hasActiveScene();
    if (key == "scene") {
        if (!hasScene) return {};
        const int index = e.scenes().activeScene().buildIndex();
        // A scene outside the build list has index -1, which is reported as null.
        return index >= 0 ? StateValue(index) : StateValue();
    }
    if (key == "sceneName") return hasScene ? StateValue(e.scenes().activeScene().name()) : StateValue();
    if (key == "frame") return StateValue(static_cast<std::uint64_t>(e.time().frameCount()));
    if (key == "timeScale") return StateValue(e.time().timeScale());
    if (key == "objects") {
        // Live objects of the scene, inactive ones included: what a long run must keep bounded.
        if (!hasScene) return {};
        int n = 0;
        for (const auto& o : e.scenes().activeScene().objects())
            if (!o->DestroyRequested()) ++n;
        return StateValue(n);
    }
    // Searching from position 0 only makes this a prefix test.
    if (key.rfind("player.", 0) == 0) {
        GameObject* c = FindCharacter();
        if (!c) return {};
        const Vector3 p = c->transform().position();
        if (key == "player.x") return StateValue(p.x);
        if (key == "player.y") return StateValue(p.y);
        if (key == "player.facingRight") return StateValue(!c->transform().FacesLeft());
        if (key == "player.vx" || key == "player.vy") {
            const Rigidbody2D* body = c->GetComponent<Rigidbody2D>();
            // Without a body the velocity is unknown, not zero; the position fields are still
            // reported.
            if (!body) return {};
            const Vector2 v = body->velocity();
            return StateValue(key == "player.vx" ? v.x : v.y);
        }
    }
    return {};
}

void DropDeadProviders() {
    std::erase_if(g_providers, [](const Provider& p) { return p.life.expired(); });
}

} // namespace

std::string StateValue::ToJson() const {
    // The case numbers are positions in the variant's type list, so reordering that list means
    // renumbering these.
    switch (v_.index()) {
    case 1:
        return std::get<bool>(v_) ? "true" : "false";
    case 2:
        return std::to_string(std::get<std::int64_t>(v_));
    case 3:
        return ShortestNumber(std::get<float>(v_));
    case 4:
        return ShortestNumber(std::get<double>(v_));
    case 5:
        return Quote(std::get<std::string>(v_));
    default:
        return "null";
    }
}

const std::vector<std::string>& StateReport::StandardKeys() {
    static const std::vector<std::string> keys = {
        "scene",           "sceneName", "frame", "lives",      "health",  "battery", "vivo",    "reviviendo",
        "nivelFinalizado", "score",     "items", "itemsTotal", "enemies", "player",  "charger", "timeScale",
        "enemiesAlive",    "objects"};
    return keys;
}

const std::vector<std::string>& StateReport::PlayerKeys() {
    static const std::vector<std::string> keys = {"x", "y", "vx", "vy", "facingRight"};
    return keys;
}

void StateReport::Set(std::string key, StateValue value) {
    g_values[std::move(key)] = std::move(value);
}

void StateReport::Clear(std::string_view key) {
    if (auto it = g_values.find(key); it != g_values.end()) g_values.erase(it);
}

void StateReport::Provide(const Object& owner, std::string key, std::function<StateValue()> value) {
    // Clearing out on each registration keeps the list from growing as owners come and go.
    DropDeadProviders();
    // Appended last, so it overrides older providers of the same key; those answer again once this
    // owner is gone.
    g_providers.push_back({owner.LifeToken(), std::move(key), std::move(value)});
}

void StateReport::Reset() {
    g_values.clear();
    g_providers.clear();
}

StateValue StateReport::Get(std::string_view key) {
    // The most recent live provider wins, then a set value, then what the engine knows.
    for (auto it = g_providers.rbegin(); it != g_providers.rend(); ++it) {
        // Expired entries can still be in the list here, as Get does not remove them.
        if (it->key != key || it->life.expired() || !it->value) continue;
        // A null answer also ends the search: a stored value under the same key is not consulted.
        return it->value();
    }
    if (auto it = g_values.find(key); it != g_values.end()) return it->second;
    return EngineValue(key);
}

std::string StateReport::Json() {
    // Done before the keys are gathered, so a key known only from a dead owner does not appear in
    // the report.
    DropDeadProviders();
    // Blocks: the standard "player" plus any other dotted keys that were published.
    std::map<std::string, std::vector<std::string>> blocks;
    for (const std::string& k : PlayerKeys())
        blocks["player"].push_back(k);
    std::set<std::string> extra;
    auto note = [&](const std::string& key) {
        const auto dot = key.find('.');
        if (dot == std::string::npos) {
            extra.insert(key);
            return;
        }
        // Split at the first dot only: "a.b.c" becomes field "b.c" of block "a", and value() joins
        // them back into the same key for Get.
        const std::string block = key.substr(0, dot), field = key.substr(dot + 1);
        extra.insert(block);
        auto& fields = blocks[block];
        // A key that is both stored and provided, or already a standard player field, must appear
        // once in its block.
        if (std::find(fields.begin(), fields.end(), field) == fields.end()) fields.push_back(field);
    };
    for (const auto& [k, v] : g_values)
        note(k);
    for (const auto& p : g_providers)
        note(p.key);
    for (const std::string& k : StandardKeys())
        extra.erase(k);

    auto value = [&](const std::string& key) -> std::string {
        auto b = blocks.find(key);
        // A block name hides a plain value of the same name: something set under "player" itself
        // is not shown.
        if (b == blocks.end()) return Get(key).ToJson();
        // A block is null until one of its fields is known.
        std::string body;
        bool any = false;
        for (const std::string& f : b->second) {
            const StateValue v = Get(key + "." + f);
            // Unknown fields are still written as null beside known ones. With only "boss.hp" set
            // to 3, the block comes out as {"hp":3}.
            any = any || !v.isNull();
            if (!body.empty()) body += ',';
            body += Quote(f) + ":" + v.ToJson();
        }
        return any ? "{" + body + "}" : "null";
    };

    std::string out = "{";
    bool first = true;
    auto emit = [&](const std::string& key) {
        if (!first) out += ',';
        first = false;
        out += Quote(key) + ":" + value(key);
    };
    for (const std::string& k : StandardKeys())
        emit(k);
    for (const std::string& k : extra)
        emit(k);
    return out + "}";
}

} // namespace lb
