#pragma once

#include <vector>

#include "engine/puppet/Rig.h"
#include "engine/puppet/RigPose.h"
#include "engine/puppet/Spring.h"

namespace engine::puppet {

// Hair and cloth that trail her moves: each of the rig's followers is a point hung from a node
// (a lock's tip from her head, the hem from her hips) chased by a damped spring on each axis.
// How far the spring lags where the node puts the point becomes its output parameter, so a
// turn swings the locks, a hop lifts the tips on the way down, and all of it dies out once she
// holds still.
class FollowThrough {
  public:
    explicit FollowThrough(const Rig& rig);

    // Chases where `pose` (her last resolved pose) puts each point and adds the lags to the
    // outputs in `values`. The first call starts every spring where its point is.
    void Apply(const Rig& rig, const RigPose& pose, std::vector<float>& values,
               float deltaSeconds);

  private:
    struct Chase {
        Spring x, y;
    };
    std::vector<Chase> _chases;
    bool _started = false;
};

}  // namespace engine::puppet
