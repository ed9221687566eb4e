#include "platform/anim/Animator.hpp"

#include "platform/Engine.hpp"
#include "platform/Fields.hpp"
#include "platform/GameObject.hpp"
#include "platform/Log.hpp"
#include "platform/anim/AnimationTargets.hpp"
#include "platform/anim/AnimatorController.hpp"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cmath>
#include <limits>
#include <set>
#include <utility>
#include <vector>

namespace lb {

namespace {
// Below this, two animated values count as equal: skipping the write keeps a transform's
// change counter still, so physics does not take a held pose for a move by hand.
constexpr float kSame = 1e-6f;

bool Near(float a, float b) { return std::fabs(a - b) <= kSame; }
bool Near(Vector3 a, Vector3 b) { return Near(a.x, b.x) && Near(a.y, b.y) && Near(a.z, b.z); }
} // namespace

struct Animator::Impl {
    // Where one clip track writes; resolved on first use.
    // Where one clip track writes; resolved on first use. What every evaluation reads is
    // here, together; the handles, read only after a destruction somewhere, are apart.
    struct Binding {
        const AnimTrack* track = nullptr;
        Transform* target = nullptr;
        Component* owner = nullptr; // the drawing component of a sprite or colour track
        SpriteRef* sprite = nullptr; // its slots (null when it has none)
        Color* color = nullptr;
        AnimProperty property = AnimProperty::LocalPosition;
        bool constant = false;
        bool rgba = false;
        bool resolved = false;
        bool sampled = false;
        // The target transform held this value at the last evaluation (nothing was written)
        // and its change counter read `seen`: while neither the value nor the counter moves,
        // the same check would find the same, so the binding is skipped whole.
        bool settled = false;
        bool hasTurn = false;
        bool lastKey = false; // the segment below is the last key, held
        unsigned seen = 0;
        // The turn last made from a rotation track's angle: a held angle is not turned
        // into a quaternion again every frame.
        std::uint32_t turnBits = 0; // the angle's bits: -0 and 0 make different turns
        // The clip time of the last sample: a constant track or an unchanged time (held past
        // the end, paused) is not sampled again.
        std::uint32_t timeBits = 0;
        // The key segment the last sample fell in, copied from the track: while the time
        // stays in [segFrom, segTo) its key is `key` and the track is not read at all.
        float segFrom = 1, segTo = 0; // empty until the first sample
        float keyTime = 0, span = 0;
        size_t key = 0;
        const SpriteRef* frame = nullptr; // the key's sprite
        float base[4] = {0, 0, 0, 0};  // the key's value
        float delta[4] = {0, 0, 0, 0}; // the next key's minus it
        float value[4] = {0, 0, 0, 0}; // the last sample
        Quaternion turn;
    };
    // The handles tell when a target is gone; while none has gone anywhere since the list
    // was last checked (Object::LivesEnded), the raw pointers are used as they are.
    struct Handles {
        Ref<Transform> transform;
        Ref<Component> graphicOwner;
    };
    struct ClipBindings {
        std::vector<Binding> tracks;
        std::vector<Handles> handles; // [track]
        std::uint64_t livesSeen = 0;
    };
    // A transition as an evaluation checks it: every state's list of those that may leave
    // it, and their conditions, lie in two flat arrays made once per controller, so the
    // checks read a few small entries in a row instead of the controller's nested lists.
    struct Leave {
        int to = 0;
        float exitTime = 1;
        bool hasExitTime = false;
        std::uint32_t firstCondition = 0, conditionCount = 0;
    };
    struct Condition {
        AnimCondition c;
        bool trigger = false; // its parameter is a trigger, spent when the transition fires
    };
    // A layer keeps what its current state plays at hand, so an evaluation goes straight
    // to it instead of through the controller's lists.
    struct Layer {
        int state = 0;
        float time = 0;      // seconds into the state (clip time, before wrapping)
        bool entered = true; // the state began at time 0 and has not advanced yet
        const AnimState* st = nullptr;
        const AnimClip* clip = nullptr; // null for a state without one
        ClipBindings* binds = nullptr;
        float length = 1; // the clip's, 1 without a clip
        bool loop = false;
        float rate = 1; // the state's speed
        double laps = 0; // whole loops in `time` at the last sample (a hint for wrapping it)
        // The transitions that may leave this state, in the controller's order.
        const Leave* leavesBegin = nullptr;
        const Leave* leavesEnd = nullptr;
    };
    // Enters `state` of layer `li` from its start.
    void Enter(size_t li, int state) {
        Layer& L = layers[li];
        L.state = state;
        L.time = 0;
        L.entered = true;
        L.st = &controller->layers[li].states[static_cast<size_t>(state)];
        const int clip = L.st->clip;
        L.clip = clip >= 0 ? &controller->clips[static_cast<size_t>(clip)] : nullptr;
        L.binds = clip >= 0 ? &bindings[static_cast<size_t>(clip)] : nullptr;
        L.length = L.clip ? L.clip->length : 1.0f;
        L.loop = L.clip ? L.clip->loop : false;
        L.rate = L.st->speed;
        const auto [first, last] = leaveRanges[li][static_cast<size_t>(state)];
        L.leavesBegin = leaves.data() + first;
        L.leavesEnd = leaves.data() + last;
    }
    static bool Leaves(const AnimTransition& t, int state) {
        return t.from == state || (t.from == AnimTransition::kAnyState && (t.to != state || t.canTransitionToSelf));
    }

