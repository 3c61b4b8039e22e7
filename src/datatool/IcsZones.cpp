/*
 * Turns a time zone name from a calendar into a libical zone, and finds the name of the zone this
 * process runs in. Both lookups end in Builtin, so a zone or a name comes back only when libical
 * has it. Find tries the text as given and then the Windows table, while LocalName cuts a path
 * down to its zone name first. The zones stay libical's own, so a caller must not free them.
 */
#include "src/datatool/IcsZones.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <unordered_map>

namespace KeltoProject::DataTool {
namespace {

// The Windows names Outlook writes most, each to the IANA zone CLDR gives for its main region.
const std::unordered_map<std::string_view, std::string_view>& WindowsZones() {
    // Built once, on the first call. The views point at string literals, which live as long as the
    // program, so nothing dangles. The match is exact, including case, dots and spaces.
    static const std::unordered_map<std::string_view, std::string_view> zones = {
        {"Dateline Standard Time", "Etc/GMT+12"},
        {"Hawaiian Standard Time", "Pacific/Honolulu"},
        {"Alaskan Standard Time", "America/Anchorage"},
        {"Pacific Standard Time", "America/Los_Angeles"},
        {"US Mountain Standard Time", "America/Phoenix"},
        {"Mountain Standard Time", "America/Denver"},
        {"Central Standard Time", "America/Chicago"},
        {"Central America Standard Time", "America/Guatemala"},
        {"Canada Central Standard Time", "America/Regina"},
        {"Central Standard Time (Mexico)", "America/Mexico_City"},
        {"Eastern Standard Time", "America/New_York"},
        {"SA Pacific Standard Time", "America/Bogota"},
        {"Atlantic Standard Time", "America/Halifax"},
        {"Venezuela Standard Time", "America/Caracas"},
        {"SA Western Standard Time", "America/La_Paz"},
        {"Pacific SA Standard Time", "America/Santiago"},
        {"Newfoundland Standard Time", "America/St_Johns"},
        {"E. South America Standard Time", "America/Sao_Paulo"},
        {"Argentina Standard Time", "America/Buenos_Aires"},
        {"UTC", "Etc/UTC"},
        {"GMT Standard Time", "Europe/London"},
        {"Greenwich Standard Time", "Atlantic/Reykjavik"},
        {"W. Europe Standard Time", "Europe/Berlin"},
        {"Central Europe Standard Time", "Europe/Budapest"},
        {"Romance Standard Time", "Europe/Paris"},
        {"Central European Standard Time", "Europe/Warsaw"},
        {"W. Central Africa Standard Time", "Africa/Lagos"},
        {"GTB Standard Time", "Europe/Bucharest"},
        {"E. Europe Standard Time", "Europe/Chisinau"},
        {"FLE Standard Time", "Europe/Kiev"},
        {"Egypt Standard Time", "Africa/Cairo"},
        {"South Africa Standard Time", "Africa/Johannesburg"},
        {"Israel Standard Time", "Asia/Jerusalem"},
        {"Turkey Standard Time", "Europe/Istanbul"},
        {"Arab Standard Time", "Asia/Riyadh"},
        {"Russian Standard Time", "Europe/Moscow"},
        {"E. Africa Standard Time", "Africa/Nairobi"},
        {"Iran Standard Time", "Asia/Tehran"},
        {"Arabian Standard Time", "Asia/Dubai"},
        {"Afghanistan Standard Time", "Asia/Kabul"},
        {"Pakistan Standard Time", "Asia/Karachi"},
        {"West Asia Standard Time", "Asia/Tashkent"},
        {"India Standard Time", "Asia/Kolkata"},
        {"Nepal Standard Time", "Asia/Kathmandu"},
        {"Bangladesh Standard Time", "Asia/Dhaka"},
        {"Myanmar Standard Time", "Asia/Yangon"},
        {"SE Asia Standard Time", "Asia/Bangkok"},
        {"China Standard Time", "Asia/Shanghai"},
        {"Singapore Standard Time", "Asia/Singapore"},
        {"Taipei Standard Time", "Asia/Taipei"},
        {"W. Australia Standard Time", "Australia/Perth"},
        {"Korea Standard Time", "Asia/Seoul"},
        {"Tokyo Standard Time", "Asia/Tokyo"},
        {"Cen. Australia Standard Time", "Australia/Adelaide"},
        {"AUS Central Standard Time", "Australia/Darwin"},
        {"E. Australia Standard Time", "Australia/Brisbane"},
        {"AUS Eastern Standard Time", "Australia/Sydney"},
        {"West Pacific Standard Time", "Pacific/Port_Moresby"},
        {"Tasmania Standard Time", "Australia/Hobart"},
        {"Vladivostok Standard Time", "Asia/Vladivostok"},
        {"Central Pacific Standard Time", "Pacific/Guadalcanal"},
        {"New Zealand Standard Time", "Pacific/Auckland"},
        {"Fiji Standard Time", "Pacific/Fiji"},
        {"Tonga Standard Time", "Pacific/Tongatapu"},
    };
    return zones;
}

icaltimezone* Builtin(std::string_view name) {
    if (name.empty()) return nullptr;
    // The copy gives the C function the terminating null that a string_view does not promise.
    icaltimezone* zone = icaltimezone_get_builtin_timezone(std::string(name).c_str());
    // A name libical does not have can leave its global error set, and a later check of that error
    // would blame an unrelated call.
    icalerror_clear_errno();
    return zone;
}

// "/usr/share/zoneinfo/Asia/Shanghai" or ":Asia/Shanghai" to "Asia/Shanghai".
std::string ZoneOfPath(std::string text) {
    if (!text.empty() && text.front() == ':') text.erase(0, 1);
    constexpr std::string_view kTree = "zoneinfo/";
    // A text without the marker is left as it is, so a plain zone name passes through. A relative
    // link works too: in "../usr/share/zoneinfo/Europe/Berlin" the marker starts at 13 and is 9
    // long, so 22 characters go and "Europe/Berlin" stays.
    if (const auto at = text.rfind(kTree); at != std::string::npos) {
        text.erase(0, at + kTree.size());
    }
    return text;
}

}  // namespace

icaltimezone* IcsZones::Find(std::string_view tzid) {
    // "W. Europe Standard Time" misses here, is found in the table as "Europe/Berlin", and that
    // name goes through Builtin in turn.
    if (icaltimezone* zone = Builtin(tzid)) return zone;
    const auto& windows = WindowsZones();
    const auto it = windows.find(tzid);
    return it == windows.end() ? nullptr : Builtin(it->second);
}

std::string IcsZones::LocalName() {
    std::string name;
    // An empty TZ counts as unset. One with text in it settles the matter: if libical does not
    // know it, the result is "" and the system files are not tried.
    if (const char* tz = std::getenv("TZ"); tz && *tz) {
        name = ZoneOfPath(tz);
    } else {
        // With the error code, a missing /etc/localtime or one that is a plain file and not a link
        // does not throw but leads to /etc/timezone.
        std::error_code ec;
        const auto target = std::filesystem::read_symlink("/etc/localtime", ec);
        if (!ec) {
            name = ZoneOfPath(target.string());
        } else {
            std::ifstream file("/etc/timezone");
            // If the file cannot be opened, name stays empty and the check below turns it into "".
            std::getline(file, name);
        }
    }
    return Builtin(name) ? name : "";
}

}  // namespace KeltoProject::DataTool
