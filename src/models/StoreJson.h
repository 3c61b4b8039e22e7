#pragma once

#include <string>
#include <string_view>

#include "engine/base/DateTime.h"
#include "src/models/ActivityData.h"
#include "src/models/LocalData.h"

namespace KeltoProject::Models {

// The JSON form of the store, as the file holds it: no white space, keys in field order, the
// four derived values of an item written after its fields (and ignored when read), date-times
// as "yyyy-MM-ddTHH:mm:ss[.fffffff]" followed by "Z" (UTC), the local offset (local) or
// nothing (wall clock), null texts as null.
class StoreJson {
  public:
    // Writes StorageActivitySortList and RRuleList; call ConvertToStorage first.
    static std::string Write(const LocalData& data);
    // The stored form only (StorageActivitySortList and RRuleList); call ConvertToUse next.
    // Unknown keys are ignored, missing ones keep their defaults. Throws DataFormatError.
    static LocalData Read(std::string_view json);
    // As Read, for the store file: a document holding neither list is not a store (another
    // program's JSON, or ours under other names) and throws DataFormatError, so it is backed
    // up rather than taken as an empty store and overwritten.
    static LocalData ReadStore(std::string_view json);

    static std::string Write(const ActivityData& activity);
    static ActivityData ReadActivity(std::string_view json);

    static std::string FormatDateTime(const engine::DateTime& value);
    // Throws DataFormatError for a text that is not such a date-time.
    static engine::DateTime ParseDateTime(std::string_view text);
};

}  // namespace KeltoProject::Models
