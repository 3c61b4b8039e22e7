/*
 * Maps UpdateInfo to and from JSON with matching keys on both sides; size and time are text, state
 * is a number.
 */
#include "src/net/UpdateInfo.h"

#include "src/net/JsonRead.h"

namespace KeltoProject::Models::Net {

void to_json(nlohmann::json& j, const UpdateInfo& i) {
    j = {{"version", i.version},
         {"description", i.description},
         {"downloadUrl", i.downloadUrl},
         {"md5", i.md5},
         {"size", i.size},
         {"time", i.time},
         {"state", i.state}};
}

// Fills the target member by member, so a throw partway leaves the earlier ones already changed.
void from_json(const nlohmann::json& j, UpdateInfo& i) {
    RequireObject(j, "UpdateInfo");
    ReadMember(j, "version", i.version);
    ReadMember(j, "description", i.description);
    ReadMember(j, "downloadUrl", i.downloadUrl);
    ReadMember(j, "md5", i.md5);
    ReadMember(j, "size", i.size);
    ReadMember(j, "time", i.time);
    ReadMember(j, "state", i.state);
}

}  // namespace KeltoProject::Models::Net
