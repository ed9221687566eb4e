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

namespace {

// What one clip track writes, resolved on the clip's first evaluation. Each kind of
// track has a list of its own, evaluated by its own loop: a binding holds only what its
// kind needs, and an evaluation does not ask every binding what it is.
//
// The key segment a binding last sampled is copied from the track: while the clip time
// stays in [from, to) its key is `key` and the track is not read at all.
struct Segment {
    const AnimTrack* track = nullptr;
    float from = 1, to = 0; // empty until the first sample
    float keyTime = 0, span = 0;
    std::uint32_t key = 0;
    // The clip time of the last sample: a constant track or an unchanged time (held past
    // the end, paused) is not sampled again.
    std::uint32_t timeBits = 0;
    bool sampled = false;
    bool constant = false;
    bool lastKey = false; // the segment is the last key, held
};
// A track of N numbers: the key's value, the difference to the next key's and the last sample.
template <int N> struct Numbers : Segment {
    float base[N] = {};
    float delta[N] = {};
    float value[N] = {};
};
// A transform value. `settled`: the target held this value at the last evaluation
// (nothing was written) and its change counter read `seen`; while neither the value nor
// the counter moves, the same check would find the same, so the binding is skipped.
template <int N> struct Pose : Numbers<N> {
    Transform* target = nullptr;
    unsigned seen = 0;
    bool settled = false;
};
using Move = Pose<3>; // a position or a scale
struct Turn : Pose<1> {
    // The turn last made from the angle: a held angle is not turned into a quaternion again.
    bool hasTurn = false;
    std::uint32_t turnBits = 0; // the angle's bits: -0 and 0 make different turns
    Quaternion turn;
};
// Sprites and colours write into a slot of the drawing component (null once it is gone).
struct Frame : Segment {
    SpriteRef* slot = nullptr;
    const SpriteRef* frame = nullptr; // the key's sprite
};
struct Tint : Numbers<4> {
    Color* slot = nullptr;
    bool rgba = false;
};
// The handles tell when a target is gone; while none has gone anywhere since the lists
// were last checked (Object::LivesEnded), the raw pointers are used as they are.
struct Kept {
    Ref<Transform> transform;
    Ref<Component> owner; // the drawing component of a sprite or colour track
    void* slot = nullptr; // its slot as found
};
template <class B> struct List {
    std::vector<B> items;
    std::vector<Kept> kept; // [item]
};
struct ClipBindings {
    bool resolved = false;
    // Tracks that write different things on one target do not depend on each other's
    // order; tracks of one kind keep the clip's order (on one target the last one wins).
    List<Move> positions, scales;
    List<Turn> turns;
    List<Frame> frames;
    List<Tint> tints;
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
} // namespace

struct Animator::Impl {
    static constexpr std::uint64_t kNotChecked = ~std::uint64_t{0};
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
        // Conditions read only parameters: while none was written since the last check
        // (`paramWrites` read `checkedAt`), those that failed still fail, and only the
        // transitions whose conditions held (bits of `held`, in order) can fire, once
        // their exit time comes.
        std::uint64_t checkedAt = kNotChecked;
        std::uint64_t held = 0;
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
        L.checkedAt = kNotChecked;
    }
    static bool Leaves(const AnimTransition& t, int state) {
        return t.from == state || (t.from == AnimTransition::kAnyState && (t.to != state || t.canTransitionToSelf));
    }

    AnimatorControllerRef controller;
    std::uint64_t serial = 0; // the controller's (0 without one: no controller has it)
    std::vector<float> values;
    std::vector<AnimParamKind> kinds; // [parameter], beside the values
    // Counts the writes that changed a parameter's bits (a trigger spent counts too).
    std::uint64_t paramWrites = 0;
    std::vector<Layer> layers;
    std::vector<ClipBindings> bindings; // [clip]
    std::vector<Leave> leaves;
    std::vector<Condition> conditions;
    std::vector<std::vector<std::pair<std::uint32_t, std::uint32_t>>> leaveRanges; // [layer][state]: in `leaves`
    std::set<std::string, std::less<>> warned;

