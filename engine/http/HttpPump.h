#pragma once

#include "engine/base/Component.h"

namespace engine {

// Polls the shared HTTP client once a frame, before the routines that wait on requests run.
// A scene that makes requests adds one.
class HttpPump : public Component {
  public:
    void Update() override;
    int StartOrder() const override { return -1000; }
};

}  // namespace engine
