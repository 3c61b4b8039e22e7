#pragma once

namespace KeltoProject::Commons {

// The app's global events. The numbers are fixed.
enum class EventSet {
    RefreshSchedule = 0,  // reserved
    OpenSafeTips = 1,
    OpenSpeehReg = 2,
    OpenAndStartSpeehReg = 3,
    RecycleLayer = 4,
    OpenUpdatePage = 5,    // [UpdateInfo]
    OpenPlanPage = 6,
    OpenAddSchedule = 7,   // [finish callback, ActivityData or nothing, optional 1 = no toast]
    RestartRemind = 8,
    EveryDayNote = 9,      // [bool: close by itself]
    FeedbackSuccess = 10,
    Tutorial = 11,
    ProtocolTips = 12,
};

}  // namespace KeltoProject::Commons
