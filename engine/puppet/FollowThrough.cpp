/*
 * Turns how far spring-driven points trail the pose into offsets on parameter values, with springs
 * that carry their state from call to call.
 */
#include "engine/puppet/FollowThrough.h"

#include <algorithm>

namespace engine::puppet {

FollowThrough::FollowThrough(const Rig& rig) {
    _chases.reserve(rig.followers.size());
    for (const auto& f : rig.followers) {
        _chases.push_back({Spring(f.frequency, f.damping), Spring(f.frequency, f.damping)});
    }
}

void FollowThrough::Apply(const Rig& rig, const RigPose& pose, std::vector<float>& values,
                          float deltaSeconds) {
    // Chases pair with followers by index, so pass the rig the constructor saw.
    for (size_t i = 0; i < _chases.size(); ++i) {
        const Rig::Follower& f = rig.followers[i];
        double x = f.x, y = f.y;
        cairo_matrix_transform_point(&pose.Node(size_t(f.node)).world, &x, &y);
        Chase& chase = _chases[i];
        if (!_started) {
            chase.x.Reset(float(x));
            chase.y.Reset(float(y));
        }
        chase.x.Step(float(x), deltaSeconds);
        chase.y.Step(float(y), deltaSeconds);
        const float lag = f.gainX * (chase.x.Value() - float(x)) +
                          f.gainY * (chase.y.Value() - float(y));
        // Added to what is there, so followers can share an output; with limit 5 a lag of -8 adds
        // -5.
        values[size_t(f.output)] += std::clamp(lag, -f.limit, f.limit);
    }
    _started = true;
}

}  // namespace engine::puppet
