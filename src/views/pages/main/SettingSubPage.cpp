/*
 * Maps each settings sub-page to the one that back leads to, a tree two levels deep: PricacyTerms
 * goes to Update, Update to Main, and Main to itself.
 */
#include "src/views/pages/main/SettingSubPage.h"

namespace KeltoProject::UiViews::Setting {

SettingSubPage ParentOf(SettingSubPage page) {
    switch (page) {
        case SettingSubPage::FeedBack:
        case SettingSubPage::Update:
            return SettingSubPage::Main;
        case SettingSubPage::Description:
        case SettingSubPage::PricacyTerms:
        case SettingSubPage::UserAgreement:
            return SettingSubPage::Update;
        case SettingSubPage::Main:
            break;
    }
    return SettingSubPage::Main;
}

}  // namespace KeltoProject::UiViews::Setting
