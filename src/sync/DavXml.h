#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace KeltoProject::Sync {

// One <response> of a WebDAV multistatus: the resource and the properties the server found
// for it. Names are the local names of the DAV: and CalDAV elements (prefixes vary by server).
struct DavResource {
    std::string href;
    std::string etag;
    std::string displayName;
    std::string calendarData;
    std::vector<std::string> hrefs;  // inside current-user-principal or calendar-home-set
    bool isCalendar = false;         // resourcetype holds a calendar
    bool gone = false;               // the response's own status is 404 (a sync report's delete)
};

// Reads a multistatus body with expat, its namespaces resolved.
class DavXml {
  public:
    DavXml() = delete;
    // Throws std::runtime_error for text that is not XML.
    static std::vector<DavResource> Multistatus(std::string_view body);
};

}  // namespace KeltoProject::Sync
