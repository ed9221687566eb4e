/*
 * Turns logic poses into drawn poses. RecordStep keeps the last two step poses of each body in
 * tracks_; BeginFrame compares them with the current pose and fills active_ with the corrections
 * for this frame; Correct applies the one that fits a transform or its nearest corrected ancestor.
 * BeginFrame also notes what pose it saw, which is how the next RecordStep learns that frame code
 * moved a body.
 */
#include "platform/render/PoseInterpolator.hpp"

#include "platform/Transform.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace lb {

namespace {
// Up to this many moving transforms a linear search beats hashing.
constexpr std::size_t kLinearSearchMax = 8;
// Room made at start for the bodies of a level and their corrections; more grows it.
constexpr std::size_t kReservedTracks = 256;
} // namespace

PoseInterpolator::PoseInterpolator() {
    tracks_.reserve(kReservedTracks);
    active_.reserve(kReservedTracks);
    activeIndex_.reserve(kReservedTracks);
}

// Binary search by address, inserting in place to keep the order. An insertion shifts or moves
// other tracks, so the returned pointer holds only until the next call that inserts.
std::pair<PoseInterpolator::Track*, bool> PoseInterpolator::TrackOf(const Transform* t) {
    auto it = std::lower_bound(tracks_.begin(), tracks_.end(), t,
                               [](const Track& k, const Transform* key) { return k.key < key; });
    if (it != tracks_.end() && it->key == t) return {&*it, false};
    it = tracks_.insert(it, Track{});
    it->key = t;
    return {&*it, true};
}

PoseInterpolator::Pose PoseInterpolator::PoseOf(const Transform& t) {
    return {t.position().xy(), t.rotation().ZAngle()};
}

void PoseInterpolator::RecordStep(const std::vector<Transform*>& bodies) {
    ++steps_;
    for (Transform* t : bodies) {
        const Pose now = PoseOf(*t);
        auto [track, fresh] = TrackOf(t);
        Track& k = *track;
        // The key alone is not enough: a new transform may sit at the address of a destroyed one,
        // and must not inherit its poses.
        if (fresh || k.transform.get() != t) {
            k = Track{};
            k.key = t;
            k.transform = t;
            k.prev = k.curr = now;
        } else {
            // Moved by frame code since the last step: the step starts from there.
            const bool moved = k.seenValid && (k.seen.p != k.curr.p || k.seen.angle != k.curr.angle);
            // If the last step ended at x = 2, frame code then put the body at 10 and this step
            // took it to 10.5, it is drawn from 10 to 10.5 instead of sweeping across from 2.
            k.prev = moved ? k.seen : k.curr;
            k.curr = now;
        }
        // The seen pose serves one step only; further steps in the same frame chain from curr.
        k.seenValid = false;
        k.stepSeen = steps_;
    }
    // Bodies that were not stepped this time (destroyed, disabled) are forgotten.
    std::erase_if(tracks_, [this](const Track& k) { return k.stepSeen != steps_; });
}

void PoseInterpolator::BeginFrame(const std::vector<Transform*>& bodies, Transform* camera, float alpha) {
    active_.clear();
    activeIndex_.clear();
    for (Transform* t : bodies) {
        auto [track, fresh] = TrackOf(t);
        if (!fresh && track->transform.get() == t) continue;
        Track& k = *track;
        k = Track{};
        k.key = t;
        k.transform = t;
        // Equal poses give no correction this frame, but the next step then has a starting point.
        k.prev = k.curr = PoseOf(*t);
        k.stepSeen = steps_;
    }
    for (Track& k : tracks_) {
        Transform* t = k.transform.get();
        if (!t) continue;
        const Pose now = PoseOf(*t);
        k.seen = now;
        k.seenValid = true;
        if (now.p != k.curr.p || now.angle != k.curr.angle) continue; // moved by frame code
        if (k.prev.p == k.curr.p && k.prev.angle == k.curr.angle) continue;
        const Vector2 to = k.prev.p + (k.curr.p - k.prev.p) * alpha;
        // Takes the shorter way round: from 350 to 10 degrees the plain difference is -340, the
        // remainder 20, so halfway is drawn at 360 and not at 180.
        float dA = std::remainder(k.curr.angle - k.prev.angle, 360.0f);
        const float drawnAngle = k.prev.angle + dA * alpha;
        const float delta = (drawnAngle - now.angle) * kDeg2Rad;
        active_.push_back({t, now.p, to, std::cos(delta), std::sin(delta)});
    }

    if (!camera) {
        camera_ = nullptr;
        return;
    }
    const Vector2 logic = camera->position().xy();
    if (camera != camera_) {
        camera_ = camera;
        // A newly seen camera has no earlier pose, so it is drawn at its logic position at first.
        cameraPrev_ = cameraCurr_ = logic;
        cameraStep_ = steps_;
    } else if (steps_ != cameraStep_) {
        // A step ran since the camera was last seen: its pose then belongs to that step.
        cameraPrev_ = cameraCurr_;
        cameraStep_ = steps_;
    }
    cameraCurr_ = logic;
    cameraDrawn_ = cameraPrev_ + (cameraCurr_ - cameraPrev_) * alpha;
    if (cameraDrawn_ != logic) active_.push_back({camera, logic, cameraDrawn_, 1, 0});
    maxShift_ = 0;
    for (const Active& a : active_) {
        // An unturned body has a delta of exactly 0, whose cosine and sine are exactly 1 and 0, so
        // exact comparison works.
        if (a.sinA != 0 || a.cosA != 1) {
            maxShift_ = std::numeric_limits<float>::infinity();
            break;
        }
        maxShift_ = std::max(maxShift_, Vector2::Distance(a.from, a.to));
    }
    // Below this size activeIndex_ stays empty, which tells Correct to search active_ directly.
    if (active_.size() > kLinearSearchMax) {
        for (std::size_t i = 0; i < active_.size(); ++i) activeIndex_.emplace_back(active_[i].transform, i);
        std::sort(activeIndex_.begin(), activeIndex_.end());
    }
}

bool PoseInterpolator::Correct(const Transform& t, Pose2D& pose) const {
    if (active_.empty()) return false;
    // The search climbs from t and stops at the first match, so a correction is applied once, even
    // if a higher ancestor has its own.
    for (const Transform* a = &t; a; a = a->parent()) {
        const Active* found = nullptr;
        if (activeIndex_.empty()) {
            for (const Active& c : active_)
                if (c.transform == a) found = &c;
        } else {
            auto it = std::lower_bound(activeIndex_.begin(), activeIndex_.end(), a,
                                       [](const auto& e, const Transform* t) { return e.first < t; });
            if (it != activeIndex_.end() && it->first == a) found = &active_[it->second];
        }
        if (found) {
            const Active& c = *found;
            auto rot = [&](Vector2 v) { return Vector2{v.x * c.cosA - v.y * c.sinA, v.x * c.sinA + v.y * c.cosA}; };
            // Turns the pose about the logic position, then places it at the drawn one: with from
            // (2,0), to (1,0) and no turn, an origin of (3,1) becomes (2,1).
            pose.origin = c.to + rot(pose.origin - c.from);
            pose.axisX = rot(pose.axisX);
            pose.axisY = rot(pose.axisY);
            return true;
        }
    }
    return false;
}

void PoseInterpolator::Reset() {
    // activeIndex_ may keep old entries: Correct returns early while active_ is empty, and
    // BeginFrame clears both.
    tracks_.clear();
    active_.clear();
    maxShift_ = 0;
    camera_ = nullptr;
}

} // namespace lb