    void Write(float* slot, float v) {
        if (!slot) return;
        if (std::bit_cast<std::uint32_t>(*slot) != std::bit_cast<std::uint32_t>(v)) ++paramWrites;
        *slot = v;
    }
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
    // The transition of layer `li` that fires this evaluation, or null.
    // `before`: the layer's time before this evaluation advanced it.
    const Leave* Firing(Layer& L, float before);
    // Finds the targets of a clip's tracks, in the clip's order, on its first evaluation.
    void Resolve(const Animator& a, ClipBindings& cb, const AnimClip& clip);
    static void Refresh(ClipBindings& cb);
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

// Whether the binding needs a new sample at clip time t (and notes t as sampled).
bool Due(Segment& s, float t) {
    const std::uint32_t bits = std::bit_cast<std::uint32_t>(t);
    if (s.sampled && (s.constant || s.timeBits == bits)) return false;
    s.timeBits = bits;
    return true;
}

// Moves the segment to the key t falls in; returns that key.
size_t Seek(Segment& s, float t) {
    const auto& k = s.track->keys;
    const size_t i = KeyAt(k, t, s.key);
    s.key = static_cast<std::uint32_t>(i);
    s.lastKey = i + 1 >= k.size();
    // Before the first key the first one holds, as after the last the last one does.
    s.from = i == 0 ? -std::numeric_limits<float>::infinity() : k[i].time;
    s.to = s.lastKey ? std::numeric_limits<float>::infinity() : k[i + 1].time;
    s.keyTime = k[i].time;
    s.span = s.lastKey ? 0.0f : k[i + 1].time - k[i].time;
    return i;
}

// Brings a track of numbers up to clip time t: linear interpolation between the segment's
// keys (held at a key, before the first and after the last), the same operations as on the
// keys themselves. True when the value's bits changed.
template <int N> bool Resample(Numbers<N>& b, float t) {
    if (!Due(b, t)) return false;
    if (!(t >= b.from && t < b.to)) {
        const auto& k = b.track->keys;
        const size_t i = Seek(b, t);
        for (int c = 0; c < N; ++c) {
            b.base[c] = k[i].value[c];
            b.delta[c] = b.lastKey ? 0.0f : k[i + 1].value[c] - k[i].value[c];
        }
    }
    const bool first = !b.sampled;
    b.sampled = true;
    float v[N];
    if (b.lastKey || t <= b.keyTime) {
        for (int c = 0; c < N; ++c) v[c] = b.base[c];
    } else {
        const float f = b.span > 0 ? (t - b.keyTime) / b.span : 1.0f;
        for (int c = 0; c < N; ++c) v[c] = b.base[c] + b.delta[c] * f;
    }
    bool changed = first;
    for (int c = 0; c < N; ++c) {
        changed = changed || std::bit_cast<std::uint32_t>(v[c]) != std::bit_cast<std::uint32_t>(b.value[c]);
        b.value[c] = v[c];
    }
    return changed;
}

bool Near(Quaternion a, Quaternion b) { return Near(a.x, b.x) && Near(a.y, b.y) && Near(a.z, b.z) && Near(a.w, b.w); }

template <bool kPosition> void ApplyMoves(std::vector<Move>& list, float t) {
    for (Move& b : list) {
        Transform* tr = b.target;
        if (!tr) continue;
        const bool changed = Resample(b, t);
        if (!changed && b.settled && tr->version() == b.seen) continue;
        const Vector3 value{b.value[0], b.value[1], b.value[2]};
        b.settled = Near(kPosition ? tr->localPosition() : tr->localScale(), value);
        if (b.settled) b.seen = tr->version();
        else if (kPosition) tr->SetLocalPosition(value);
        else tr->SetLocalScale(value);
    }
}

void ApplyTurns(std::vector<Turn>& list, float t) {
    for (Turn& b : list) {
        Transform* tr = b.target;
        if (!tr) continue;
        const bool changed = Resample(b, t);
        if (!changed && b.settled && tr->version() == b.seen) continue;
        const std::uint32_t angle = std::bit_cast<std::uint32_t>(b.value[0]);
        if (!b.hasTurn || b.turnBits != angle) {
            b.hasTurn = true;
            b.turnBits = angle;
            b.turn = Quaternion::AboutZ(b.value[0]);
        }
        b.settled = Near(tr->localRotation(), b.turn);
        if (b.settled) b.seen = tr->version();
        else tr->SetLocalRotation(b.turn);
    }
}

void ApplyFrames(std::vector<Frame>& list, float t) {
    for (Frame& b : list) {
        if (!b.slot) continue;
        if (Due(b, t)) {
            if (!(t >= b.from && t < b.to)) b.frame = &b.track->keys[Seek(b, t)].sprite;
            b.sampled = true;
        }
        // Assigning the same sprite would only churn its reference count.
        if (*b.slot != *b.frame) *b.slot = *b.frame;
    }
}

void ApplyTints(std::vector<Tint>& list, float t) {
    for (Tint& b : list) {
        if (!b.slot) continue;
        Resample(b, t);
        Color& col = *b.slot;
        // An rgb track leaves alpha to game code (fades, blinks).
        col = Color{b.value[0], b.value[1], b.value[2], b.rgba ? b.value[3] : col.a};
    }
}

// Points the live pointers of a list at what its handles still reach.
template <class B, class Live> void RefreshList(List<B>& list, Live live) {
    for (size_t i = 0; i < list.items.size(); ++i) live(list.items[i], list.kept[i]);
}

} // namespace

