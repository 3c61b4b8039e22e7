/*
 * Builds a figure's pose frame by frame and answers hit tests against it. The look, blink and
 * voice setters only store clamped input. Update starts again from the rest values, layers idle,
 * motions, look, blink, voice mouth, secondary sway and overrides on them in that order, and then
 * resolves the pose. Draw and the hit queries read that resolved pose, so they reflect the last
 * Update or SetOverride and not input set since.
 */
#include "engine/puppet/Character.h"

#include <algorithm>
#include <cmath>
#include <random>
#include <stdexcept>

#include "engine/base/Log.h"

namespace engine::puppet {

namespace {

constexpr double kTwoPi = 6.283185307179586;

// Idle rhythms: breathing in and out, the head's sway, a very slight shift of weight.
constexpr double kBreathPeriod = 3.5;
// With periods of 3.5, 5.0 and 7.3 seconds, the three rhythms together come back to the same
// alignment only after 2555 seconds, so the idle does not look like a short loop.
constexpr double kHeadSwayPeriod = 5.0;
constexpr float kHeadSwayDegrees = 1.5f;
constexpr double kBodySwayPeriod = 7.3;
constexpr float kBodySwayUnits = 1.5f;

// How far the look-at target turns each part at full deflection.
constexpr float kLookEye = 1.0f;
constexpr float kLookHead = 0.35f;
constexpr float kLookHeadTilt = 1.5f;  // degrees
constexpr float kLookBody = 3.0f;      // model units

}  // namespace

// The body reads _rig and not the moved-from argument. _rig has to stay the first data member,
// because the initialiser of _followThrough reads it.
Character::Character(Rig rig, std::unique_ptr<PartSurfaces> surfaces)
    : _rig(std::move(rig)), _surfaces(std::move(surfaces)) {
    _rest = _rig.RestValues();
    _values = _rest;
    auto idx = [this](const char* name) { return _rig.ParameterIndex(name); };
    _p = {idx("BodyX"),      idx("BodyY"),    idx("BodyAngle"), idx("Breath"),   idx("HeadAngle"),
          idx("HeadX"),      idx("HeadY"),    idx("EyeBallX"),  idx("EyeBallY"), idx("EyeClose"),
          idx("MouthShape"), idx("HairSway"), idx("RibbonSway")};
    // Each value that a node's visibility compares MouthShape with counts as a shape the rig can
    // draw. Values may repeat, since DrawnMouth only searches the list.
    for (const auto& node : _rig.nodes) {
        if (node.visible && node.visible->parameter == _p.mouthShape && node.visible->equals) {
            _mouthDrawings.push_back(int(*node.visible->equals));
        }
    }
    _blinkHold = idx("BlinkHold");
    // Fixed seed: phases differ between rhythms but never between runs.
    std::mt19937 gen(20261224u);
    // The remainder is 0 to 99999, so a phase runs from 0 to just under a full turn; 25000 gives a
    // quarter turn. The standard fixes this generator's sequence but not that of its
    // distributions, so plain arithmetic keeps the phases equal across libraries.
    for (float& phase : _phases) phase = float(double(gen() % 100000) / 100000.0 * kTwoPi);
    // Gives drawing, hit tests and the first follow-through step a rest pose to read before any
    // Update has run.
    _pose.Resolve(_rig, _values);
}

Character::~Character() = default;

std::unique_ptr<Character> Character::Load(const std::filesystem::path& dir) {
    Rig rig = Rig::Load(dir / "rig.json");
    // The surfaces are built while the local rig is still whole; the next statement moves it into
    // the character.
    auto surfaces = std::make_unique<PartSurfaces>(dir / rig.svg, rig);
    // The constructor is private, which rules out std::make_unique here.
    std::unique_ptr<Character> character(new Character(std::move(rig), std::move(surfaces)));
    const auto motions = dir / "motions";
    if (std::filesystem::is_directory(motions)) {
        std::vector<std::filesystem::path> files;
        for (const auto& entry : std::filesystem::directory_iterator(motions)) {
            if (entry.path().extension() == ".json") files.push_back(entry.path());
        }
        // Directory iteration has no specified order, so sorting makes the motions register in the
        // same order on every run.
        std::sort(files.begin(), files.end());
        for (const auto& file : files) character->AddMotionFile(file);
    }
    return character;
}

void Character::AddMotionFile(const std::filesystem::path& file) {
    // One broken motion costs that motion only; she stays with the rest.
    try {
        _animator.AddMotion(file.stem().string(), Motion::Load(file.string(), _rig));
    } catch (const std::exception& e) {
        Log::Fault(std::string("motion left out: ") + e.what());
    }
}

void Character::SetLookTarget(float x, float y) {
    _lookX = std::clamp(x, -1.0f, 1.0f);
    _lookY = std::clamp(y, -1.0f, 1.0f);
}

void Character::SetBlink(float closure) {
    _blink = std::clamp(closure, 0.0f, 1.0f);
}

void Character::SetVoice(const VoiceSound& sound) {
    _voice = {sound.playing, std::clamp(sound.level, 0.0f, 1.0f),
              std::clamp(sound.highShare, 0.0f, 1.0f)};
}

// A substitute is returned without being looked up itself, and a shape other than the two below
// passes through even when the rig has no drawing for it.
int Character::DrawnMouth(int shape) const {
    if (std::find(_mouthDrawings.begin(), _mouthDrawings.end(), shape) != _mouthDrawings.end()) {
        return shape;
    }
    // A model drawn before the speech shapes: the nearest older one.
    if (shape == VoiceMouth::kHalfOpen) return VoiceMouth::kShapeO;
    if (shape == VoiceMouth::kShapeIE) return VoiceMouth::kShapeA;
    return shape;
}

float& Character::At(std::vector<float>& values, int index) const {
    return values[size_t(index)];
}

// Adds to the values instead of setting them, so each rest value stays the base of its rhythm.
// Breath gains 0 at 0 s, 1 at 1.75 s and 0 again at 3.5 s.
void Character::ApplyIdle(std::vector<float>& values) const {
    const double t = _time;
    // 0 -> 1 -> 0, eased at both turns like a real breath.
    At(values, _p.breath) += float(0.5 - 0.5 * std::cos(kTwoPi * t / kBreathPeriod));
    At(values, _p.headAngle) +=
        kHeadSwayDegrees * float(std::sin(kTwoPi * t / kHeadSwayPeriod + _phases[0]));
    At(values, _p.bodyX) +=
        kBodySwayUnits * float(std::sin(kTwoPi * t / kBodySwayPeriod + _phases[1]));
}

void Character::ApplyLook(std::vector<float>& values) {
    const float x = _lookSpringX.Value(), y = _lookSpringY.Value();
    auto clampAdd = [&](int index, float amount) {
        At(values, index) = std::clamp(At(values, index) + amount, -1.0f, 1.0f);
    };
    clampAdd(_p.eyeBallX, kLookEye * x);
    clampAdd(_p.eyeBallY, kLookEye * y);
    clampAdd(_p.headX, kLookHead * x);
    clampAdd(_p.headY, kLookHead * y);
    At(values, _p.headAngle) += kLookHeadTilt * x;
    At(values, _p.bodyX) += kLookBody * x;
}

void Character::ApplySecondary(std::vector<float>& values, float deltaSeconds) {
    // Hair hangs from the head and the ribbon from the collar: each trails its driver and the
    // difference is the sway, which dies out once the driver rests.
    const float head = At(values, _p.headAngle) + 8 * At(values, _p.headX);
    const float body = 0.5f * At(values, _p.headAngle) + 0.4f * At(values, _p.bodyX) +
                       0.05f * At(values, _p.bodyY) + At(values, _p.bodyAngle);
    // On the first frame the springs jump to their drivers; starting from zero they would swing
    // the hair and ribbon for no reason.
    if (!_settled) {
        _hair.Reset(head);
        _ribbon.Reset(body);
        _settled = true;
    }
    _hair.Step(head, deltaSeconds);
    _ribbon.Step(body, deltaSeconds);
    // With the head driver at 6 and the spring still at 5, the sway is -1: the hair lags behind
    // the turn.
    At(values, _p.hairSway) += _hair.Value() - head;
    At(values, _p.ribbonSway) += _ribbon.Value() - body;
    // Locks, tuft and hem chase where the last frame put her: one frame late, like hair.
    _followThrough.Apply(_rig, _pose, values, deltaSeconds);
}

// The order matters. Springs and the animator advance before their results are read, secondary
// sway needs the final head and body values, and the pose is resolved last.
void Character::Update(float deltaSeconds) {
    deltaSeconds = std::max(deltaSeconds, 0.0f);
    _time += deltaSeconds;
    _animator.Update(deltaSeconds);
    _lookSpringX.Step(_lookX, deltaSeconds);
    _lookSpringY.Step(_lookY, deltaSeconds);
    _mouth.Update(_voice, deltaSeconds);

    std::vector<float>& values = _values;
    // Starting from rest each frame keeps the additions below from piling up over time.
    values = _rest;
    ApplyIdle(values);
    _animator.Apply(_rest, values);
    ApplyLook(values);
    // BlinkHold scales only the blink from SetBlink, not the motion's own EyeClose. A blink of 0.8
    // with a hold of 0.25 counts as 0.6, so an EyeClose of 0.7 from a motion still wins.
    const float hold = _blinkHold < 0 ? 0 : std::clamp(At(values, _blinkHold), 0.0f, 1.0f);
    At(values, _p.eyeClose) = std::max(At(values, _p.eyeClose), _blink * (1 - hold));
    if (_mouth.Shape() != VoiceMouth::kQuiet) {
        At(values, _p.mouthShape) = float(DrawnMouth(_mouth.Shape()));
    }
    ApplySecondary(values, deltaSeconds);
    // Written last, so an override beats every layer. The hair and ribbon springs have already run
    // on the values without it.
    for (const auto& [index, value] : _overrides) values[size_t(index)] = value;
    _pose.Resolve(_rig, values);
}

float Character::Param(std::string_view name) const {
    const int index = _rig.ParameterIndex(name);
    return index < 0 ? 0 : _values[size_t(index)];
}

void Character::SetOverride(std::string_view name, float value) {
    const int index = _rig.ParameterIndex(name);
    if (index < 0) throw std::runtime_error("no parameter \"" + std::string(name) + "\"");
    // Keeps at most one entry per parameter, so a repeated call replaces the held value.
    std::erase_if(_overrides, [&](const auto& o) { return o.first == index; });
    _overrides.emplace_back(index, value);
    // Applied at once as well, so Param, drawing and hit tests see it without waiting for the next
    // Update.
    _values[size_t(index)] = value;
    _pose.Resolve(_rig, _values);
}

// The held values stay in the current pose until the next Update rebuilds it from rest.
void Character::ClearOverrides() {
    _overrides.clear();
}

void Character::Draw(cairo_t* cr, double alpha) {
    _surfaces->Draw(cr, _rig, _pose, alpha, _time);
}

std::vector<std::string> Character::HitTest(double x, double y, size_t max) const {
    // Front to back: later nodes draw on top; entries of one node keep their rig order.
    std::vector<size_t> order(_rig.hitAreas.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    // The stable sort is what keeps areas of the same node in rig order.
    std::stable_sort(order.begin(), order.end(), [this](size_t a, size_t b) {
        return _rig.hitAreas[a].node > _rig.hitAreas[b].node;
    });
    std::vector<std::string> names;
    for (size_t i : order) {
        if (names.size() >= max) break;
        const auto& area = _rig.hitAreas[i];
        const auto& state = _pose.Node(size_t(area.node));
        if (!state.visible) continue;
        if (std::find(names.begin(), names.end(), area.name) != names.end()) continue;
        // The point is taken back into the node's own space, where the area is an upright ellipse.
        // A node squashed to nothing has no inverse and cannot be hit.
        cairo_matrix_t inverse = state.world;
        if (cairo_matrix_invert(&inverse) != CAIRO_STATUS_SUCCESS) continue;
        double px = x, py = y;
        cairo_matrix_transform_point(&inverse, &px, &py);
        // Scaled by the radii, the ellipse becomes a unit circle. With radii 10 and 20, a point 5
        // and 10 off the centre gives 0.25 + 0.25 = 0.5, a hit.
        const double dx = (px - area.cx) / area.rx, dy = (py - area.cy) / area.ry;
        if (dx * dx + dy * dy <= 1) names.push_back(area.name);
    }
    return names;
}

std::vector<std::string> Character::HitAreaNames() const {
    std::vector<std::string> names;
    for (const auto& area : _rig.hitAreas) {
        if (std::find(names.begin(), names.end(), area.name) == names.end()) {
            names.push_back(area.name);
        }
    }
    return names;
}

bool Character::HitAreaBounds(std::string_view name, double box[4]) const {
    bool any = false;
    double largest[4] = {0, 0, 0, 0};
    double largestArea = -1;
    for (const auto& area : _rig.hitAreas) {
        if (area.name != name) continue;
        const auto& state = _pose.Node(size_t(area.node));
        if (!state.visible) continue;
        const cairo_matrix_t& m = state.world;
        double cx = area.cx, cy = area.cy;
        cairo_matrix_transform_point(&m, &cx, &cy);
        // Half extents of an ellipse under a linear map.
        const double hx = std::hypot(m.xx * area.rx, m.xy * area.ry);
        const double hy = std::hypot(m.yx * area.rx, m.yy * area.ry);
        // The product of half extents is a quarter of the box's area, which is enough for
        // comparing. Starting from -1 lets an area of zero size count too, and a tie keeps the
        // earlier one.
        if (hx * hy > largestArea) {
            largestArea = hx * hy;
            largest[0] = cx - hx, largest[1] = cy - hy, largest[2] = cx + hx, largest[3] = cy + hy;
        }
        if (!any) {
            box[0] = cx - hx, box[1] = cy - hy, box[2] = cx + hx, box[3] = cy + hy;
            any = true;
        } else {
            box[0] = std::min(box[0], cx - hx), box[1] = std::min(box[1], cy - hy);
            box[2] = std::max(box[2], cx + hx), box[3] = std::max(box[3], cy + hy);
        }
    }
    if (!any) return false;
    // Two areas spanning 0..10 and 90..100 have a joint centre at 50, which hits neither, so the
    // larger one's box is used. The limit is the full area count, so names in front cannot crowd
    // this one out.
    const auto hits = HitTest((box[0] + box[2]) / 2, (box[1] + box[3]) / 2, _rig.hitAreas.size());
    if (std::find(hits.begin(), hits.end(), name) == hits.end())
        std::copy(largest, largest + 4, box);
    return true;
}

}  // namespace engine::puppet
