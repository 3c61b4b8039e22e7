#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "engine/base/DateTime.h"
#include "src/models/RepeatStatus.h"

namespace KeltoProject::Models {

// A text field that, like the file, can hold null as well as a string.
using Text = std::optional<std::string>;

// One schedule item. Fields are in the order of its JSON object (the store's file format).
class ActivityData {
  public:
    int32_t Id = 0;
    Text LocalId;  // the item's key in the store, a GUID given on each add
    int32_t UserId = 0;
    Text Name = std::string();
    Text Description = std::string();
    engine::DateTime CreateTime;
    // Due date and time; for a repeating item its first occurrence, whose time of day every
    // occurrence shares.
    engine::DateTime Deadline;
    int32_t Status = 0;  // kAllDay or 0
    Text EventId = std::string("-1");  // phone calendar event, "-1" for none
    RepeatStatus RRuleType = RepeatStatus::NoRepeat;
    int32_t advanceTime = 0;       // reminder minutes before the deadline
    std::set<uint32_t> FinishSet;  // time stamps of the occurrences marked done

    // In Status: an item for a whole day (from a calendar's all-day event), its Deadline the
    // day's start. The store's field was otherwise unused.
    static constexpr int32_t kAllDay = 1;
    bool IsAllDay() const { return (Status & kAllDay) != 0; }

    // Derived on each read.
    uint32_t DDLTimeStamp() const;
    int DayOfWeek() const { return Deadline.DayOfWeek(); }
    int DayOfMonth() const { return Deadline.Day(); }
    bool IsFinish() const { return FinishMark().has_value(); }

    // The done mark that stands for this occurrence, if there is one.
    std::optional<uint32_t> FinishMark() const {
        return FinishMarkOf(FinishSet, Deadline, RRuleType);
    }
    // A mark is the time stamp of the occurrence's deadline in the zone it was marked in. A plain
    // wall-clock deadline keeps its time when the zone changes, so its mark may come from another
    // zone: it stands for the occurrence when the two lie a zone offset apart.
    static std::optional<uint32_t> FinishMarkOf(const std::set<uint32_t>& marks,
                                                const engine::DateTime& deadline,
                                                RepeatStatus kind);

    bool operator==(const ActivityData&) const;
};

// Items are shared between the store and the pages that were handed them.
using ActivityPtr = std::shared_ptr<ActivityData>;

}  // namespace KeltoProject::Models
