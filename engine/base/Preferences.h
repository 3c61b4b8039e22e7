#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

// Key-value preferences of the app (ints, floats, texts), kept in memory and written to
// <data-dir>/prefs.json, atomically, with every change (a failed write is logged, and Save()
// tries again). A getter whose key is missing, or holds another type, returns the default it was
// given.
class Preferences {
public:
    static int GetInt(std::string_view key, int defaultValue = 0);
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    static std::string GetString(std::string_view key, std::string_view defaultValue = "");
    static void SetInt(std::string_view key, int value);
    static void SetFloat(std::string_view key, float value);
    static void SetString(std::string_view key, std::string_view value);
    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();
    // Writes the file when a change is not on disk yet; throws on a write failure.
    static void Save();

    // Reads the preferences of `file` (missing or unreadable: none; a folder in its place is
    // renamed aside, logged). The first use without a call opens <data-dir>/prefs.json.
    static void Open(const std::filesystem::path& file);
    static std::filesystem::path FilePath();
};

}  // namespace engine
