/*
 * Shows an announced update and carries it through. Init(updateInfo) fills the card and picks its
 * buttons, and EnterUpdate then either explains why this copy can't update itself or starts
 * DownloadPkg. That routine sends the request, waits for it, saves the package, compares its MD5
 * and hands it to the host, while ProcessTime polls the same request to move the bar. Success ends
 * in ShowNextStep and a failure in Fail, both of which bring the description card back. The
 * routines share _info and _req, so StopDownload has to end the old run before either is replaced.
 */
#include "src/views/pages/main/UpdatePage.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <cmath>

#include "engine/base/DataDirectory.h"
#include "engine/base/Files.h"
#include "engine/http/HttpClient.h"
#include "engine/http/HttpOperation.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Node.h"
#include "engine/ui/Text.h"
#include "src/core/CommonUtils.h"
#include "src/core/DeviceWords.h"
#include "src/core/EventBus.h"
#include "src/core/NativeWrapper.h"
#include "src/core/QlLog.h"
#include "src/net/CommonApi.h"
#include "src/views/pages/global/MessageView.h"
#include "src/views/pages/global/UiCommonUtils.h"
#include "src/views/pages/global/PageFrame.h"

namespace KeltoProject::UiViews::Update {

namespace ui = engine::ui;
namespace tw = engine::tween;
using Commons::DeviceWords;
using Commons::NativeWrapper;
using Handover = Commons::NativeWrapper::PackageHandover;
using Commons::UiCommonUtils;

namespace {

// The sizes are compared first because this form of std::equal reads as many characters from b as
// a has. std::tolower is undefined for negative values, hence the casts to unsigned char.
bool SameIgnoringCase(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

}  // namespace

UpdatePage::UpdatePage(ui::Node& parent) {
    Build(parent);
}

// A request still under way would outlive the page through the shared client, so it is aborted
// here.
UpdatePage::~UpdatePage() {
    if (_req && !_req->Done()) engine::HttpClient::Shared().Abort(_req);
}

std::filesystem::path UpdatePage::PackagePath() {
    return engine::DataDirectory::Path() / NativeWrapper::PackageFileName();
}

// Query and fragment are cut off before the ending is compared: for type "deb",
// "files/app.DEB?v=3" becomes "files/app.DEB" and matches ".deb" in any letter case. The path must
// be longer than the suffix, so a bare ".deb" does not count and the subtraction cannot wrap below
// zero.
bool UpdatePage::UrlNamesPackage(const std::string& url, const std::string& type) {
    const std::string path = url.substr(0, url.find_first_of("?#"));
    const std::string suffix = "." + type;
    return path.size() > suffix.size() &&
           SameIgnoringCase(path.substr(path.size() - suffix.size()), suffix);
}

// The pair is heading first, then words. Both the version and the download address are read from
// _info, so the text belongs to the update last given to Init.
std::pair<std::string, std::string> UpdatePage::NextStepWords(NextStep step) const {
    const std::string saved = DeviceWords::DataFolderText() + "/" + NativeWrapper::PackageFileName();
    const std::string reopen = "装好后重新打开青岚，就是新版本了。";
    switch (step) {
        case NextStep::Installer:
            if (!DeviceWords::OnComputer()) {
                return {"安装包已交给系统",
                        "新版本的安装包已下载，校验无误。请在系统的安装界面里确认安装，" + reopen};
            }
            return {"安装包已交给软件安装器",
                    "新版本的安装包已下载，校验无误，已经用系统的软件安装器打开。请在安装器里确认"
                    "安装，" + reopen};
        case NextStep::FolderShown:
            return {"安装包已准备好", "安装包已保存在 " + saved +
                                          " ，请用系统的软件安装器打开。已经为你打开了这个文件夹，" +
                                          reopen};
        case NextStep::Saved:
            return {"安装包已准备好", "安装包已保存在 " + saved +
                                          " ，请用系统的软件安装器打开，或在终端里用 sudo apt "
                                          "install 安装它。" + reopen};
        case NextStep::FromSource:
            if (_info.downloadUrl.empty()) {
                return {"请从源码更新",
                        "这份青岚是从源码构建安装的，不能在应用里更新。请取来新版本的源码，重新构建"
                        "并安装。"};
            }
            return {"请自己下载新版本",
                    "这份青岚是从源码构建安装的，不能在应用里更新。新版本的安装包在：\n" +
                        _info.downloadUrl + "\n也可以取来新版本的源码，重新构建并安装。"};
        // Leaves the switch for the return at the end, which also gives the function a result on
        // every path.
        case NextStep::NoPackage:
            break;
    }
    return {"还没有桌面版的安装包",
            "新版本 " + _info.version + " 暂时还没有电脑上用的安装包。等它发布了，再来这里更新吧。"};
}

std::string UpdatePage::PercentText(float progress) {
    // Written as a negated test so that NaN, for which every comparison is false, becomes 0 along
    // with negative values. The small 1e-4 added below makes up for float rounding: 0.29f times
    // 100 is about 28.999999 and would otherwise be floored to 28.
    if (!(progress > 0)) progress = 0;
    // 0.427 is 42 %, not 43: the bar never claims more than has arrived.
    const int percent = static_cast<int>(std::floor(std::min(progress, 1.0f) * 100.0 + 1e-4));
    return std::to_string(percent) + "%";
}

void UpdatePage::Init() {
    root->SetActive(true);
}

// The running download goes first, so that its routines cannot write to the card or read _info
// while the new update is being filled in.
void UpdatePage::Init(const Models::Net::UpdateInfo& updateInfo) {
    StopDownload();
    _info = updateInfo;
    Version->Get<ui::Text>()->SetText("版本: " + _info.version);
    DescContent->Get<ui::Text>()->SetText(_info.description);
    UiCommonUtils::DisplayCanvasRightNow(Description->Group(), true);
    UiCommonUtils::DisplayCanvasRightNow(Updating->Group(), false);
    PlaceClose(*Description);
    // State 2 is the forced update: it shows Quit where others show a close button, has no close
    // area, and makes TakeBackKey swallow the key.
    const bool forced = _info.state == 2;
    ForceUpdateBtnGrp->SetActive(forced);
    OptionUpdateBtnGrp->SetActive(!forced);
    RetryBtnGrp->SetActive(false);
    DoneBtnGrp->SetActive(false);
    // Both buttons of this group stand on the same spot, so exactly one of them may be active.
    DoneBtnGrp->Find("Quit")->SetActive(forced);
    DoneBtnGrp->Find("BtnClose")->SetActive(!forced);
    // Leaving a forced update is updating or quitting; the retry offers the same.
    RetryBtnGrp->Find("Quit")->SetActive(forced);
    RetryBtnGrp->Find("BtnClose")->SetActive(!forced);
    DisplayCloseArea(!forced, 0);
}

void UpdatePage::Display(bool isShow, float duration) {
    FadePage(*root, isShow, duration);
}

// True means the key was used up. A forced update returns true without closing, so the key does
// nothing further; a hidden or non-interactable page returns false and leaves the key to others.
bool UpdatePage::TakeBackKey() {
    if (!root->ActiveInHierarchy() || !root->Group().Interactable()) return false;
    if (_info.state != 2) BtnClose();
    return true;
}

void UpdatePage::PlaceClose(const ui::Node& card) {
    // The close button floats just above whichever card shows.
    ui::Node* icon = CloseArea->Find("Icon");
    // Half the card's height plus 110 above the centre: 660 for the description card of 1100, 430
    // for the progress card of 640. It must be set again whenever the other card comes up.
    icon->SetAnchoredPosition({0, card.SizeDelta().y / 2 + 110});
}

// The node is made active even when hiding, since the change is a fade of its canvas group.
void UpdatePage::DisplayCloseArea(bool isShow, float duration) {
    CloseArea->SetActive(true);
    UiCommonUtils::DisplayCanvas(CloseArea->Group(), isShow, duration);
}

// Both "update now" buttons and the retry button come here, so a retry goes through the same
// choices as the first attempt. An empty package type has to be ruled out first, because
// UrlNamesPackage would otherwise look for a lone dot.
void UpdatePage::EnterUpdate() {
    const std::string type = NativeWrapper::UpdatePackageType();
    if (type.empty()) return ShowNextStep(NextStep::FromSource);
    // A phone takes whatever it is offered; elsewhere only a package of the copy's own kind.
    if (type != "apk" && !UrlNamesPackage(_info.downloadUrl, type))
        return ShowNextStep(NextStep::NoPackage);
    // Despite the name, a computer's package is downloaded through this call too.
    StartAndroidUpdate();
}

// Reuses the version line as heading and the notes as text, so the update's own words are gone
// from the card until Init(updateInfo) writes them again.
void UpdatePage::ShowNextStep(NextStep step) {
    const auto [heading, words] = NextStepWords(step);
    Version->Get<ui::Text>()->SetText(heading);
    DescContent->Get<ui::Text>()->SetText(words);
    ForceUpdateBtnGrp->SetActive(false);
    OptionUpdateBtnGrp->SetActive(false);
    RetryBtnGrp->SetActive(false);
    DoneBtnGrp->SetActive(true);
    ShowDescription();
}

void UpdatePage::ShowDescription() {
    UiCommonUtils::DisplayCanvasRightNow(Description->Group(), true);
    UiCommonUtils::DisplayCanvasRightNow(Updating->Group(), false);
    PlaceClose(*Description);
}

// Stopping first means a second press cannot leave two downloads writing the same package path.
void UpdatePage::StartAndroidUpdate() {
    StopDownload();
    UiCommonUtils::DisplayCanvas(Description->Group(), false, 0.2f);
    UiCommonUtils::DisplayCanvas(Updating->Group(), true, 0.2f);
    PlaceClose(*Updating);
    ProcessText->Get<ui::Text>()->SetText("0%");
    SetStatus("正在下载资源", DownloadingColor);
    _downloadPkgFunc = StartRoutine(DownloadPkg());
}

// The routines are stopped before the request is aborted, so neither of them can wake and treat
// the abort as a failed download. With _req empty, Refresh draws zero progress. Calling this with
// nothing running is fine.
void UpdatePage::StopDownload() {
    StopRoutine(_downloadPkgFunc);
    StopRoutine(_processTimeFunc);
    if (_req && !_req->Done()) engine::HttpClient::Shared().Abort(_req);
    _req.reset();
}

// Closing gives up a download in progress; it does not go on in the background.
void UpdatePage::BtnClose() {
    StopDownload();
    Display(false, 0.2f);
    Commons::EventBus::Emit(Commons::EventSet::RecycleLayer);
}

void UpdatePage::Quit() {
    NativeWrapper::ExitApp();
}

void UpdatePage::SetStatus(const std::string& text, ui::Color color) {
    auto& desc = *ProcessDesc->Get<ui::Text>();
    desc.SetText(text);
    desc.SetColor(color);
}

// Each failing step awaits Fail and then returns, so nothing after it runs; InstallPackage is
// reached only with a saved package whose MD5 matched.
engine::Routine UpdatePage::DownloadPkg() {
    engine::HttpRequest request;
    request.url = _info.downloadUrl;
    request.timeoutSeconds = DownloadTimeoutSeconds;
    _req = engine::HttpClient::Shared().Send(std::move(request));
    // _req must be set before this routine starts, because its loop runs only while _req is not
    // null.
    _processTimeFunc = StartRoutine(ProcessTime());
    // The routine's own share keeps the operation alive across the wait and while its body is
    // read, even if _req is reset.
    const std::shared_ptr<engine::HttpOperation> op = _req;
    co_await engine::UntilDone(op);

    if (op->Failed()) {
        co_await Fail("下载失败", "下载失败," + op->Error(), "");
        co_return;
    }
    // ProcessTime looks only every 0.1 s, so the final progress is drawn here.
    Refresh();
    // An md5 still empty after the try block is the sign that writing or hashing threw. C++
    // forbids co_await inside a catch handler, so the message is carried out in saveError and Fail
    // is awaited below.
    std::string md5;
    std::string saveError;
    try {
        // Written beside and renamed over: a cut write never leaves a half package under its name.
        engine::WriteFileAtomically(PackagePath(), op->Body());
        md5 = Commons::CommonUtils::Md5Encode(std::string_view(op->Body()));
    } catch (const std::exception& e) {
        saveError = e.what();
    }
    if (md5.empty()) {
        co_await Fail("安装包保存失败", "安装包保存失败," + saveError, "");
        co_return;
    }
    // Hex digits may come in either case. An announced MD5 that is empty fails as well, since the
    // computed one has characters by now and the sizes differ.
    if (!SameIgnoringCase(md5, _info.md5)) {
        co_await Fail("安装失败",
                      fmt::format("安装失败,安装包MD5不一致(应为 {}，实为 {})", _info.md5, md5),
                      md5);
        co_return;
    }
    NativeWrapper::RequestLWPclosing(false);
    // Filled in by InstallPackage and read after success. An empty result string counts as
    // success; other text is the reason shown in the report.
    Handover handover = Handover::Installer;
    const std::string result = NativeWrapper::InstallPackage(PackagePath().string(), &handover);
    if (!result.empty()) {
        co_await Fail("安装失败", "安装失败," + result, md5);
        co_return;
    }
    co_await engine::Wait(0.5);
    ShowNextStep(handover == Handover::Installer     ? NextStep::Installer
                 : handover == Handover::FolderShown ? NextStep::FolderShown
                                                     : NextStep::Saved);
}

engine::Routine UpdatePage::ProcessTime() {
    SetStatus("正在下载资源", DownloadingColor);
    ProcessText->Get<ui::Text>()->SetText("0%");
    // A size tween left from an earlier run would overwrite the reset. The bar is stretched over
    // its track, so a size delta of minus the track's width, -720 for a track of 720, makes it
    // zero wide.
    tw::Kill(ProcessBar);
    ProcessBar->SetSizeDelta({-ProcessBar->Parent()->RectSize().x, 0});
    // Ends when the request is dropped or its progress reaches 1, whichever is seen first.
    while (_req) {
        Refresh();
        if (_req->DownloadProgress() >= 1) {
            SetStatus("下载成功", DownloadingColor);
            co_return;
        }
        co_await engine::Wait(0.1);
    }
}

void UpdatePage::Refresh() {
    float p = _req ? _req->DownloadProgress() : 0;
    if (!(p > 0)) p = 0;
    ProcessText->Get<ui::Text>()->SetText(PercentText(p));
    const float width = ProcessBar->Parent()->RectSize().x;
    tw::Kill(ProcessBar);
    // At p = 0.25 on a track of 720 the delta is -540, leaving 180 filled. The tween outlasts the
    // 0.1 s between polls, so the old one is killed and the new one goes on from the bar's present
    // width.
    tw::Size(*ProcessBar, {-(1 - std::min(p, 1.0f)) * width, 0}, 0.2f);
}

// The strings are taken by value because they must live in the coroutine's frame across the wait.
engine::Routine UpdatePage::Fail(std::string message, std::string detail, std::string md5) {
    // Polling stops first, or a late round could replace the failure text with the success text.
    StopRoutine(_processTimeFunc);
    SetStatus(message, FailedColor);
    SendUpdateFail(detail, md5);
    if (auto* toast = MessageView::GetInstance()) toast->ShowMsg(message, 2);
    co_await engine::Wait(0.5);
    ForceUpdateBtnGrp->SetActive(false);
    OptionUpdateBtnGrp->SetActive(false);
    RetryBtnGrp->SetActive(true);
    RetryBtnGrp->Find("FailText")->Get<ui::Text>()->SetText("更新没有完成：" + message);
    ShowDescription();
}

// md5 is that of the downloaded data and stays empty when the download or the save failed before
// one was computed.
std::string UpdatePage::FailReport(const std::string& detail, const std::string& md5) const {
    return "下载地址:" + _info.downloadUrl + "\n更新版本:" + _info.version + "\n" +
           fmt::format("更新状态:{0}\n", _info.state) + "更新包MD5:" + _info.md5 +
           "\n用户下载包MD5:" + md5 + "\n详情:" + detail;
}

void UpdatePage::SendUpdateFail(const std::string& detail, const std::string& md5) {
    const std::string report = FailReport(detail, md5);
    try {
        Commons::QlLog::Error("用户更新失败. " + report);
    } catch (const std::exception&) {
        // A full disk must not keep the report from the server.
    }
    // The routine's handle is not kept, so StopDownload does not cut the report off when the user
    // closes or retries.
    StartRoutine(Models::Net::CommonApi::RequestSendFeedBack("用户更新失败", report));
}

}  // namespace KeltoProject::UiViews::Update
