#pragma once

namespace KeltoProject::UiViews::Setting {

// Which part of the settings page is in front.
enum class SettingSubPage {
    Main = 0,
    FeedBack = 1,
    Update = 2,
    Description = 3,
    PricacyTerms = 4,
    UserAgreement = 5,
};

// Where back leads from a sub-page; Main has no parent inside the page (back goes home) and
// answers itself.
SettingSubPage ParentOf(SettingSubPage page);

}  // namespace KeltoProject::UiViews::Setting
