#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "engine/base/Component.h"
#include "engine/base/SingleInstance.h"
#include "engine/ui/Color.h"
#include "src/core/router/IUpdateOverlay.h"
#include "src/net/UpdateInfo.h"
#include "src/views/pages/global/Look.h"

namespace engine {
class HttpOperation;
namespace ui {
class Node;
}
}  // namespace engine

namespace KeltoProject::UiViews::Update {

// The overlay that announces a newer version and brings it in: the version and its notes, then
// the download with its progress, the package saved in the data folder (the phone's
// "qll_new.apk", a computer's "kelto_new.deb"), checked against the announced MD5 and handed to
// the host to install; then what the user does next. The app never runs the package itself.
// Every failure is shown, logged and reported to the server, and offers a retry; a step this
// copy does not have (no installer for the package, a copy built from source) is explained.
class UpdatePage : public engine::Component,
                   public IUpdateOverlay,
                   public engine::SingleInstance<UpdatePage> {
  public:
    static constexpr int DownloadTimeoutSeconds = 600;

    // After the download, or instead of it: what the user does next.
    enum class NextStep { Installer, FolderShown, Saved, FromSource, NoPackage };

    // Lays the page out under `parent`; its root node is "UpdatePage".
    explicit UpdatePage(engine::ui::Node& parent);
    ~UpdatePage() override;

    void Init() override;
    void Init(const Models::Net::UpdateInfo& updateInfo) override;
    void Display(bool isShow) override { Display(isShow, 0); }
    void Display(bool isShow, float duration) override;
    // Closes an optional update as its close button does; a forced one stays.
    bool TakeBackKey() override;
    void EnterUpdate();
    void BtnClose();
    void Quit();
    void DisplayCloseArea(bool isShow, float duration);
    void Refresh();
    void SendUpdateFail(const std::string& detail, const std::string& md5);

    // Where the package is saved in the data folder, under the host's package name.
    static std::filesystem::path PackagePath();
    // Whether the announced download is a package of `type` ("deb"), by its file name.
    static bool UrlNamesPackage(const std::string& url, const std::string& type);
    // The heading and the words of a next step.
    std::pair<std::string, std::string> NextStepWords(NextStep step) const;
    // The whole percent of a progress (0..1), truncated: "42%" for 0.427.
    static std::string PercentText(float progress);
    // The failure report's text, as logged and sent.
    std::string FailReport(const std::string& detail, const std::string& md5) const;

    const Models::Net::UpdateInfo& Info() const { return _info; }
    bool Downloading() const { return IsRoutineRunning(_downloadPkgFunc); }

    engine::ui::Node* root = nullptr;
    engine::ui::Node* Version = nullptr;
    engine::ui::Node* DescContent = nullptr;
    engine::ui::Node* Description = nullptr;
    engine::ui::Node* Updating = nullptr;
    engine::ui::Node* ForceUpdateBtnGrp = nullptr;
    engine::ui::Node* OptionUpdateBtnGrp = nullptr;
    engine::ui::Node* RetryBtnGrp = nullptr;
    engine::ui::Node* DoneBtnGrp = nullptr;
    engine::ui::Node* QuitBtn = nullptr;
    engine::ui::Node* ForceUpdateBtn = nullptr;
    engine::ui::Node* CloseArea = nullptr;
    engine::ui::Node* ProcessBar = nullptr;
    engine::ui::Node* ProcessText = nullptr;
    engine::ui::Node* ProcessDesc = nullptr;
    engine::ui::Color DownloadingColor = Look::AccentOnCard.ink;
    engine::ui::Color FailedColor = Look::AlertOnCard.ink;

  private:
    void Build(engine::ui::Node& canvas);
    void StartAndroidUpdate();
    void ShowNextStep(NextStep step);
    void ShowDescription();
    void StopDownload();
    void SetStatus(const std::string& text, engine::ui::Color color);
    void PlaceClose(const engine::ui::Node& card);
    engine::Routine DownloadPkg();
    engine::Routine ProcessTime();
    engine::Routine Fail(std::string message, std::string detail, std::string md5);

    Models::Net::UpdateInfo _info;
    std::shared_ptr<engine::HttpOperation> _req;
    engine::RoutineHandle _downloadPkgFunc;
    engine::RoutineHandle _processTimeFunc;
};

}  // namespace KeltoProject::UiViews::Update
