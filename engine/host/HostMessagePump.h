#pragma once

#include "engine/base/Component.h"

namespace engine {

// Delivers the host's queued messages once a frame, on the main thread.
class HostMessagePump : public Component {
  public:
    void Update() override;
};

}  // namespace engine
