/*
 * Gives tests a configured app, a way to run a routine to its end, and the bytes of a WAV file.
 * ConfigureApp rewrites process-wide state, so it must run before code that reads the settings,
 * the data folder or the host. RunRoutine builds a scene of its own and steps it frame by frame,
 * with a pump in it for HTTP requests.
 */
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "engine/base/Component.h"
#include "engine/base/DataDirectory.h"
#include "engine/base/Scene.h"
#include "engine/http/HttpClient.h"
#include "engine/http/HttpPump.h"
#include "src/core/GameInfo.h"
#include "src/core/Main.h"
#include "src/core/QlLog.h"
#include "src/core/Settings.h"
#include "tests/support/TestSupport.h"

// Helpers shared by the network room's tests (unit, dev server, integration).
namespace KeltoProject::NetTesting {

using kelto::testing::TempDir;

inline Settings TestSettings(const std::string& staticRoot = "http://127.0.0.1:9") {
    Settings s;
    s.USER_DATA_KEY = "user-data-key-for-tests!";
    s.SERVER_ACCESS_SECRET = "server-access-secret-tests1";
    s.TOKEN = "dG9rZW4tZm9yLXRlc3RzLW9ubHk=";
    s.STATIC_ROOT_URL = staticRoot;
    return s;
}

// Points the app's globals at a fresh data folder, the given settings and server root.
inline void ConfigureApp(const std::filesystem::path& dataDir, const Settings& settings,
                         const std::string& host) {
    engine::DataDirectory::SetPath(dataDir);
    // The reset has to come before Configure, or it would drop the settings just given.
    GameInfo::Reset();
    GameInfo::Configure(settings);
    GameInfo::OverrideHost(host);
    Commons::QlLog::Reset();
    Main::Token = settings.TOKEN;
}

// Runs one routine in a scene with the HTTP pump until it ends (or a wall-clock limit passes).
class RoutineHost : public engine::Component {};

// Returns true once the routine has ended and false when the limit passes first. True says nothing
// about the routine's result, so the caller must check that itself. The limit is tested between
// frames, so a single long frame can overrun it.
inline bool RunRoutine(engine::Routine routine,
                       std::chrono::seconds limit = std::chrono::seconds(15)) {
    engine::Scene scene;
    scene.Add<engine::HttpPump>();
    auto& host = scene.Add<RoutineHost>();
    scene.Start();
    const engine::RoutineHandle handle = host.StartRoutine(std::move(routine));
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (host.IsRoutineRunning(handle)) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        scene.Frame(1.0 / 60);
        engine::HttpClient::Shared().Wait(5);
    }
    return true;
}

// A PCM WAV file of silence.
inline std::string MakeWav(uint32_t rate, uint16_t channels, uint16_t bits, double seconds) {
    // The cast drops a part sample before the multiplication, so the data holds whole frames: 8000
    // Hz, mono, 16 bits and 0.5 s give 4000 * 1 * 2 = 8000 bytes.
    const uint32_t dataSize = static_cast<uint32_t>(rate * seconds) * channels * (bits / 8);
    std::string out;
    auto u32 = [&out](uint32_t v) {
        // Shifting writes the low byte first, as WAV requires, whatever the byte order of the
        // machine.
        for (int i = 0; i < 4; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
    };
    auto u16 = [&out](uint16_t v) {
        out += static_cast<char>(v & 0xFF);
        out += static_cast<char>(v >> 8);
    };
    out += "RIFF";
    // The RIFF size leaves out its own 8-byte header: 4 bytes for "WAVE", 24 for the fmt chunk and
    // 8 for the data header make 36, so 8000 bytes of samples give 8036.
    u32(36 + dataSize);
    out += "WAVEfmt ";
    // The fmt body is 16 bytes long, and the 1 that follows marks uncompressed PCM.
    u32(16);
    u16(1);
    u16(channels);
    u32(rate);
    u32(rate * channels * (bits / 8));
    u16(static_cast<uint16_t>(channels * (bits / 8)));
    u16(bits);
    out += "data";
    u32(dataSize);
    out.append(dataSize, '\0');
    return out;
}

}  // namespace KeltoProject::NetTesting
