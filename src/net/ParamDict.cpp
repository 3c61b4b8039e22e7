/*
 * Keeps request parameters in a vector searched linearly, so insertion order survives, and Add and
 * Set both keep keys unique. Integers become decimal text through ParamText, which refuses byte
 * arrays; IsBytes lets callers sort those out first.
 */
#include "src/net/ParamDict.h"

#include <algorithm>
#include <stdexcept>

namespace KeltoProject::Models::Net {

std::string ParamText(const ParamValue& value) {
    if (const auto* text = std::get_if<std::string>(&value)) return *text;
    if (const auto* i = std::get_if<int32_t>(&value)) return std::to_string(*i);
    if (const auto* u = std::get_if<uint32_t>(&value)) return std::to_string(*u);
    throw std::invalid_argument("a byte array has no text form; it travels as a file part");
}

bool IsBytes(const ParamValue& value) {
    return std::holds_alternative<Commons::Bytes>(value);
}

// Goes through Add, so a key repeated in the list throws from the constructor.
ParamDict::ParamDict(std::initializer_list<Entry> entries) {
    for (const auto& [key, value] : entries) Add(key, value);
}

void ParamDict::Add(std::string key, ParamValue value) {
    if (Contains(key)) throw std::invalid_argument("parameter \"" + key + "\" is already present");
    _entries.emplace_back(std::move(key), std::move(value));
}

void ParamDict::Set(const std::string& key, ParamValue value) {
    const auto it = std::find_if(_entries.begin(), _entries.end(),
                                 [&](const Entry& e) { return e.first == key; });
    // Replacing in place keeps the position: setting ts in a, ts, b leaves that order as it was.
    if (it != _entries.end()) {
        it->second = std::move(value);
    } else {
        _entries.emplace_back(key, std::move(value));
    }
}

// The pointer reaches into the vector, so a later Add or an appending Set may invalidate it.
const ParamValue* ParamDict::Find(const std::string& key) const {
    for (const auto& [k, v] : _entries) {
        if (k == key) return &v;
    }
    return nullptr;
}

bool ParamDict::HasBytes() const {
    return std::any_of(_entries.begin(), _entries.end(),
                       [](const Entry& e) { return IsBytes(e.second); });
}

}  // namespace KeltoProject::Models::Net
