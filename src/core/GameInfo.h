#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "src/core/PlatformInfo.h"
#include "src/core/Settings.h"

namespace KeltoProject {

// The app's version texts, file paths, server roots and key strings.
class GameInfo {
public:
    // The build's version; loaded with the version resource.
    static const std::string& VERSION();
    // "description" of Json/version.
    static const std::string& DESCRIPTION();
    // "r_host" of Json/version, the root of every server endpoint (or the --server override).
    static const std::string& Host();

    static std::string CACHE_PATH();      // <data>/Cache
    static std::string TEXT_PATH();       // <data>/t/
    static std::string LOG_PATH();        // <data>/log/
    static std::string USER_DATA_PATH();  // <data>/t/ud.data
    static std::string SIGN_DATA_PATH();  // <data>/t/sd.data
    static constexpr const char* STATIC_IMG_PATH = "/images/";
    // The store, the check-in file and the daily logs that exist: data kept under the keys.
    static std::vector<std::filesystem::path> KeyedDataFiles();

    // Settings: set once at start-up by Configure. Throws std::logic_error before that.
    static const std::string& STATIC_ROOT_URL();
    static const std::string& USER_DATA_KEY();
    static const std::string& SERVER_ACCESS_SECRET();
    static const Settings& Config();

    // The device record, asked of the host on first use and kept for the run (empty when the
    // host gives none).
    static const Commons::PlatformInfo& SysInfo();

    static void Configure(Settings settings);
    // Points every endpoint at another server root (e.g. the dev server).
    static void OverrideHost(std::string host);
    // Forgets loaded texts and settings, for a fresh start in tests.
    static void Reset();

private:
    static void LoadVersion();

    static inline std::string _version;
    static inline std::string _description;
    static inline std::optional<std::string> _host;
    static inline std::optional<std::string> _hostOverride;
    static inline std::optional<Settings> _settings;
    static inline std::optional<Commons::PlatformInfo> _sysInfo;
};

}  // namespace KeltoProject
