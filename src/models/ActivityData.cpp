#include "src/models/ActivityData.h"

#include "src/models/LocalTimeStamps.h"

namespace KeltoProject::Models {

uint32_t ActivityData::DDLTimeStamp() const {
    return static_cast<uint32_t>(LocalTimeStamps::ToTimeStamp(Deadline));
}

// Kinds count too: a UTC deadline and a wall-clock one with the same ticks are written
// differently and so are different items.
bool ActivityData::operator==(const ActivityData& o) const {
    return Id == o.Id && LocalId == o.LocalId && UserId == o.UserId && Name == o.Name &&
           Description == o.Description && CreateTime == o.CreateTime &&
           CreateTime.Kind() == o.CreateTime.Kind() && Deadline == o.Deadline &&
           Deadline.Kind() == o.Deadline.Kind() && Status == o.Status && EventId == o.EventId &&
           RRuleType == o.RRuleType && advanceTime == o.advanceTime && FinishSet == o.FinishSet;
}

}  // namespace KeltoProject::Models
