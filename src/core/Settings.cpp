/*
 * Reads, checks, creates and writes the JSON file that holds the app's keys, token and static
 * root. Load takes the text through parsing and a check of each required key, and failures there
 * come out as SettingsError. LoadOrCreate puts a guard before it: fresh secrets are written only
 * when the file is missing and no existing data depends on the old ones. Keys the code does not
 * know are carried in `other` and written back by Save.
 */
#include "src/core/Settings.h"

#include <openssl/rand.h>

#include <algorithm>

#include "engine/base/DataDirectory.h"
#include "engine/base/Files.h"
#include "src/core/CommonUtils.h"

namespace KeltoProject {
namespace {

using Json = nlohmann::ordered_json;

[[noreturn]] void Fail(const std::filesystem::path& file, const std::string& what) {
    throw SettingsError("settings " + file.string() + ": " + what);
}

std::vector<uint8_t> RandomBytes(size_t count) {
    std::vector<uint8_t> bytes(count);
    if (RAND_bytes(bytes.data(), static_cast<int>(count)) != 1) {
        throw std::runtime_error("no random source for the settings secrets");
    }
    return bytes;
}

std::string RandomAscii(size_t count) {
    static constexpr char alphabet[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    // Without the terminating zero there are 62 letters. 256 % 62 is 8, so bytes 0 to 247 are
    // used, exactly four rounds of the alphabet, and 248 to 255 are dropped.
    constexpr size_t size = sizeof(alphabet) - 1;
    std::string text;
    // Dropped bytes can leave the text short after one batch, so further batches are drawn until
    // it is full; surplus bytes are ignored.
    while (text.size() < count) {
        for (uint8_t b : RandomBytes(count)) {
            // Rejecting the top of the byte range keeps every letter equally likely.
            if (b < 256 - 256 % size && text.size() < count) text += alphabet[b % size];
        }
    }
    return text;
}

bool IsPrintableAscii(const std::string& s) {
    // Space (0x20) is refused too, and so are the bytes of UTF-8 letters beyond ASCII, whether
    // char is signed or not.
    return std::all_of(s.begin(), s.end(), [](char c) { return c >= 0x21 && c <= 0x7e; });
}

std::string KeyText(const Json& doc, const std::filesystem::path& file, const char* key) {
    const auto it = doc.find(key);
    if (it == doc.end()) Fail(file, std::string("key ") + key + " is missing");
    if (!it->is_string() || it->get<std::string>().empty()) {
        Fail(file, std::string("key ") + key + " must be a non-empty text");
    }
    return it->get<std::string>();
}

std::string CipherKey(const Json& doc, const std::filesystem::path& file, const char* key) {
    std::string value = KeyText(doc, file, key);
    if (value.size() > 32 || !IsPrintableAscii(value)) {
        Fail(file, std::string("key ") + key + " must be 1 to 32 printable ASCII characters");
    }
    return value;
}

// status() follows links, so a link to nothing counts as missing. Another failure, such as a
// folder that may not be read, gives a different type and counts as present; LoadOrCreate then
// never writes new keys over a file it merely could not see.
bool Missing(const std::filesystem::path& file) {
    std::error_code ec;
    return std::filesystem::status(file, ec).type() == std::filesystem::file_type::not_found;
}

}  // namespace

std::filesystem::path Settings::DefaultPath() {
    return engine::DataDirectory::ConfigPath() / "settings.json";
}

Settings Settings::Load(const std::filesystem::path& file) {
    std::string text;
    try {
        text = engine::ReadFileBytes(file);
    } catch (const std::exception& e) {
        throw SettingsError(std::string("settings: ") + e.what());
    }
    Json doc;
    try {
        doc = Json::parse(text);
    } catch (const std::exception& e) {
        Fail(file, std::string("not valid JSON (") + e.what() + ")");
    }
    if (!doc.is_object()) Fail(file, "must hold a JSON object");

    Settings s;
    s.USER_DATA_KEY = CipherKey(doc, file, "USER_DATA_KEY");
    s.SERVER_ACCESS_SECRET = CipherKey(doc, file, "SERVER_ACCESS_SECRET");
    s.TOKEN = KeyText(doc, file, "TOKEN");
    try {
        // Decoded only to see whether it throws; the token is kept in its Base64 form.
        Commons::CommonUtils::Base64Decode(s.TOKEN);
    } catch (const std::exception&) {
        Fail(file, "key TOKEN must be Base64 text");
    }
    s.STATIC_ROOT_URL = KeyText(doc, file, "STATIC_ROOT_URL");
    const auto& url = s.STATIC_ROOT_URL;
    if ((!url.starts_with("http://") && !url.starts_with("https://")) || url.ends_with("/")) {
        Fail(file, "key STATIC_ROOT_URL must be an http(s) root without a trailing slash");
    }
    // Unknown keys are kept with whatever JSON type they have, so loading and saving again does
    // not lose them.
    for (const auto& [key, value] : doc.items()) {
        if (key != "USER_DATA_KEY" && key != "SERVER_ACCESS_SECRET" && key != "TOKEN" &&
            key != "STATIC_ROOT_URL") {
            s.other[key] = value;
        }
    }
    return s;
}

Settings Settings::LoadOrCreate(const std::filesystem::path& file,
                                const std::filesystem::path& dataFolder,
                                const std::vector<std::filesystem::path>& keyedFiles) {
    // The order matters: after a first start the new file passes the next check, while a missing
    // file beside keyed data stops there, before Load, with a message that names the data folder.
    if (Missing(file) && keyedFiles.empty()) Generate().Save(file);
    RequirePresent(file, dataFolder);
    return Load(file);
}

void Settings::RequirePresent(const std::filesystem::path& file,
                              const std::filesystem::path& dataFolder) {
    if (!Missing(file)) return;
    throw SettingsError("the settings file " + file.string() +
                        " is missing (or a link to nothing), and it holds the keys of the data "
                        "folder " + dataFolder.string() +
                        ": put it back (or give --settings); nothing was changed");
}

// The result must pass Load's own checks, since LoadOrCreate reads it straight back: 24 and 27
// letters fit the limit of 32, and the root has no trailing slash. The 112 token bytes become 152
// Base64 characters.
Settings Settings::Generate() {
    Settings s;
    s.USER_DATA_KEY = RandomAscii(24);
    s.SERVER_ACCESS_SECRET = RandomAscii(27);
    s.TOKEN = Commons::CommonUtils::Base64Encode(RandomBytes(112));
    s.STATIC_ROOT_URL = "http://127.0.0.1:8765";
    return s;
}

void Settings::Save(const std::filesystem::path& file) const {
    Json doc = {{"USER_DATA_KEY", USER_DATA_KEY},
                {"SERVER_ACCESS_SECRET", SERVER_ACCESS_SECRET},
                {"TOKEN", TOKEN},
                {"STATIC_ROOT_URL", STATIC_ROOT_URL}};
    for (const auto& [key, value] : other.items()) doc[key] = value;
    using std::filesystem::perms;
    // Only the owner may read or write the file, as it holds the secrets in plain text.
    engine::WriteFileAtomically(file, doc.dump(2) + "\n", true, perms::owner_read | perms::owner_write);
}

// A key that is present but not a text, such as a number, also gives the fallback.
std::string Settings::Get(const std::string& key, const std::string& fallback) const {
    const auto it = other.find(key);
    return it != other.end() && it->is_string() ? it->get<std::string>() : fallback;
}

}  // namespace KeltoProject
