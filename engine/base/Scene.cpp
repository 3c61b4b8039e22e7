#include "engine/base/Scene.h"

#include <algorithm>

#include "engine/base/Time.h"

namespace engine {
namespace {

struct BusyScope {
    int& depth;
    explicit BusyScope(int& d) : depth(d) { ++depth; }
    ~BusyScope() { --depth; }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;
};

}  // namespace

Scene::Scene() { Time::Reset(); }

Scene::~Scene() {
    BusyScope busy(_busy);
    FlushDestroyed();
    // Newest first. OnDestroy may destroy other components; they go right after it.
    while (!_components.empty()) {
        Component& newest = *_components.back();
        if (!newest._destroyed) DestroyNow(newest);
        FlushDestroyed();
        _components.pop_back();
    }
}

void Scene::Adopt(std::unique_ptr<Component> component) {
    component->_scene = this;
    Component& c = *component;
    _components.push_back(std::move(component));
    c.Awake();
}

void Scene::Start() {
    {
        BusyScope busy(_busy);
        std::vector<Component*> pending;
        for (const auto& c : _components) {
            if (!c->_started && !c->_destroyed) pending.push_back(c.get());
        }
        std::stable_sort(pending.begin(), pending.end(), [](Component* a, Component* b) {
            return a->StartOrder() < b->StartOrder();
        });
        for (Component* c : pending) {
            if (c->_destroyed || c->_started) continue;
            c->_started = true;
            c->Start();
        }
    }
    FlushIfIdle();
}

void Scene::ForEachLive(const std::function<void(Component&)>& fn) {
    // Components added during the loop wait for the next frame.
    const size_t count = _components.size();
    for (size_t i = 0; i < count; ++i) {
        Component& c = *_components[i];
        if (c._started && !c._destroyed) fn(c);
    }
}

void Scene::Frame(double deltaSeconds) {
    {
        BusyScope busy(_busy);
        Time::BeginFrame(deltaSeconds);
        Start();
        ForEachLive([](Component& c) { c.Update(); });
        ForEachLive([](Component& c) { c._routines.Tick(RoutineRunner::Phase::AfterUpdate); });
        ForEachLive([](Component& c) { c.LateUpdate(); });
        if (OnRender) OnRender();
        ForEachLive([](Component& c) { c._routines.Tick(RoutineRunner::Phase::EndOfFrame); });
    }
    FlushIfIdle();
}

void Scene::Pause(bool paused) {
    {
        BusyScope busy(_busy);
        ForEachLive([paused](Component& c) { c.OnApplicationPause(paused); });
    }
    FlushIfIdle();
}

void Scene::Destroy(Component& component) {
    if (component._destroyed) return;
    component._destroyed = true;  // skipped by the frame from now on
    _pendingDestroy.push_back(&component);
    FlushIfIdle();
}

void Scene::DestroyNow(Component& component) {
    component._destroyed = true;
    component._routines.StopAll();
    component.OnDestroy();
}

void Scene::FlushIfIdle() {
    if (_busy == 0) FlushDestroyed();
}

void Scene::FlushDestroyed() {
    // OnDestroy may destroy further components; they go in the same flush. A component whose
    // routine is mid-step (it destroyed itself) waits for a later flush: freeing it now would
    // free the running routine.
    size_t i = 0;
    while (i < _pendingDestroy.size()) {
        Component* c = _pendingDestroy[i];
        if (c->_routines.InStep()) {
            ++i;
            continue;
        }
        _pendingDestroy.erase(_pendingDestroy.begin() + static_cast<std::ptrdiff_t>(i));
        DestroyNow(*c);
        std::erase_if(_components, [c](const auto& owned) { return owned.get() == c; });
    }
}

}  // namespace engine
