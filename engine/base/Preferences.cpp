#include "engine/base/Preferences.h"

#include <nlohmann/json.hpp>
#include <optional>

#include "engine/base/DataDirectory.h"
#include "engine/base/Files.h"
#include "engine/base/Log.h"

namespace engine {
namespace {

// Stored as {"key": {"int": 1}}, so a float that happens to be whole stays a float.
struct Store {
    std::filesystem::path file;
    nlohmann::json values = nlohmann::json::object();
    bool dirty = false;
};

std::optional<Store>& Current() {
    static std::optional<Store> store;
    return store;
}

Store& Opened() {
    // Open fills Current without calling Opened, so there is no recursion and the dereference
    // below is valid.
    if (!Current()) Preferences::Open(DataDirectory::Path() / "prefs.json");
    return *Current();
}

// The pointer leads into the store and holds only until the entry changes; the getters copy the
// value out at once.
const nlohmann::json* Typed(std::string_view key, const char* type) {
    const auto& values = Opened().values;
    const auto it = values.find(key);
    if (it == values.end() || !it->is_object()) return nullptr;
    const auto typed = it->find(type);
    return typed == it->end() ? nullptr : &*typed;
}

// Every change goes to disk at once: a killed or crashed app keeps what the person chose. The
// file is a few hundred bytes, and changes come from taps, so one write each costs little. A
// failed write is logged and left dirty for the next change or Save() to try again.
void Changed(Store& store) {
    store.dirty = true;
    try {
        Preferences::Save();
    } catch (const std::exception& e) {
        Log::Warning(std::string("preferences not saved: ") + e.what());
    }
}

void Put(std::string_view key, const char* type, nlohmann::json value) {
    auto& store = Opened();
    store.values[std::string(key)] = nlohmann::json{{type, std::move(value)}};
    Changed(store);
}

// A folder where the file belongs would refuse every save. It may hold the user's things, so it
// is renamed aside whole ("prefs.json.aside-1", the first free number), never removed.
void MoveFolderAside(const std::filesystem::path& file) {
    std::error_code ec;
    for (int n = 1;; ++n) {
        auto aside = file;
        aside += ".aside-" + std::to_string(n);
        if (std::filesystem::symlink_status(aside, ec).type() !=
            std::filesystem::file_type::not_found) {
            continue;
        }
        std::filesystem::rename(file, aside, ec);
        if (ec) {
            Log::Warning("preferences folder " + file.string() + " not moved aside: " +
                         ec.message());
        } else {
            Log::Warning("preferences: a folder stood at " + file.string() + ", moved to " +
                         aside.string() + "; starting with defaults");
        }
        return;
    }
}

}  // namespace

void Preferences::Open(const std::filesystem::path& file) {
    Store store;
    store.file = file;
    std::error_code ec;
    if (std::filesystem::is_directory(file, ec)) MoveFolderAside(file);
    if (std::filesystem::exists(file, ec)) {
        try {
            auto parsed = nlohmann::json::parse(ReadFileBytes(file));
            if (parsed.is_object()) store.values = std::move(parsed);
        } catch (const std::exception& e) {
            Log::Warning(std::string("preferences unreadable, starting empty: ") + e.what());
        }
    }
    Current() = std::move(store);
}

std::filesystem::path Preferences::FilePath() { return Opened().file; }

int Preferences::GetInt(std::string_view key, int defaultValue) {
    const auto* v = Typed(key, "int");
    return v && v->is_number_integer() ? v->get<int>() : defaultValue;
}

float Preferences::GetFloat(std::string_view key, float defaultValue) {
    const auto* v = Typed(key, "float");
    return v && v->is_number() ? v->get<float>() : defaultValue;
}

std::string Preferences::GetString(std::string_view key, std::string_view defaultValue) {
    const auto* v = Typed(key, "string");
    return v && v->is_string() ? v->get<std::string>() : std::string(defaultValue);
}

void Preferences::SetInt(std::string_view key, int value) { Put(key, "int", value); }
void Preferences::SetFloat(std::string_view key, float value) { Put(key, "float", value); }
void Preferences::SetString(std::string_view key, std::string_view value) {
    Put(key, "string", std::string(value));
}

bool Preferences::HasKey(std::string_view key) { return Opened().values.contains(key); }

void Preferences::DeleteKey(std::string_view key) {
    auto& store = Opened();
    if (store.values.erase(std::string(key)) > 0) Changed(store);
}

void Preferences::DeleteAll() {
    auto& store = Opened();
    if (store.values.empty()) return;
    store.values = nlohmann::json::object();
    Changed(store);
}

void Preferences::Save() {
    auto& store = Opened();
    if (!store.dirty) return;
    // If this throws, dirty stays true and a later Save tries again.
    WriteFileAtomically(store.file, store.values.dump(2) + "\n");
    store.dirty = false;
}

}  // namespace engine
