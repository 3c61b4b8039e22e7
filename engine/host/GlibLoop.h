#pragma once

#include "engine/base/Component.h"

namespace engine {

// The desktop's services (notifications, the tray's bus objects) deliver their replies and
// signals through GLib's default main context, but the app's own frame loop owns the thread.
// So the loop runs what GLib has ready once a frame, and where nothing is drawn it may sleep in
// Wait until GLib (a bus message) or its own next timer needs it.
class GlibLoop : public Component {
  public:
    void Update() override { Pump(); }
    // Before the components that read what the bus delivered this frame.
    int StartOrder() const override { return -900; }

    // Runs what is ready now, without blocking; how many dispatches ran.
    static int Pump();
    // Blocks until GLib has something to run or `seconds` have passed, then runs what is
    // ready. True when something came before the time-out.
    static bool Wait(double seconds);
};

}  // namespace engine
