#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace KeltoProject::DevServer {

// A scripted reply's time written against the moment it is answered, so a demo config keeps
// meaning tomorrow: "+1d 15:00" (tomorrow at 15:00 local time), "+2h", "+30m", "+0d 09:30",
// "+1d +2h" — day, hour and minute steps from now, then an optional time of day.
class ReplyTime {
  public:
    // Unix seconds, or nothing when `text` is not of that form.
    static std::optional<int64_t> Resolve(std::string_view text, int64_t now);
};

}  // namespace KeltoProject::DevServer