    AnimatorControllerRef controller;
    std::uint64_t serial = 0; // the controller's (0 without one: no controller has it)
    std::vector<float> values;
    std::vector<AnimParamKind> kinds; // [parameter], beside the values
    std::vector<Layer> layers;
    std::vector<ClipBindings> bindings; // [clip]
    std::vector<Leave> leaves;
    std::vector<Condition> conditions;
    std::vector<std::vector<std::pair<std::uint32_t, std::uint32_t>>> leaveRanges; // [layer][state]: in `leaves`
    std::set<std::string, std::less<>> warned;

    const AnimParameter* Param(std::string_view name) const {
        if (!controller) return nullptr;
        const int i = controller->FindParameter(name);
        return i < 0 ? nullptr : &controller->parameters[static_cast<size_t>(i)];
    }
    int Index(const AnimParam& p) const {
        if (!controller) return -1;
        if (p.controller_ != controller->serial()) {
            p.index_ = controller->FindParameter(p.name_);
            p.controller_ = controller->serial();
        }
        return p.index_;
    }
    // The value of parameter `index` (of `name`) for a Set/Get of the given kind; logs a
    // missing or mismatched name once per animator and returns null.
    float* Slot(const Animator& a, int index, std::string_view name, AnimParamKind want, bool triggerOk);
    float* Slot(const Animator& a, std::string_view name, AnimParamKind want, bool triggerOk) {
        return Slot(a, controller ? controller->FindParameter(name) : -1, name, want, triggerOk);
    }
    float* Slot(const Animator& a, const AnimParam& p, AnimParamKind want, bool triggerOk) {
        // Game code sets a few of these every frame: a name resolved for this controller
        // and of the right kind goes straight to its value.
        if (p.controller_ == serial && p.index_ >= 0) {
            const AnimParamKind k = kinds[static_cast<size_t>(p.index_)];
            if (k == want || (triggerOk && k == AnimParamKind::Trigger)) return &values[static_cast<size_t>(p.index_)];
        }
        return Slot(a, Index(p), p.name_, want, triggerOk);
    }
    // Brings the binding's sample up to clip time t: the key t falls in and, for tracks of
    // numbers, the interpolated value. True when the value's bits changed.
    static bool Resample(Binding& b, float t);
    // Finds the key segment t falls in and copies what sampling it needs.
    static void Segment(Binding& b, float t);
};

namespace {

bool ConditionHolds(const AnimCondition& c, float v) {
    switch (c.mode) {
    case AnimConditionMode::If: return v != 0;
    case AnimConditionMode::IfNot: return v == 0;
    case AnimConditionMode::Greater: return v > c.threshold;
    case AnimConditionMode::Less: return v < c.threshold;
    case AnimConditionMode::Equals: return std::lround(v) == std::lround(c.threshold);
    case AnimConditionMode::NotEqual: return std::lround(v) != std::lround(c.threshold);
    }
    return false;
}

// Whether the step from `prev` to `now` (normalized times) reached the exit time. On a
// looping clip an exit time below 1 comes round once per loop.
bool ExitReached(float prev, float now, float exit, bool loop, bool entered) {
    if (!loop || exit >= 1) return now >= exit;
    const float k = std::floor(now - exit);
    if (k < 0) return false;
    const float at = k + exit;
    return entered ? at >= prev : at > prev;
}

// The clip time to sample: wrapped on loops, held at the ends otherwise.
float SampleTime(float length, bool loop, float t, double& laps) {
    if (loop) {
        float w = mathf::Fmod(t, length, laps);
        if (w < 0) w += length;
        // Landing exactly on the end of a loop shows the last key, not the first.
        if (w == 0 && t > 0) w = length;
        return w;
    }
    return mathf::Clamp(t, 0, length);
}

// The last key at or before t (the first key when t is before it). The search goes on from
// `from` when that key is not after t, else from the start; either way it ends on the same
// key as a search from the start, since keys are sorted.
size_t KeyAt(const std::vector<AnimKey>& k, float t, size_t from) {
    size_t i = from < k.size() && (from == 0 || k[from].time <= t) ? from : 0;
    while (i + 1 < k.size() && k[i + 1].time <= t) ++i;
    return i;
}

} // namespace

void Animator::Impl::Segment(Binding& b, float t) {
    const auto& k = b.track->keys;
    const size_t i = b.key = KeyAt(k, t, b.key);
    b.lastKey = i + 1 >= k.size();
    // Before the first key the first one holds, as after the last the last one does.
    b.segFrom = i == 0 ? -std::numeric_limits<float>::infinity() : k[i].time;
    b.segTo = b.lastKey ? std::numeric_limits<float>::infinity() : k[i + 1].time;
    b.keyTime = k[i].time;
    b.span = b.lastKey ? 0.0f : k[i + 1].time - k[i].time;
    b.frame = &k[i].sprite;
    for (int c = 0; c < 4; ++c) {
        b.base[c] = k[i].value[c];
        b.delta[c] = b.lastKey ? 0.0f : k[i + 1].value[c] - k[i].value[c];
    }
}

bool Animator::Impl::Resample(Binding& b, float t) {
    const std::uint32_t bits = std::bit_cast<std::uint32_t>(t);
    if (b.sampled && (b.constant || b.timeBits == bits)) return false;
    if (!(t >= b.segFrom && t < b.segTo)) Segment(b, t);
    const bool first = !b.sampled;
    b.sampled = true;
    b.timeBits = bits;
    if (b.property == AnimProperty::Sprite) return true; // sprites are compared where they are written
    // Linear interpolation between the segment's keys (held at a key, before the first and
    // after the last): the same operations as on the keys themselves.
    float v[4];
    if (b.lastKey || t <= b.keyTime) {
        for (int c = 0; c < 4; ++c) v[c] = b.base[c];
    } else {
        const float f = b.span > 0 ? (t - b.keyTime) / b.span : 1.0f;
        for (int c = 0; c < 4; ++c) v[c] = b.base[c] + b.delta[c] * f;
    }
    bool changed = first;
    for (int c = 0; c < 4; ++c) {
        changed = changed || std::bit_cast<std::uint32_t>(v[c]) != std::bit_cast<std::uint32_t>(b.value[c]);
        b.value[c] = v[c];
    }
    return changed;
}

Animator::Animator() : impl_(std::make_unique<Impl>()) {}
Animator::~Animator() = default;

void Animator::Load(Fields& f) {
    f.Read("controller", controllerName);
    f.Read("speed", speed);
    if (!controllerName.empty()) {
        std::string error;
        auto ctl = AnimatorController::Load(controllerName, error);
        if (!ctl) f.Fail("controller", error);
        SetController(std::move(ctl));
    }
}

void Animator::Awake() {
    if (impl_->controller || controllerName.empty()) return;
    std::string error;
    auto ctl = AnimatorController::Load(controllerName, error);
    if (!ctl) Log::Line("Animator \"" + name() + "\": " + error);
    SetController(std::move(ctl));
}

void Animator::LateUpdate() {
    // Scaled frame time: a paused game (time scale 0) holds every pose.
    Evaluate(Engine::Current().time().deltaTime());
}

void Animator::SetController(AnimatorControllerRef controller) {
    Impl& m = *impl_;
    m.controller = std::move(controller);
    m.values.clear();
    m.kinds.clear();
    m.layers.clear();
    m.bindings.clear();
    m.serial = m.controller ? m.controller->serial() : 0;
    if (!m.controller) return;
    for (const auto& p : m.controller->parameters) {
        m.values.push_back(p.defaultValue);
        m.kinds.push_back(p.kind);
    }
    m.bindings.resize(m.controller->clips.size());
    for (size_t c = 0; c < m.controller->clips.size(); ++c) {
        const auto& tracks = m.controller->clips[c].tracks;
        m.bindings[c].tracks.resize(tracks.size());
        m.bindings[c].handles.resize(tracks.size());
        for (size_t t = 0; t < tracks.size(); ++t) {
            Impl::Binding& b = m.bindings[c].tracks[t];
            b.track = &tracks[t];
            b.property = tracks[t].property;
            b.constant = tracks[t].constant;
            b.rgba = tracks[t].channels == 4;
        }
    }
    m.leaves.clear();
    m.conditions.clear();
    m.leaveRanges.assign(m.controller->layers.size(), {});
    for (size_t l = 0; l < m.controller->layers.size(); ++l) {
        const AnimLayer& layer = m.controller->layers[l];
        for (size_t st = 0; st < layer.states.size(); ++st) {
            const auto first = static_cast<std::uint32_t>(m.leaves.size());
            for (const AnimTransition& t : layer.transitions) {
                if (!Impl::Leaves(t, static_cast<int>(st))) continue;
                m.leaves.push_back({t.to, t.exitTime, t.hasExitTime, static_cast<std::uint32_t>(m.conditions.size()),
                                    static_cast<std::uint32_t>(t.conditions.size())});
                for (const AnimCondition& c : t.conditions)
                    m.conditions.push_back(
                        {c, m.controller->parameters[static_cast<size_t>(c.parameter)].kind == AnimParamKind::Trigger});
            }
            m.leaveRanges[l].emplace_back(first, static_cast<std::uint32_t>(m.leaves.size()));
        }
    }
    m.layers.resize(m.controller->layers.size());
    for (size_t l = 0; l < m.layers.size(); ++l) m.Enter(l, m.controller->layers[l].defaultState);
}

const AnimatorControllerRef& Animator::controller() const { return impl_->controller; }

namespace {
const char* KindName(AnimParamKind k) {
    switch (k) {
    case AnimParamKind::Bool: return "bool";
    case AnimParamKind::Float: return "float";
    case AnimParamKind::Int: return "int";
    case AnimParamKind::Trigger: return "trigger";
    }
    return "?";
}
} // namespace

float* Animator::Impl::Slot(const Animator& a, int index, std::string_view name, AnimParamKind want, bool triggerOk) {
    const AnimParameter* p = index < 0 ? nullptr : &controller->parameters[static_cast<size_t>(index)];
    const bool fits = p && (p->kind == want || (triggerOk && p->kind == AnimParamKind::Trigger));
    if (fits) return &values[static_cast<size_t>(index)];
    if (warned.insert(std::string(name)).second) {
        const std::string who = "Animator \"" + a.name() + "\": parameter \"" + std::string(name) + "\" ";
        Log::Line(p ? who + "is a " + KindName(p->kind) + ", not a " + KindName(want) : who + "does not exist");
    }
    return nullptr;
}

void Animator::SetBool(std::string_view n, bool v) {
    if (float* s = impl_->Slot(*this, n, AnimParamKind::Bool, false)) *s = v ? 1.0f : 0.0f;
}
bool Animator::GetBool(std::string_view n) const {
    const float* s = impl_->Slot(*this, n, AnimParamKind::Bool, true);
    return s && *s != 0;
}
void Animator::SetFloat(std::string_view n, float v) {
    if (float* s = impl_->Slot(*this, n, AnimParamKind::Float, false)) *s = v;
}
float Animator::GetFloat(std::string_view n) const {
    const float* s = impl_->Slot(*this, n, AnimParamKind::Float, false);
    return s ? *s : 0.0f;
}
void Animator::SetInteger(std::string_view n, int v) {
    if (float* s = impl_->Slot(*this, n, AnimParamKind::Int, false)) *s = static_cast<float>(v);
}
int Animator::GetInteger(std::string_view n) const {
    const float* s = impl_->Slot(*this, n, AnimParamKind::Int, false);
    return s ? static_cast<int>(std::lround(*s)) : 0;
}
void Animator::SetTrigger(std::string_view n) {
    if (float* s = impl_->Slot(*this, n, AnimParamKind::Trigger, false)) *s = 1.0f;
}
void Animator::ResetTrigger(std::string_view n) {
    if (float* s = impl_->Slot(*this, n, AnimParamKind::Trigger, false)) *s = 0.0f;
}
bool Animator::HasParameter(std::string_view n) const { return impl_->Param(n) != nullptr; }

void Animator::SetBool(const AnimParam& p, bool v) {
    if (float* s = impl_->Slot(*this, p, AnimParamKind::Bool, false)) *s = v ? 1.0f : 0.0f;
}
bool Animator::GetBool(const AnimParam& p) const {
    const float* s = impl_->Slot(*this, p, AnimParamKind::Bool, true);
    return s && *s != 0;
}
void Animator::SetFloat(const AnimParam& p, float v) {
    if (float* s = impl_->Slot(*this, p, AnimParamKind::Float, false)) *s = v;
}
float Animator::GetFloat(const AnimParam& p) const {
    const float* s = impl_->Slot(*this, p, AnimParamKind::Float, false);
    return s ? *s : 0.0f;
}

void Animator::Play(const std::string& state, int layer) {
    Impl& m = *impl_;
    if (!m.controller || layer < 0 || layer >= layerCount()) {
        if (m.warned.insert("layer " + std::to_string(layer)).second)
            Log::Line("Animator \"" + name() + "\": no layer " + std::to_string(layer));
        return;
    }
    const int s = m.controller->layers[static_cast<size_t>(layer)].FindState(state);
    if (s < 0) {
        if (m.warned.insert("state " + state).second)
            Log::Line("Animator \"" + name() + "\": state \"" + state + "\" does not exist");
        return;
    }
    m.Enter(static_cast<size_t>(layer), s);
}

std::string Animator::CurrentStateName(int layer) const {
    const Impl& m = *impl_;
    if (!m.controller || layer < 0 || layer >= layerCount()) return {};
    const auto& l = m.controller->layers[static_cast<size_t>(layer)];
    return l.states[static_cast<size_t>(m.layers[static_cast<size_t>(layer)].state)].name;
}

bool Animator::IsInState(std::string_view state, int layer) const {
    const Impl& m = *impl_;
    if (!m.controller || layer < 0 || layer >= layerCount()) return false;
    const auto& l = m.controller->layers[static_cast<size_t>(layer)];
    return l.states[static_cast<size_t>(m.layers[static_cast<size_t>(layer)].state)].name == state;
}

float Animator::NormalizedTime(int layer) const {
    const Impl& m = *impl_;
    if (!m.controller || layer < 0 || layer >= layerCount()) return 0;
    const Impl::Layer& L = m.layers[static_cast<size_t>(layer)];
    const AnimState& st = m.controller->layers[static_cast<size_t>(layer)].states[static_cast<size_t>(L.state)];
    const float len = st.clip >= 0 ? m.controller->clips[static_cast<size_t>(st.clip)].length : 1.0f;
    return L.time / len;
}

int Animator::layerCount() const { return static_cast<int>(impl_->layers.size()); }

void Animator::Evaluate(float seconds) {
    Impl& m = *impl_;
    if (!m.controller) return;
    for (size_t li = 0; li < m.layers.size(); ++li) {
        Impl::Layer& L = m.layers[li];

        const float len = L.length;
        const bool loop = L.loop;
        const float prev = L.time / len;
        L.time += seconds * speed * L.rate;
        const float now = L.time / len;

        // At most one transition per layer and evaluation, the first that holds.
        for (const Impl::Leave* tp = L.leavesBegin; tp != L.leavesEnd; ++tp) {
            const Impl::Leave& t = *tp;
            if (t.hasExitTime && !ExitReached(prev, now, t.exitTime, loop, L.entered)) continue;
            const Impl::Condition* conds = m.conditions.data() + t.firstCondition;
            bool ok = true;
            for (std::uint32_t i = 0; i < t.conditionCount; ++i)
                ok = ok && ConditionHolds(conds[i].c, m.values[static_cast<size_t>(conds[i].c.parameter)]);
            if (!ok) continue;
            for (std::uint32_t i = 0; i < t.conditionCount; ++i)
                if (conds[i].trigger) m.values[static_cast<size_t>(conds[i].c.parameter)] = 0; // a trigger is spent by the transition it fires
            m.Enter(li, t.to); // points the layer at another list: leave the loop at once
            break;
        }
        if (L.time != 0) L.entered = false;

        // Pose of the (possibly new) current state.
        if (!L.clip) continue;
        const float t = SampleTime(L.length, L.loop, L.time, L.laps);
        Impl::ClipBindings& cb = *L.binds;
        if (cb.livesSeen != Object::LivesEnded()) {
            // Something was destroyed since: drop the targets that went with it.
            cb.livesSeen = Object::LivesEnded();
            for (size_t i = 0; i < cb.tracks.size(); ++i) {
                Impl::Binding& b = cb.tracks[i];
                if (!b.resolved) continue;
                b.target = cb.handles[i].transform.get();
                b.owner = cb.handles[i].graphicOwner.get();
            }
        }
        for (size_t i = 0; i < cb.tracks.size(); ++i) {
            Impl::Binding& b = cb.tracks[i];
            if (!b.resolved) [[unlikely]] {
                const AnimClip& c = *L.clip;
                const AnimTrack& track = *b.track;
                b.resolved = true;
                Transform* tr = track.path.empty() ? &transform() : transform().Find(track.path);
                if (!tr) {
                    Log::Line("Animator \"" + name() + "\": clip \"" + c.name + "\": no child \"" + track.path + "\"");
                    continue;
                }
                cb.handles[i].transform = tr;
                b.target = tr;
                if (track.property == AnimProperty::Sprite || track.property == AnimProperty::Color) {
                    const AnimGraphic graphic = FindAnimGraphic(tr->gameObject());
                    cb.handles[i].graphicOwner = graphic.owner;
                    b.owner = graphic.owner;
                    b.sprite = graphic.sprite;
                    b.color = graphic.color;
                    if (!graphic.owner)
                        Log::Line("Animator \"" + name() + "\": clip \"" + c.name + "\": \"" + track.path +
                                  "\" has nothing drawn to animate");
                }
            }
            Transform* tr = b.target;
            if (!tr) continue;
            const bool changed = Impl::Resample(b, t);
            const float* v = b.value;
            switch (b.property) {
            case AnimProperty::LocalPosition:
            case AnimProperty::LocalScale: {
                if (!changed && b.settled && tr->version() == b.seen) break;
                const Vector3 value{v[0], v[1], v[2]};
                const bool pos = b.property == AnimProperty::LocalPosition;
                b.settled = Near(pos ? tr->localPosition() : tr->localScale(), value);
                if (b.settled) b.seen = tr->version();
                else if (pos) tr->SetLocalPosition(value);
                else tr->SetLocalScale(value);
                break;
            }
            case AnimProperty::LocalRotation: {
                if (!changed && b.settled && tr->version() == b.seen) break;
                if (!b.hasTurn || b.turnBits != std::bit_cast<std::uint32_t>(v[0])) {
                    b.hasTurn = true;
                    b.turnBits = std::bit_cast<std::uint32_t>(v[0]);
                    b.turn = Quaternion::AboutZ(v[0]);
                }
                const Quaternion q = b.turn;
                const Quaternion old = tr->localRotation();
                b.settled = Near(old.x, q.x) && Near(old.y, q.y) && Near(old.z, q.z) && Near(old.w, q.w);
                if (b.settled) b.seen = tr->version();
                else tr->SetLocalRotation(q);
                break;
            }
            case AnimProperty::Sprite:
                if (b.owner && b.sprite) {
                    // Assigning the same sprite would only churn its reference count.
                    if (*b.sprite != *b.frame) *b.sprite = *b.frame;
                }
                break;
            case AnimProperty::Color:
                if (b.owner && b.color) {
                    Color& col = *b.color;
                    // An rgb track leaves alpha to game code (fades, blinks).
                    col = Color{v[0], v[1], v[2], b.rgba ? v[3] : col.a};
                }
                break;
            }
        }
    }
}

} // namespace lb
