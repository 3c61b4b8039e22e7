#pragma once

#include <filesystem>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

namespace KeltoProject {

// A settings file that cannot be used; the message names the file and the key.
class SettingsError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The secrets and roots of settings.json (config folder, mode 0600). They are never logged.
struct Settings {
    std::string USER_DATA_KEY;         // cipher key string of the store and the check-in file
    std::string SERVER_ACCESS_SECRET;  // request signature key and log cipher key string
    std::string TOKEN;                 // access token sent with requests
    std::string STATIC_ROOT_URL;       // static resources root, no trailing slash
    nlohmann::ordered_json other = nlohmann::ordered_json::object();  // further optional keys

    static std::filesystem::path DefaultPath();
    // Throws SettingsError when the file is missing, unreadable, or a key is missing or malformed.
    static Settings Load(const std::filesystem::path& file);
    // Like Load, but a missing file (or a link to nothing) is first written with fresh random
    // secrets, only while `keyedFiles` (the data folder's files kept under the keys) is empty:
    // otherwise fresh keys would make them unreadable, so it throws and writes nothing.
    static Settings LoadOrCreate(const std::filesystem::path& file,
                                 const std::filesystem::path& dataFolder,
                                 const std::vector<std::filesystem::path>& keyedFiles);
    // Throws SettingsError naming the file and the data folder whose keys it holds when the
    // file is missing or a link to nothing.
    static void RequirePresent(const std::filesystem::path& file,
                               const std::filesystem::path& dataFolder);
    static Settings Generate();
    // Writes atomically with mode 0600.
    void Save(const std::filesystem::path& file) const;

    // An optional text setting, or `fallback` when absent.
    std::string Get(const std::string& key, const std::string& fallback) const;
};

}  // namespace KeltoProject
