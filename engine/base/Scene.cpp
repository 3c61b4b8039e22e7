#include "engine/base/Scene.h"

#include <algorithm>

#include "engine/base/Time.h"

namespace engine {

Scene::Scene() { Time::Reset(); }

Scene::~Scene() {
    FlushDestroyed();
    for (auto it = _components.rbegin(); it != _components.rend(); ++it) {
        if (!(*it)->_destroyed) DestroyNow(**it);
    }
    while (!_components.empty()) _components.pop_back();  // newest first
}

void Scene::Adopt(std::unique_ptr<Component> component) {
    component->_scene = this;
    Component& c = *component;
    _components.push_back(std::move(component));
    c.Awake();
}

void Scene::Start() {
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

void Scene::ForEachLive(const std::function<void(Component&)>& fn) {
    // Components added during the loop wait for the next frame.
    const size_t count = _components.size();
    for (size_t i = 0; i < count; ++i) {
        Component& c = *_components[i];
        if (c._started && !c._destroyed) fn(c);
    }
}

void Scene::Frame(double deltaSeconds) {
    _inFrame = true;
    struct Leave {
        Scene& scene;
        ~Leave() { scene._inFrame = false; }
    } leave{*this};

    Time::BeginFrame(deltaSeconds);
    Start();
    ForEachLive([](Component& c) { c.Update(); });
    ForEachLive([](Component& c) { c._routines.Tick(RoutineRunner::Phase::AfterUpdate); });
    ForEachLive([](Component& c) { c.LateUpdate(); });
    if (OnRender) OnRender();
    ForEachLive([](Component& c) { c._routines.Tick(RoutineRunner::Phase::EndOfFrame); });
    FlushDestroyed();
}

void Scene::Pause(bool paused) {
    ForEachLive([paused](Component& c) { c.OnApplicationPause(paused); });
}

void Scene::Destroy(Component& component) {
    if (component._destroyed) return;
    component._destroyed = true;  // skipped by the frame from now on
    _pendingDestroy.push_back(&component);
    if (!_inFrame) FlushDestroyed();
}

void Scene::DestroyNow(Component& component) {
    component._destroyed = true;
    component._routines.StopAll();
    component.OnDestroy();
}

void Scene::FlushDestroyed() {
    // OnDestroy may destroy further components; they go in the same flush.
    while (!_pendingDestroy.empty()) {
        Component* c = _pendingDestroy.front();
        _pendingDestroy.erase(_pendingDestroy.begin());
        DestroyNow(*c);
        std::erase_if(_components, [c](const auto& owned) { return owned.get() == c; });
    }
}

}  // namespace engine
