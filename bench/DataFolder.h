#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "src/core/GameInfo.h"
#include "src/core/Settings.h"

namespace bench {

// The key the benchmarks' stores are sealed with.
inline constexpr const char* kUserDataKey = "abcdefghijklmnopqrstuvwx";

// A data folder of a benchmark's own (a fresh temporary one named after `prefix`) with the
// app's keys set; removed at exit.
struct DataFolder {
    explicit DataFolder(const std::string& prefix) {
        std::string pattern =
            (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
        if (!mkdtemp(pattern.data())) std::abort();
        path = pattern;
        KeltoProject::Settings settings;
        settings.USER_DATA_KEY = kUserDataKey;
        settings.SERVER_ACCESS_SECRET = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0";
        settings.TOKEN = "QUJD";
        settings.STATIC_ROOT_URL = "http://127.0.0.1:1";
        KeltoProject::GameInfo::Configure(settings);
    }
    DataFolder(const DataFolder&) = delete;
    DataFolder& operator=(const DataFolder&) = delete;
    ~DataFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }

    std::filesystem::path path;
};

}  // namespace bench