void Animator::Impl::Refresh(ClipBindings& cb) {
    auto pose = [](auto& b, const Kept& k) { b.target = k.transform.get(); };
    RefreshList(cb.positions, pose);
    RefreshList(cb.scales, pose);
    RefreshList(cb.turns, pose);
    RefreshList(cb.frames, [](Frame& b, const Kept& k) {
        b.slot = k.transform.get() && k.owner.get() ? static_cast<SpriteRef*>(k.slot) : nullptr;
    });
    RefreshList(cb.tints, [](Tint& b, const Kept& k) {
        b.slot = k.transform.get() && k.owner.get() ? static_cast<Color*>(k.slot) : nullptr;
    });
}

void Animator::Impl::Resolve(const Animator& a, ClipBindings& cb, const AnimClip& clip) {
    cb.resolved = true;
    for (const AnimTrack& track : clip.tracks) {
        Transform* tr = track.path.empty() ? &a.transform() : a.transform().Find(track.path);
        if (!tr) {
            Log::Line("Animator \"" + a.name() + "\": clip \"" + clip.name + "\": no child \"" + track.path + "\"");
            continue;
        }
        auto pose = [&](auto& list) {
            auto& b = list.items.emplace_back();
            b.track = &track;
            b.constant = track.constant;
            b.target = tr;
            list.kept.push_back({tr, {}, nullptr});
        };
        switch (track.property) {
        case AnimProperty::LocalPosition: pose(cb.positions); continue;
        case AnimProperty::LocalScale: pose(cb.scales); continue;
        case AnimProperty::LocalRotation: pose(cb.turns); continue;
        case AnimProperty::Sprite:
        case AnimProperty::Color: break;
        }
        const AnimGraphic graphic = FindAnimGraphic(tr->gameObject());
        if (!graphic.owner) {
            Log::Line("Animator \"" + a.name() + "\": clip \"" + clip.name + "\": \"" + track.path +
                      "\" has nothing drawn to animate");
            continue;
        }
        if (track.property == AnimProperty::Sprite) {
            if (!graphic.sprite) continue; // a drawing without a sprite: nothing to step
            Frame& b = cb.frames.items.emplace_back();
            b.track = &track;
            b.constant = track.constant;
            b.slot = graphic.sprite;
            cb.frames.kept.push_back({tr, graphic.owner, graphic.sprite});
        } else {
            if (!graphic.color) continue;
            Tint& b = cb.tints.items.emplace_back();
            b.track = &track;
            b.constant = track.constant;
            b.slot = graphic.color;
            b.rgba = track.channels == 4;
            cb.tints.kept.push_back({tr, graphic.owner, graphic.color});
        }
    }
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
        // Room for every track of its kind, so the first evaluation's lists allocate nothing.
        size_t count[5] = {};
        for (const AnimTrack& t : m.controller->clips[c].tracks) ++count[static_cast<size_t>(t.property)];
        ClipBindings& cb = m.bindings[c];
        auto room = [](auto& list, size_t n) {
            list.items.reserve(n);
            list.kept.reserve(n);
        };
        room(cb.positions, count[static_cast<size_t>(AnimProperty::LocalPosition)]);
        room(cb.turns, count[static_cast<size_t>(AnimProperty::LocalRotation)]);
        room(cb.scales, count[static_cast<size_t>(AnimProperty::LocalScale)]);
        room(cb.frames, count[static_cast<size_t>(AnimProperty::Sprite)]);
        room(cb.tints, count[static_cast<size_t>(AnimProperty::Color)]);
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
    impl_->Write(impl_->Slot(*this, n, AnimParamKind::Bool, false), v ? 1.0f : 0.0f);
}
bool Animator::GetBool(std::string_view n) const {
    const float* s = impl_->Slot(*this, n, AnimParamKind::Bool, true);
    return s && *s != 0;
}
void Animator::SetFloat(std::string_view n, float v) {
    impl_->Write(impl_->Slot(*this, n, AnimParamKind::Float, false), v);
}
float Animator::GetFloat(std::string_view n) const {
    const float* s = impl_->Slot(*this, n, AnimParamKind::Float, false);
    return s ? *s : 0.0f;
}
void Animator::SetInteger(std::string_view n, int v) {
    impl_->Write(impl_->Slot(*this, n, AnimParamKind::Int, false), static_cast<float>(v));
}
int Animator::GetInteger(std::string_view n) const {
    const float* s = impl_->Slot(*this, n, AnimParamKind::Int, false);
    return s ? static_cast<int>(std::lround(*s)) : 0;
}
void Animator::SetTrigger(std::string_view n) {
    impl_->Write(impl_->Slot(*this, n, AnimParamKind::Trigger, false), 1.0f);
}
void Animator::ResetTrigger(std::string_view n) {
    impl_->Write(impl_->Slot(*this, n, AnimParamKind::Trigger, false), 0.0f);
}
bool Animator::HasParameter(std::string_view n) const { return impl_->Param(n) != nullptr; }

