/*
 * Holds process-wide state that the rest of the app reads through static getters. The version
 * texts and the host are loaded on first use from a built-in JSON resource, the device record is
 * asked for once, and the settings must be put in by Configure before anything reads them. File
 * paths are rebuilt from the data directory on each call. Nothing here locks.
 */
#include "src/core/GameInfo.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/base/DataDirectory.h"
#include "engine/base/Resources.h"
#include "src/core/NativeWrapper.h"

namespace KeltoProject {

void GameInfo::LoadVersion() {
    const auto text = engine::Resources::LoadText("Json/version");
    if (!text) throw std::runtime_error("the built-in resource Json/version is missing");
    const auto file = engine::Resources::Root() / "Json" / "version.json";
    // With exceptions off, bad JSON comes back as a discarded value, which `member` turns into an
    // error naming the file.
    const auto doc = nlohmann::json::parse(*text, nullptr, false);
    auto member = [&](const char* key) {
        std::string fault;
        if (doc.is_discarded()) fault = "does not parse as JSON";
        else if (!doc.is_object()) fault = "is not a JSON object";
        else if (!doc.contains(key)) fault = std::string("has no \"") + key + "\"";
        else if (!doc[key].is_string()) fault = std::string("\"") + key + "\" is not a string";
        if (!fault.empty()) throw std::runtime_error(file.string() + ": " + fault);
        return doc[key].get<std::string>();
    };
    // Both members are read before any field is assigned, so a faulty file throws and leaves the
    // earlier state whole.
    auto description = member("description");
    _host = member("r_host");
    _description = std::move(description);
    _version = KELTO_VERSION;
}

const std::string& GameInfo::VERSION() {
    if (_version.empty()) LoadVersion();
    return _version;
}

const std::string& GameInfo::DESCRIPTION() {
    if (_description.empty()) LoadVersion();
    return _description;
}

const std::string& GameInfo::Host() {
    // The override wins before the resource is touched, so with one set this works even when the
    // version file is unreadable.
    if (_hostOverride) return *_hostOverride;
    if (!_host) LoadVersion();
    return *_host;
}

std::string GameInfo::CACHE_PATH() { return engine::DataDirectory::Path().string() + "/Cache"; }
std::string GameInfo::TEXT_PATH() { return engine::DataDirectory::Path().string() + "/t/"; }
std::string GameInfo::LOG_PATH() { return engine::DataDirectory::Path().string() + "/log/"; }
std::string GameInfo::USER_DATA_PATH() { return TEXT_PATH() + "ud.data"; }
std::string GameInfo::SIGN_DATA_PATH() { return TEXT_PATH() + "sd.data"; }

std::vector<std::filesystem::path> GameInfo::KeyedDataFiles() {
    namespace fs = std::filesystem;
    std::vector<fs::path> found;
    std::error_code ec;
    for (const fs::path file : {USER_DATA_PATH(), SIGN_DATA_PATH()}) {
        // symlink_status does not follow links, so a link whose target is gone still counts as
        // existing.
        if (fs::symlink_status(file, ec).type() != fs::file_type::not_found) found.push_back(file);
    }
    // A missing log folder sets `ec` and yields no entries; an error midway ends the listing with
    // what was found so far.
    for (fs::directory_iterator it(LOG_PATH(), ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.starts_with("qll_") && name.ends_with(".log")) found.push_back(it->path());
    }
    return found;
}

const Settings& GameInfo::Config() {
    if (!_settings) throw std::logic_error("GameInfo: settings are not loaded yet");
    return *_settings;
}

const std::string& GameInfo::STATIC_ROOT_URL() { return Config().STATIC_ROOT_URL; }
const std::string& GameInfo::USER_DATA_KEY() { return Config().USER_DATA_KEY; }
const std::string& GameInfo::SERVER_ACCESS_SECRET() { return Config().SERVER_ACCESS_SECRET; }

const Commons::PlatformInfo& GameInfo::SysInfo() {
    // An empty record is kept too, so a host that gave nothing is not asked again until Reset.
    if (!_sysInfo) _sysInfo = Commons::NativeWrapper::GetSystemInfo();
    return *_sysInfo;
}

void GameInfo::Configure(Settings settings) { _settings = std::move(settings); }
void GameInfo::OverrideHost(std::string host) { _hostOverride = std::move(host); }

// References handed out earlier by Host, Config or SysInfo dangle after this.
void GameInfo::Reset() {
    _version.clear();
    _description.clear();
    _host.reset();
    _hostOverride.reset();
    _settings.reset();
    _sysInfo.reset();
}

}  // namespace KeltoProject
