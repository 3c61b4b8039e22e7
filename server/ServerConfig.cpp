/*
 * Builds the server's configuration from a JSON file laid over the defaults. Load starts from
 * Defaults, replaces what the file names and checks numbers and reply times as it goes, so a bad
 * one stops the start rather than a later request. Problems go through Fail, which puts the file's
 * path in front, and JSON type errors become the same ConfigError. FillPackage runs last because
 * it needs staticDir and the merged version record.
 */
#include "server/ServerConfig.h"

#include <concepts>
#include <ctime>
#include <limits>
#include <utility>

#include "engine/base/Files.h"
#include "server/ReplyTime.h"
#include "src/core/CommonUtils.h"

namespace KeltoProject::DevServer {
namespace {

using Json = nlohmann::json;

[[noreturn]] void Fail(const std::filesystem::path& file, const std::string& what) {
    throw ConfigError("config " + file.string() + ": " + what);
}

// The JSON library converts a number to any type without a check (and past the range of a
// floating-point one with undefined behaviour); every number of the file comes through here.
template <std::integral T>
T WholeNumber(const std::filesystem::path& file, const Json& value, const std::string& key) {
    // The parser stores 5 as unsigned and -5 as signed, so each is compared in its own type: -1
    // for a size_t is refused instead of wrapping to a huge count. 10.0 is floating point and is
    // refused too.
    const bool fits = value.is_number_unsigned()  ? std::in_range<T>(value.get<uint64_t>())
                      : value.is_number_integer() ? std::in_range<T>(value.get<int64_t>())
                                                  : false;
    if (!fits) {
        Fail(file, "\"" + key + "\" must be a whole number from " +
                       std::to_string(std::numeric_limits<T>::min()) + " to " +
                       std::to_string(std::numeric_limits<T>::max()));
    }
    return value.is_number_unsigned() ? static_cast<T>(value.get<uint64_t>())
                                      : static_cast<T>(value.get<int64_t>());
}

// A count or a time, if the file has it: zero would refuse every client.
template <std::integral T>
void AboveZero(const std::filesystem::path& file, const Json& doc, const std::string& key,
               T& into) {
    // An absent key leaves the default in place. The types used here are unsigned, so a negative
    // number already fails in WholeNumber and zero is left to refuse.
    if (!doc.contains(key)) return;
    into = WholeNumber<T>(file, doc[key], key);
    if (into == 0) Fail(file, "\"" + key + "\" must be above 0");
}

void FillPackage(ServerConfig& config, const std::filesystem::path& file) {
    const std::string package = config.version.value("package", "");
    // Removed even when empty, so the key does not stay in the version record.
    config.version.erase("package");
    if (package.empty()) return;
    if (!config.staticDir) Fail(file, "\"version.package\" needs \"staticDir\"");
    // Keeps the name from leading out of the packages folder: "../x" and ".." fail, "app-1.2.deb"
    // passes.
    if (package.find('/') != std::string::npos || package.starts_with(".")) {
        Fail(file, "\"version.package\" must be a plain file name");
    }
    const auto path = *config.staticDir / "packages" / package;
    std::string bytes;
    try {
        bytes = engine::ReadFileBytes(path);
    } catch (const std::exception& e) {
        Fail(file, std::string("package: ") + e.what());
    }
    config.packageFile = path;
    // The file's own md5 replaces one given in the config, while a size given there wins;
    // otherwise the size is the byte count as text, such as "1048576".
    config.version["md5"] = Commons::CommonUtils::Md5Encode(std::string_view(bytes));
    if (config.version.value("size", "").empty())
        config.version["size"] = std::to_string(bytes.size());
}

// "recognizer": {"command": ["whisper-cli", "-m", "model.bin", "-f"], "seconds": 10}
void ReadRecognizer(ServerConfig& config, const std::filesystem::path& file, const Json& entry) {
    if (!entry.is_object() || !entry.contains("command") || !entry["command"].is_array() ||
        entry["command"].empty()) {
        Fail(file, "\"recognizer\" must be an object with a \"command\" list");
    }
    for (const auto& word : entry["command"]) {
        // An empty first word would name no program, and a later one would reach the command as an
        // argument of its own.
        if (!word.is_string() || word.get<std::string>().empty()) {
            Fail(file, "every word of \"recognizer.command\" must be a text");
        }
        config.recognizerCommand.push_back(word.get<std::string>());
    }
    AboveZero(file, entry, "seconds", config.recognizerSeconds);
}

}  // namespace

ServerConfig ServerConfig::Defaults() {
    ServerConfig c;
    // With every key present, a version section in the file may name just a few, and FillPackage
    // can read "size" as text.
    c.version = {{"version", KELTO_VERSION},
                 {"description", ""},
                 {"downloadUrl", ""},
                 {"md5", ""},
                 {"size", ""},
                 {"time", ""},
                 {"state", 0}};
    c.weather = {{"City", "上海"},     {"Weather", "晴"},  {"Wind", "东南风"},
                 {"WindPower", "3级"}, {"HighTemp", "22"}, {"LowTemp", "14"}};
    return c;
}

ServerConfig ServerConfig::Load(const std::filesystem::path& file) {
    Json doc;
    try {
        doc = Json::parse(engine::ReadFileBytes(file));
    } catch (const std::exception& e) {
        Fail(file, e.what());
    }
    if (!doc.is_object()) Fail(file, "must hold a JSON object");

    ServerConfig c = Defaults();
    try {
        if (doc.contains("staticDir")) {
            std::filesystem::path dir = doc.at("staticDir").get<std::string>();
            c.staticDir = dir.is_absolute() ? dir : file.parent_path() / dir;
        }
        if (doc.contains("version")) {
            if (!doc["version"].is_object()) Fail(file, "\"version\" must be an object");
            // Merged key by key, so {"state": 1} keeps the build's own version. The weather below
            // is replaced whole: a key left out there does not fall back to its default.
            for (const auto& [key, value] : doc["version"].items()) c.version[key] = value;
        }
        if (doc.contains("weather")) {
            if (!doc["weather"].is_object()) Fail(file, "\"weather\" must be an object");
            c.weather = doc["weather"];
        }
        if (doc.contains("voiceReplies")) {
            for (const auto& reply : doc.at("voiceReplies")) {
                if (!reply.is_object()) Fail(file, "every voice reply must be an object");
                // Called for its range check alone; the result is dropped and the reply is stored
                // as written.
                if (reply.contains("code")) WholeNumber<int>(file, reply["code"], "code");
                // Resolving against the present moment only tests the form here; the text itself
                // is stored.
                if (reply.contains("time") && reply["time"].is_string() &&
                    !ReplyTime::Resolve(reply["time"].get<std::string>(), std::time(nullptr))) {
                    Fail(file, "voice reply time \"" + reply["time"].get<std::string>() +
                                   "\" is neither seconds nor like \"+1d 15:00\"");
                }
                c.voiceReplies.push_back(reply);
            }
        }
        if (doc.contains("recognizer")) ReadRecognizer(c, file, doc["recognizer"]);
        if (doc.contains("voiceLog")) {
            std::filesystem::path log = doc.at("voiceLog").get<std::string>();
            c.voiceLog = log.is_absolute() ? log : file.parent_path() / log;
        }
        if (doc.contains("maxBodyBytes"))
            c.maxBodyBytes = WholeNumber<size_t>(file, doc["maxBodyBytes"], "maxBodyBytes");
        AboveZero(file, doc, "maxConnectionsPerAddress", c.maxConnectionsPerAddress);
        AboveZero(file, doc, "requestSeconds", c.requestSeconds);
        if (doc.contains("packageBytesPerSecond")) {
            // Read through a plain size_t because the field is optional; without the key it stays
            // empty.
            size_t rate = 0;
            AboveZero(file, doc, "packageBytesPerSecond", rate);
            c.packageBytesPerSecond = rate;
        }
        if (doc.contains("testRoutes")) c.testRoutes = doc.at("testRoutes").get<bool>();
        if (doc.contains("fixedServerTime")) {
            c.fixedServerTime =
                WholeNumber<uint32_t>(file, doc["fixedServerTime"], "fixedServerTime");
        }
        // Inside the try: a "package" or "size" that is not a text is a config fault too.
        FillPackage(c, file);
    } catch (const Json::exception& e) {
        // A ConfigError from Fail is not a Json::exception and passes this handler by, so its
        // message is not prefixed twice.
        Fail(file, e.what());
    }
    return c;
}

}  // namespace KeltoProject::DevServer
