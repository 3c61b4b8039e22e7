#pragma once

namespace engine {

// SIGTERM and SIGINT only raise a flag that the frame loops read, so a stop from outside ends
// the scene the ordinary way (its components save what they hold) at any point of a run.
class TermSignal {
public:
    // Takes over both signals; before SDL starts, so its own handler stays out of the way.
    static void Install();
    // The signal received, or 0.
    static int Received();
    // What a run ended by that signal exits with: 128 + the signal's number, as a shell reports it.
    static int ExitStatus();
};

}  // namespace engine
