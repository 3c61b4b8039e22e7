#pragma once

#include <charconv>
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "engine/base/DateTime.h"
#include "src/core/Settings.h"

namespace KeltoProject::Crash {

// What the saver writes and the kill test reads back: the round number in the tracked item's
// title, the check-in count and one preference, beside ballast that makes each save take time.
inline constexpr int kBallastItems = 60;
inline constexpr const char* kPreferenceKey = "saverRound";

inline engine::DateTime Day() {
    return engine::DateTime(2025, 3, 5);
}

inline std::string TitleOf(int round) {
    return "round " + std::to_string(round);
}

inline std::optional<int> RoundOf(std::string_view title) {
    if (!title.starts_with("round ")) return std::nullopt;
    title.remove_prefix(6);
    int round = 0;
    const auto [end, ec] = std::from_chars(title.data(), title.data() + title.size(), round);
    if (ec != std::errc() || end != title.data() + title.size()) return std::nullopt;
    return round;
}

inline std::string BallastTitle(int i) {
    return "例行事项 " + std::to_string(i) + " 带一段够长的说明文字，让每次保存都有分量";
}

// The temporary files an atomic write leaves in `dir` when it is cut short.
inline size_t TemporariesIn(const std::filesystem::path& dir) {
    size_t count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        if (entry.path().filename().string().find(".tmp") != std::string::npos) ++count;
    }
    return count;
}

inline Settings TestSettings() {
    Settings settings;
    settings.USER_DATA_KEY = "abcdefghijklmnopqrstuvwx";
    settings.SERVER_ACCESS_SECRET = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0";
    settings.TOKEN = "QUJD";
    settings.STATIC_ROOT_URL = "http://127.0.0.1:1";
    return settings;
}

}  // namespace KeltoProject::Crash