void Animator::SetBool(const AnimParam& p, bool v) {
    impl_->Write(impl_->Slot(*this, p, AnimParamKind::Bool, false), v ? 1.0f : 0.0f);
}
bool Animator::GetBool(const AnimParam& p) const {
    const float* s = impl_->Slot(*this, p, AnimParamKind::Bool, true);
    return s && *s != 0;
}
void Animator::SetFloat(const AnimParam& p, float v) {
    impl_->Write(impl_->Slot(*this, p, AnimParamKind::Float, false), v);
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

const Leave* Animator::Impl::Firing(Layer& L, float before) {
    // Normalized times, only worked out for a transition with an exit time to test.
    auto exitReached = [&L, before](const Leave& t) {
        return ExitReached(before / L.length, L.time / L.length, t.exitTime, L.loop, L.entered);
    };
    if (L.checkedAt == paramWrites) {
        // Nothing a condition reads moved: only those that held may fire, when their exit
        // time comes, the first in the controller's order.
        for (std::uint64_t h = L.held; h != 0; h &= h - 1) {
            const Leave& t = L.leavesBegin[std::countr_zero(h)];
            if (!t.hasExitTime || exitReached(t)) return &t;
        }
        return nullptr;
    }
    // At most one transition per layer and evaluation, the first that holds.
    std::uint64_t held = 0;
    const auto count = static_cast<size_t>(L.leavesEnd - L.leavesBegin);
    for (size_t j = 0; j < count; ++j) {
        const Leave& t = L.leavesBegin[j];
        const Condition* conds = conditions.data() + t.firstCondition;
        bool ok = true;
        for (std::uint32_t i = 0; i < t.conditionCount && ok; ++i)
            ok = ConditionHolds(conds[i].c, values[static_cast<size_t>(conds[i].c.parameter)]);
        if (!ok) continue;
        if (j < 64) held |= std::uint64_t{1} << j;
        if (t.hasExitTime && !exitReached(t)) continue;
        return &t;
    }
    // Past 64 transitions out of one state the list is checked whole every time.
    if (count <= 64) {
        L.checkedAt = paramWrites;
        L.held = held;
    }
    return nullptr;
}

void Animator::Evaluate(float seconds) {
    Impl& m = *impl_;
    if (!m.controller) return;
    for (size_t li = 0; li < m.layers.size(); ++li) {
        Impl::Layer& L = m.layers[li];

        const float before = L.time;
        L.time += seconds * speed * L.rate;

        if (const Leave* t = m.Firing(L, before)) {
            const Condition* conds = m.conditions.data() + t->firstCondition;
            for (std::uint32_t i = 0; i < t->conditionCount; ++i)
                if (conds[i].trigger) // a trigger is spent by the transition it fires
                    m.Write(&m.values[static_cast<size_t>(conds[i].c.parameter)], 0.0f);
            m.Enter(li, t->to);
        }
        if (L.time != 0) L.entered = false;

        // Pose of the (possibly new) current state.
        if (!L.clip) continue;
        const float t = SampleTime(L.length, L.loop, L.time, L.laps);
        ClipBindings& cb = *L.binds;
        if (!cb.resolved) [[unlikely]]
            m.Resolve(*this, cb, *L.clip);
        if (cb.livesSeen != Object::LivesEnded()) {
            // Something was destroyed since: drop the targets that went with it.
            cb.livesSeen = Object::LivesEnded();
            Impl::Refresh(cb);
        }
        ApplyMoves<true>(cb.positions.items, t);
        ApplyMoves<false>(cb.scales.items, t);
        ApplyTurns(cb.turns.items, t);
        ApplyFrames(cb.frames.items, t);
        ApplyTints(cb.tints.items, t);
    }
}

} // namespace lb
