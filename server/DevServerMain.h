#pragma once

namespace KeltoProject::DevServer {

// The whole kelto-devserver program: options, settings, config, then serving until SIGINT or
// SIGTERM. Returns the exit status (2 for a wrong command line, 1 for a failure to start).
int RunDevServerMain(int argc, char** argv);

}  // namespace KeltoProject::DevServer
