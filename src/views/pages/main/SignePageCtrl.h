#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Component.h"
#include "engine/base/SingleInstance.h"
#include "engine/ui/ListCell.h"
#include "src/core/IHandleNotch.h"
#include "src/core/router/IMainPage.h"

namespace engine {
class Texture;
}
namespace engine::ui {
class Node;
class RecyclingList;
struct PointerEvent;
}  // namespace engine::ui

namespace KeltoProject::UiViews::Sign {

// The daily check-in page, reached from the home page: the level card with the day and
// check-in totals, a grid of the habits shown, and over it the settings sub-page (which habits
// to show), the success window and the rule window.
class SignePageCtrl : public engine::Component,
                      public IMainPage,
                      public IHandleNotch,
                      public engine::ui::ListDataSource,
                      public engine::SingleInstance<SignePageCtrl> {
  public:
    // Lays the page out under `parent`; its root node is "SignePageCtrl".
    explicit SignePageCtrl(engine::ui::Node& parent);

    // Each entry: below the status bar, the counters loaded and moved to today, the grid sized.
    void Init() override;
    void Display(bool isShow) override;
    // The settings sub-page, then the success window, then the rule window; else home.
    void HandleEscape() override;
    void HandleNotch() override;

    void EnterSettingPg();
    void BackToSign();
    void ShowRule();
    void RuleToSignPg();
    void ShowSuccess(const std::string& name, int pic, int days);
    void SuccessToSignPg();
    void BackToHome();
    // The tap on a habit's tile: checks it in for today, or takes today's check-in back.
    void ClickSign(const std::string& habit);
    // The tap on a habit in the settings sub-page: shown on the grid or not.
    void ClickChoice(const std::string& name);
    // The numbers, the level and the grid from the counters.
    void Refresh();

    // The picture index of a habit (its place in every per-habit picture list); -1 if unknown.
    static int PictureIndex(const std::string& name);
    // How far the header rises for a list scrolled `position` past its rest (up is positive).
    static float HeaderLift(float position);

    engine::ui::Node* root = nullptr;
    engine::ui::Node* Top = nullptr;
    engine::ui::Node* Content = nullptr;
    engine::ui::Node* Header = nullptr;
    engine::ui::Node* LevelBg = nullptr;
    engine::ui::Node* Level = nullptr;
    engine::ui::Node* ProgressBar = nullptr;
    engine::ui::Node* ProgressText = nullptr;
    engine::ui::Node* SignDays = nullptr;
    engine::ui::Node* SignCount = nullptr;
    engine::ui::Node* SignList = nullptr;
    engine::ui::Node* SettingPg = nullptr;
    engine::ui::Node* SettingGrid = nullptr;
    engine::ui::Node* SuccessPg = nullptr;
    engine::ui::Node* SuccessPic = nullptr;
    engine::ui::Node* SuccessText = nullptr;
    engine::ui::Node* RulePg = nullptr;

    bool IsSettingOpen() const { return _isSetting; }
    bool IsSuccessOpen() const { return _isSuccess; }
    bool IsRuleOpen() const { return _isRule; }

    // ListDataSource: rows of three tiles.
    int GetNumberOfCells(engine::ui::RecyclingList& list) override;
    float GetCellViewSize(engine::ui::RecyclingList& list, int dataIndex) override;
    engine::ui::ListCell& GetCellView(engine::ui::RecyclingList& list, int dataIndex,
                                      int cellIndex) override;

  private:
    using Picture = std::shared_ptr<const engine::Texture>;

    void Build(engine::ui::Node& canvas);
    void BuildHeader(engine::ui::Node& content);
    void BuildSetting(engine::ui::Node& canvas);
    void BuildSuccess(engine::ui::Node& canvas);
    void BuildRule(engine::ui::Node& canvas);
    void LoadPictures();
    void RefreshNumbers();
    void RefreshSetting();
    // False (and the user told) when the counters could not be saved.
    bool Save();
    void OnListScrolled(float position);
    void OnSwipeEnd(const engine::ui::PointerEvent& ev);

    engine::ui::RecyclingList* _list = nullptr;
    // The habits on the grid, in map order.
    std::vector<std::string> _shown;
    bool _isSetting = false;
    bool _isSuccess = false;
    bool _isRule = false;
    bool _picturesLoaded = false;
    // By picture index: the habit pictures; by badge - 1: the badges; by level group: the card.
    std::array<Picture, 9> _habitPics;
    std::array<Picture, 5> _badgePics;
    std::array<Picture, 3> _levelPics;
    Picture _successBg;
};

}  // namespace KeltoProject::UiViews::Sign
