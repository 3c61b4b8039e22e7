#pragma once

#include <cstdint>

#include "engine/base/DateTime.h"

namespace KeltoProject::Models {

// CommonUtils::ToTimeStamp, fast: a local zone look-up costs a microsecond or more (more still
// with TZ unset, when the C library checks /etc/localtime on every call), and every save and
// query needs one per item. The zone offset is looked up once per local day and kept; days
// with an offset change, and changes of TZ, go back to the exact conversion.
class LocalTimeStamps {
  public:
    static int64_t ToTimeStamp(const engine::DateTime& dateTime);
};

}  // namespace KeltoProject::Models
