#pragma once

#include <functional>
#include <string>
#include <variant>

namespace KeltoProject::UiViews::Schedule {

// The rows of the notification panel, one record per kind.
struct TitleItem {
    std::string Title;
    std::function<void()> OnClickAdd;  // empty: no add button
};
struct TodayContentItem {
    std::string Time;  // "09:30"
    std::string Content;
    bool isFinish = false;
    bool IsLast = false;
};
struct OtherContentItem {
    std::string Content;
    std::string DeadLine;  // "3月5日 09:30" (the year in front when it is another), "每天 09:30"
    std::string Progress;
    bool IsLast = false;
};
struct EmptyContentItem {};
struct MarginItem {
    float Height = 0;
    bool IsShowBorader = false;
};
struct AllEmptyItem {};

using Data = std::variant<TitleItem, TodayContentItem, OtherContentItem, EmptyContentItem,
                          MarginItem, AllEmptyItem>;

}  // namespace KeltoProject::UiViews::Schedule
