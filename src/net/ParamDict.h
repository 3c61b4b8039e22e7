#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "src/core/Bytes.h"

namespace KeltoProject::Models::Net {

// A request parameter: text, a signed or unsigned 32-bit integer, or raw bytes (a file part).
using ParamValue = std::variant<std::string, int32_t, uint32_t, Commons::Bytes>;

// The value as it travels in a form or a query and in the signing text: integers in decimal,
// texts unchanged. Bytes have no text form (they only travel as a multipart file part):
// throws std::invalid_argument.
std::string ParamText(const ParamValue& value);
bool IsBytes(const ParamValue& value);

// Request parameters in insertion order, which is their order on the wire.
class ParamDict {
  public:
    using Entry = std::pair<std::string, ParamValue>;

    ParamDict() = default;
    ParamDict(std::initializer_list<Entry> entries);

    // A key that is already present is a programming error: throws std::invalid_argument.
    void Add(std::string key, ParamValue value);
    // Replaces a present value in place, or appends (how "ts" is set).
    void Set(const std::string& key, ParamValue value);
    const ParamValue* Find(const std::string& key) const;
    bool Contains(const std::string& key) const { return Find(key) != nullptr; }

    bool HasBytes() const;
    size_t size() const { return _entries.size(); }
    bool empty() const { return _entries.empty(); }
    auto begin() const { return _entries.begin(); }
    auto end() const { return _entries.end(); }

  private:
    std::vector<Entry> _entries;
};

// Text keys to text values in a given order: query maps and header maps.
using TextDict = std::vector<std::pair<std::string, std::string>>;

}  // namespace KeltoProject::Models::Net
