// The dev server's config file. ConfigError is the documented answer to one it cannot use.
#include "fuzz/TempInput.h"
#include "server/ServerConfig.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using KeltoProject::DevServer::ConfigError;
    using KeltoProject::DevServer::ServerConfig;
    try {
        ServerConfig::Load(KeltoProject::Fuzz::TempInput(data, size, "devserver.json"));
    } catch (const ConfigError&) {
    }
    return 0;
}
