#pragma once

#include "engine/base/Routine.h"
#include "engine/base/RoutineRunner.h"

namespace engine {

class Scene;

// A scene component: created by the scene, which then calls Awake at once, Start in the scene's
// start order, Update and LateUpdate every frame and OnDestroy when it goes. Its routines stop
// when it is destroyed.
class Component {
public:
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    virtual ~Component() = default;

    virtual void Awake() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnDestroy() {}
    // Lower orders start first; equal orders start in creation order.
    virtual int StartOrder() const { return 0; }

    RoutineHandle StartRoutine(Routine routine) { return _routines.Start(std::move(routine)); }
    void StopRoutine(RoutineHandle& handle) { _routines.Stop(handle); }
    void StopAllRoutines() { _routines.StopAll(); }
    bool IsRoutineRunning(RoutineHandle handle) const { return _routines.IsRunning(handle); }

    Scene& GetScene() const { return *_scene; }

private:
    friend class Scene;
    Scene* _scene = nullptr;
    bool _started = false;
    bool _destroyed = false;
    RoutineRunner _routines;
};

}  // namespace engine
