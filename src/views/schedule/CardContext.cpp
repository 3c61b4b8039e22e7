/*
 * Keeps the one table of callbacks between the cards and their list, made by the first GetInstance
 * call; Clear empties each slot so it tests false.
 */
#include "src/views/schedule/CardContext.h"

namespace KeltoProject::UiViews::Schedule {

CardContext& CardContext::GetInstance() {
    static CardContext context;
    return context;
}

void CardContext::Clear() {
    ClickDetail = nullptr;
    ClickChangeStatus = nullptr;
    ClickDelete = nullptr;
    NotifyCloseOtherBlock = nullptr;
    Select = nullptr;
    OpenMenu = nullptr;
    OnBeginDrag = nullptr;
    OnDrag = nullptr;
    OnEndDrag = nullptr;
}

}  // namespace KeltoProject::UiViews::Schedule
