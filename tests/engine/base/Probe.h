/*
 * Gives tests a component that records its lifecycle calls as text, so the order of engine events
 * can be compared as a plain list. Each entry carries the frame count at the moment of writing.
 * Optional hooks let a test act from inside a lifecycle call.
 */
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/Component.h"
#include "engine/base/Scene.h"
#include "engine/base/Time.h"

namespace engine::test {

// What happened, in order, as "what@frame".
using EventLog = std::vector<std::string>;

// In frame 2, At("render") gives "render@2"; before the first frame the suffix is "@0".
inline std::string At(const std::string& what) {
    return what + "@" + std::to_string(Time::FrameCount());
}

// A component that writes its life into a shared log and runs whatever a test hooks on it.
class Probe : public Component {
public:
    // The log is kept by reference and written even in OnDestroy, so it must outlive the scene
    // that owns the probe.
    Probe(std::string name, EventLog& log, int startOrder = 0)
        : _name(std::move(name)), _log(log), _startOrder(startOrder) {}

    // Each hook runs after the log line of its call, so whatever the hook logs comes later. An
    // empty hook is skipped.
    std::function<void(Probe&)> onStart;
    std::function<void(Probe&)> onUpdate;
    std::function<void(Probe&, bool)> onPause;
    std::function<void(Probe&)> onDestroy;
    // Off by default, to keep per-frame lines out of tests that compare the whole log.
    bool logFrames = false;  // Update, LateUpdate

    void Awake() override { Write("awake"); }
    void Start() override {
        Write("start");
        if (onStart) onStart(*this);
    }
    void Update() override {
        if (logFrames) Write("update");
        if (onUpdate) onUpdate(*this);
    }
    void LateUpdate() override {
        if (logFrames) Write("late");
    }
    void OnApplicationPause(bool paused) override {
        Write(paused ? "pause" : "resume");
        if (onPause) onPause(*this, paused);
    }
    void OnDestroy() override {
        Write("destroy");
        if (onDestroy) onDestroy(*this);
    }
    int StartOrder() const override { return _startOrder; }

    void Write(const std::string& what) { _log.push_back(At(_name + " " + what)); }

private:
    std::string _name;
    EventLog& _log;
    int _startOrder = 0;
};

}  // namespace engine::test
