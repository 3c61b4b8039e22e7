#pragma once

#include <string>

#include "src/core/Bytes.h"

namespace KeltoProject::Models::Net {

// One download; a failure is recorded here and the caller checks it.
struct WebTask {
    virtual ~WebTask() = default;

    std::string filename;  // appended to a root URL
    Commons::Bytes result;
    bool isError = false;
    std::string error;
    bool useCache = true;
};

}  // namespace KeltoProject::Models::Net
