#pragma once

#include <libical/ical.h>

#include <string>
#include <string_view>

namespace KeltoProject::DataTool {

// Time zones as calendars name them. libical knows the IANA names; Outlook and Exchange write
// Windows names ("W. Europe Standard Time") and often leave out the VTIMEZONE that defines them.
class IcsZones {
  public:
    IcsZones() = delete;

    // The zone an IANA or a common Windows name stands for; nullptr when it is neither.
    static icaltimezone* Find(std::string_view tzid);
    // The IANA name of this process's zone (TZ, else /etc/localtime, else /etc/timezone); ""
    // when there is none libical knows.
    static std::string LocalName();
};

}  // namespace KeltoProject::DataTool
