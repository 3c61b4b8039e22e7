#pragma once

namespace KeltoProject::Models::Net {

enum class RequestMethod { POST = 0, GET = 1 };

// The member's name, as log lines write it.
inline const char* ToString(RequestMethod method) {
    return method == RequestMethod::POST ? "POST" : "GET";
}

}  // namespace KeltoProject::Models::Net
