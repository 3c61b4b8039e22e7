#include "engine/host/GlibLoop.h"

#include <glib.h>

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// A source that is always ready (an idle callback that keeps itself) must not hold the frame.
constexpr int kMostPerPump = 64;

gboolean MarkTimedOut(gpointer flag) {
    *static_cast<bool*>(flag) = true;
    return G_SOURCE_REMOVE;
}

}  // namespace

int GlibLoop::Pump() {
    int ran = 0;
    while (ran < kMostPerPump && g_main_context_iteration(nullptr, FALSE)) ++ran;
    return ran;
}

bool GlibLoop::Wait(double seconds) {
    if (seconds <= 0) return Pump() > 0;
    bool timedOut = false;
    const auto ms = guint(std::clamp(std::ceil(seconds * 1000.0), 1.0, 86'400'000.0));
    GSource* timer = g_timeout_source_new(ms);
    g_source_set_priority(timer, G_PRIORITY_HIGH);
    g_source_set_callback(timer, MarkTimedOut, &timedOut, nullptr);
    g_source_attach(timer, nullptr);
    // One blocking turn: it returns when any source (the timer included) has run.
    g_main_context_iteration(nullptr, TRUE);
    const bool woken = !timedOut;
    // Held until here, so it can go whether or not it fired.
    g_source_destroy(timer);
    g_source_unref(timer);
    Pump();
    return woken;
}

}  // namespace engine
