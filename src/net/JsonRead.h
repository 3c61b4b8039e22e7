#pragma once

#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

namespace KeltoProject::Models::Net {

// Reading reply records: missing or null members keep their defaults; a member of another type
// throws, as does a record that is not an object.
template <class T>
void ReadMember(const nlohmann::json& j, const char* key, T& field) {
    if (const auto it = j.find(key); it != j.end() && !it->is_null()) it->get_to(field);
}

inline void RequireObject(const nlohmann::json& j, const char* what) {
    if (!j.is_object()) throw std::runtime_error(std::string(what) + " must be a JSON object");
}

}  // namespace KeltoProject::Models::Net
