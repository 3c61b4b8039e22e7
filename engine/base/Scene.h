#pragma once

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/base/Component.h"

namespace engine {

// Owns the components and runs the frame:
//   engine time advances → new components start (in start order) → Update → routines due this
//   frame → LateUpdate → OnRender → end-of-frame routines → components destroyed this frame go.
class Scene {
public:
    Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;
    // Destroys the remaining components, newest first.
    ~Scene();

    // Creates a component and calls its Awake at once.
    template <class T, class... Args>
    T& Add(Args&&... args) {
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T& component = *owned;
        Adopt(std::move(owned));
        return component;
    }

    // Starts every component that has not started yet. Frame() does this too; call it to start
    // the scene before the first frame.
    void Start();
    void Frame(double deltaSeconds);
    void Pause(bool paused);
    // OnDestroy runs at the end of the current frame (at once outside a frame, or once the
    // scene call or routine step in progress has finished).
    void Destroy(Component& component);

    template <class T>
    T* Find() const {
        for (const auto& c : _components) {
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->_destroyed) return t;
        }
        return nullptr;
    }

    // Drawing happens here in the frame; the shell sets it.
    std::function<void()> OnRender;

private:
    void Adopt(std::unique_ptr<Component> component);
    void ForEachLive(const std::function<void(Component&)>& fn);
    void DestroyNow(Component& component);
    void FlushDestroyed();
    void FlushIfIdle();

    std::vector<std::unique_ptr<Component>> _components;
    std::vector<Component*> _pendingDestroy;
    // Frame, Start, Pause and teardown in progress: a component destroyed meanwhile is only
    // marked, so the loops that call the hooks never lose an element under them.
    int _busy = 0;
};

}  // namespace engine
