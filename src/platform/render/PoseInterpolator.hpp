#pragma once
// Smooth drawing between physics steps. Bodies are recorded after every step; a body that
// nothing else moved since is drawn between its last two step poses, by the fraction of a
// step that the frame clock has run past the last step. The camera, which follows bodies
// from frame code, is recorded each frame against the step count and drawn between its
// poses at the last two steps. Whatever hangs under a tracked transform moves with it.
// A body moved by frame code (a teleport, a respawn) is drawn where it is, and its next
// step starts from there.
#include "platform/Math.hpp"
#include "platform/Object.hpp"
#include "platform/render/Renderer.hpp"

#include <cstdint>
#include <utility>
#include <vector>

namespace lb {

class Transform;

class PoseInterpolator {
public:
    PoseInterpolator();
    // After a physics step: the transforms that carry a simulated body.
    void RecordStep(const std::vector<Transform*>& bodies);
    // Once per drawn frame, before corrections are asked for: the bodies simulated now (so
    // that a body's first step already starts from where it was drawn), the camera, and
    // the fraction (0..1) of a step run since the last one.
    void BeginFrame(const std::vector<Transform*>& bodies, Transform* camera, float stepFraction);
    // Drawn centre of the camera (its logic position when it is not tracked).
    Vector2 cameraCentre() const { return cameraDrawn_; }
    // Moves a logic pose to where it is drawn this frame; false when nothing applies.
    bool Correct(const Transform& t, Pose2D& pose) const;
    // Drops every record (scene change).
    void Reset();
    bool anyCorrection() const { return !active_.empty(); }
    // How far (world units) a correction of this frame moves anything: a renderer whose
    // logic bounds lie further than this outside the drawn view stays outside it. Infinite
    // when a body is drawn turned, since a turn moves far parts of it further.
    float maxShift() const { return maxShift_; }

private:
    struct Pose {
        Vector2 p;
        float angle = 0; // degrees about z
    };
    struct Track {
        const Transform* key = nullptr; // the transform it was made for, alive or not
        Ref<Transform> transform;
        Pose prev, curr, seen;
        bool seenValid = false;
        std::uint64_t stepSeen = 0;
    };
    struct Active {
        const Transform* transform;
        Vector2 from;       // logic position
        Vector2 to;         // drawn position
        float cosA, sinA;   // drawn angle minus logic angle
    };
    static Pose PoseOf(const Transform& t);
    // The track of t, made (blank, key set) when there is none; the bool says it was made.
    std::pair<Track*, bool> TrackOf(const Transform* t);

    // Sorted by key, in a vector whose room only ever grows: a body first seen in a drawn
    // frame costs no allocation once the level has had that many bodies at once.
    std::vector<Track> tracks_;
    std::vector<Active> active_;
    // When there are many: (transform, index into active_) sorted by transform, kept in a
    // reused vector so a drawn frame allocates nothing.
    std::vector<std::pair<const Transform*, std::size_t>> activeIndex_;
    std::uint64_t steps_ = 0;
    float maxShift_ = 0;
    const Transform* camera_ = nullptr;
    Vector2 cameraPrev_, cameraCurr_, cameraDrawn_;
    std::uint64_t cameraStep_ = 0;
};

} // namespace lb
