/*
 * A handler stores the signal's number in one static flag, and the getters read it back for
 * whoever polls.
 */
#include "engine/shell/TermSignal.h"

#include <csignal>

namespace engine {
namespace {

volatile std::sig_atomic_t received = 0;

void OnSignal(int signal) { received = signal; }

}  // namespace

void TermSignal::Install() {
    struct sigaction action{};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}

int TermSignal::Received() { return received; }

// SIGTERM is 15, so it gives 143; with none received, 128.
int TermSignal::ExitStatus() { return 128 + received; }

}  // namespace engine
