/*
 * Gathers the colours that the cells read while building their nodes. The accent shades are also
 * written out as literals in EmptyShow, the date wheel and PlanWindowCtrl, so a change here does
 * not reach those.
 */
#pragma once

#include "engine/ui/Color.h"

namespace KeltoProject::UiViews::Schedule {

// The colours the notification panel's rows share.
struct NotificationLook {
    static inline const engine::ui::Color Text = engine::ui::Color::Hex("#333333");
    static inline const engine::ui::Color Secondary = engine::ui::Color::Hex("#888888");
    static inline const engine::ui::Color Accent = engine::ui::Color::Hex("#3FB8AF");
    static inline const engine::ui::Color AccentSoft = engine::ui::Color::Hex("#D9F2EF");
    static inline const engine::ui::Color Finished = engine::ui::Color::Hex("#B8C4C6");
    static inline const engine::ui::Color Separator = engine::ui::Color::Hex("#EDF0F1");
};

}  // namespace KeltoProject::UiViews::Schedule
