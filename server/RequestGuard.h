#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <string_view>

#include "server/RequestField.h"

namespace KeltoProject::DevServer {

// Checks a signed request as the production server does: the signature recomputed from the
// received fields and compared in constant time, "ts" within the allowed skew of the clock, and,
// for a request that changes something, no (ts, sign) pair accepted twice at one endpoint within
// that window.
// Thread-safe.
class RequestGuard {
  public:
    struct Verdict {
        int code = 0;  // 0 = accepted
        std::string message;
    };
    // A read may be asked again in the same second (a page opening and a tap on it); a replayed
    // write would store a second feedback or voice request.
    enum class Repeat { Refused, Allowed };

    RequestGuard(std::string secret, std::function<int64_t()> clock);

    // endpoint: the request's path.
    Verdict Check(std::string_view endpoint, const RequestFields& fields,
                  Repeat repeat = Repeat::Refused);

  private:
    void ForgetOld(int64_t now);

    std::string _secret;
    std::function<int64_t()> _clock;
    std::mutex _lock;
    std::multimap<int64_t, std::string> _seenByTime;
    std::map<std::string, int64_t> _seen;
};

}  // namespace KeltoProject::DevServer
