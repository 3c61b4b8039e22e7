#pragma once

#include <cairo.h>

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/puppet/Animator.h"
#include "engine/puppet/FollowThrough.h"
#include "engine/puppet/PartSurfaces.h"
#include "engine/puppet/Rig.h"
#include "engine/puppet/RigPose.h"
#include "engine/puppet/Spring.h"
#include "engine/puppet/VoiceMouth.h"

namespace engine::puppet {

// A loaded model with its runtime state: idle breathing and sway always underneath, triggered
// motions over it, look-at, blink, the voice's mouth and the lagging hair and ribbon. Given the
// same inputs and frame times it always arrives at the same pose.
class Character {
  public:
    // Reads DIR/rig.json, the SVG it names and DIR/motions/*.json (a motion is named after its
    // file). Throws std::runtime_error naming the file and the reason.
    static std::unique_ptr<Character> Load(const std::filesystem::path& dir);
    ~Character();

    Animator& GetAnimator() { return _animator; }
    const Animator& GetAnimator() const { return _animator; }
    // -1..1 each, +y up; (0, 0) looks straight ahead. Followed smoothly.
    void SetLookTarget(float x, float y);
    // 0 open .. 1 shut; the eyes close by the larger of this and the motion's EyeClose.
    void SetBlink(float closure);
    // The voice this frame; its mouth shows over the motion's while a line plays.
    void SetVoice(const VoiceSound& sound);
    void Update(float deltaSeconds);
    // Seconds of Update so far.
    double Time() const { return _time; }
    // The resolved value of a parameter after the last Update (0 for an unknown name).
    float Param(std::string_view name) const;

    // --- drawing and hit tests (model units) ---------------------------------------------------
    const Rig& GetRig() const { return _rig; }
    const RigPose& Pose() const { return _pose; }
    PartSurfaces& Surfaces() { return *_surfaces; }
    // Draws her with the context's matrix mapping model units to the device.
    void Draw(cairo_t* cr, double alpha = 1);
    // Names of the hit areas under a model point, front to back, each once, at most `max`.
    std::vector<std::string> HitTest(double x, double y, size_t max = 4) const;
    // The distinct hit-area names, in rig order.
    std::vector<std::string> HitAreaNames() const;
    // Bounding box (model units) of the visible areas of that name; false when none is visible.
    // When the areas lie apart so that the box's centre misses them, the box of the largest
    // one: a tap at the centre of the box always hits the name.
    bool HitAreaBounds(std::string_view name, double box[4]) const;

    // Holds a parameter at a value over everything else (dev tools); ClearOverrides lets go.
    void SetOverride(std::string_view name, float value);
    void ClearOverrides();

  private:
    Character(Rig rig, std::unique_ptr<PartSurfaces> surfaces);
    void AddMotionFile(const std::filesystem::path& file);
    void ApplyIdle(std::vector<float>& values) const;
    void ApplyLook(std::vector<float>& values);
    void ApplySecondary(std::vector<float>& values, float deltaSeconds);
    float& At(std::vector<float>& values, int index) const;
    int DrawnMouth(int shape) const;

    Rig _rig;
    std::unique_ptr<PartSurfaces> _surfaces;
    Animator _animator;
    RigPose _pose;
    std::vector<float> _rest;
    std::vector<float> _values;
    std::vector<std::pair<int, float>> _overrides;
    double _time = 0;
    float _phases[3] = {0, 0, 0};

    float _lookX = 0, _lookY = 0;
    Spring _lookSpringX{13.0f, 1.0f}, _lookSpringY{13.0f, 1.0f};
    float _blink = 0;
    VoiceSound _voice;
    VoiceMouth _mouth;
    std::vector<int> _mouthDrawings;  // MouthShape values the rig has a drawing for
    Spring _hair{9.0f, 0.45f}, _ribbon{12.0f, 0.35f};
    bool _settled = false;  // the secondary springs start where their drivers are
    // "BlinkHold" where the rig has it (-1 where not): 1 keeps the blink off, as when she is
    // startled and stares.
    int _blinkHold = -1;
    FollowThrough _followThrough{_rig};

    // Indices of the runtime-driven parameters.
    struct Driven {
        int bodyX, bodyY, bodyAngle, breath, headAngle, headX, headY, eyeBallX, eyeBallY, eyeClose,
            mouthShape, hairSway, ribbonSway;
    } _p{};
};

}  // namespace engine::puppet
