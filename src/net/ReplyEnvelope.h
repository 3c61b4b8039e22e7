#pragma once

#include <cstdint>
#include <exception>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace KeltoProject::Models::Net {

// The {"code", "data"} envelope of a reply body of the app's server, apart from the transfer.
class ReplyEnvelope {
  public:
    // Either "data", or why there is none: "code异常:N" with the server's non-zero code N, or
    // "json异常:..." with -1 for a body that is no such envelope.
    struct Result {
        std::optional<nlohmann::json> data;
        std::string failure;
        int32_t code = 0;
    };

    // A missing "code" counts as 0; "data" must then be there (null included).
    static Result Unwrap(std::string_view body);
    // The failure for a "data" that the caller's type does not take.
    static Result Unreadable(const std::exception& e);
};

}  // namespace KeltoProject::Models::Net
