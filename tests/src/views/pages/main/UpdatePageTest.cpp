/*
 * Runs the update page inside a whole app against a dev server in the same process, so a package
 * really travels over HTTP and lands in the test's data folder. A test puts the package into the
 * server's folder, opens the page with an event, taps a button and waits for the download to end.
 * It then reads the outcome in four places: the page, the saved file, the calls recorded for the
 * host, and the feedback rows in the server's database. Two tests need no app and check static
 * helpers of the page with plain values.
 */
#include "src/views/pages/main/UpdatePage.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "engine/base/Files.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Node.h"
#include "engine/ui/Text.h"
#include "src/core/CommonUtils.h"
#include "src/core/EventBus.h"
#include "src/core/router/ViewRouter.h"
#include "tests/src/views/pages/main/ServedApp.h"

namespace KeltoProject::UiViews::Update {
namespace {

namespace fs = std::filesystem;
using Commons::CommonUtils;
using Commons::EventBus;
using Commons::EventSet;
using Testing::ServedApp;

TEST(UpdatePagePercent, ShowsTheWholePercentThatHasArrived) {
    struct Case {
        float progress;
        const char* text;
    };
    // The percentage is cut, not rounded: 0.999 stays at 99%, so 100% appears only when everything
    // is there. Values outside 0 to 1 are held at the ends. As a float 0.29 lies slightly below
    // 0.29, so cutting the exact product would give 28%.
    for (const Case c : {Case{0.427f, "42%"}, Case{0, "0%"}, Case{-0.3f, "0%"}, Case{0.29f, "29%"},
                         Case{0.999f, "99%"}, Case{1, "100%"}, Case{1.5f, "100%"}}) {
        EXPECT_EQ(UpdatePage::PercentText(c.progress), c.text) << c.progress;
    }
}

// The update page of a running app over a dev server that serves the packages.
class UpdatePageTest : public ::testing::Test {
  protected:
    explicit UpdatePageTest(bool desktopHost = false, size_t bytesPerSecond = 0)
        : served(
              [bytesPerSecond](DevServer::ServerConfig& config) {
                  // Zero keeps the server's default rate. ServedApp calls this before it builds
                  // the server, so the rate holds from the first request.
                  if (bytesPerSecond) config.packageBytesPerSecond = bytesPerSecond;
              },
              desktopHost) {}

    // The path and the URL in Info both use packageFile, so a test that changes the name does so
    // before calling either. ServedApp has already created the folder.
    fs::path ServedPackage() const { return served.dir.Path() / "static/packages" / packageFile; }
    void Serve(const std::string& bytes) { engine::WriteFileAtomically(ServedPackage(), bytes); }
    // Everything but the state and the MD5 is fixed. The MD5 is passed on as given, so a test can
    // announce one that does not fit the package.
    Models::Net::UpdateInfo Info(int state, std::string md5) const {
        Models::Net::UpdateInfo info;
        info.version = "9.9.0";
        info.description = "日程卡片可以左右滑动了";
        info.downloadUrl = served.url + "/packages/" + packageFile;
        info.md5 = std::move(md5);
        info.state = state;
        return info;
    }
    void Open(const Models::Net::UpdateInfo& info) {
        // The page is opened by the event and not by a call on it; the wait gives it frames before
        // a button is tapped.
        EventBus::EmitWithData(EventSet::OpenUpdatePage, {info});
        App().Wait(0.3);
    }
    // Starts the update and runs until the page has settled on its outcome.
    void Update(const char* button = "UpdatePage/OptionUpdateBtnGrp/EnterUpdate") {
        App().Tap(button);
        // WaitFor asks before it runs a frame, so the tap itself has to set the downloading flag.
        // After ten seconds without an end the ASSERT leaves this helper, not the test.
        ASSERT_TRUE(served.WaitFor([] { return !UpdatePage::GetInstance()->Downloading(); }));
        served.Settle(0.2);
    }
    std::string Status() const {
        // Reads the label's value whether or not the label is in view.
        return UpdatePage::GetInstance()->ProcessDesc->Get<engine::ui::Text>()->Value();
    }
    fs::path Saved() const { return UpdatePage::PackagePath(); }
    Testing::AppHarness& App() { return *served.app; }

    ServedApp served;
    std::string packageFile = "qinglan-9.9.0.apk";
};

// For one state: the single button group that should show, and whether the area that closes the
// page is there.
struct GroupCase {
    int state;
    const char* group;
    bool closeArea;
};

// The case, for ctest to show in the test's name.
void PrintTo(const GroupCase& c, std::ostream* os) {
    *os << "State" << c.state;
}

class UpdatePageGroupTest : public UpdatePageTest,
                            public ::testing::WithParamInterface<GroupCase> {};

TEST_P(UpdatePageGroupTest, TheStateChoosesTheButtons) {
    const GroupCase c = GetParam();
    Open(Info(c.state, "00"));
    auto& page = *UpdatePage::GetInstance();
    EXPECT_TRUE(App().ShowsText("版本: 9.9.0"));
    EXPECT_TRUE(App().ShowsText("日程卡片可以左右滑动了"));
    // Each of the three groups is checked, so the named one must show and the other two must not.
    for (const char* group : {"ForceUpdateBtnGrp", "OptionUpdateBtnGrp", "RetryBtnGrp"}) {
        EXPECT_EQ(App().Visible(std::string("UpdatePage/") + group), std::string(group) == c.group)
            << group;
    }
    EXPECT_EQ(App().Visible("UpdatePage/CloseArea"), c.closeArea);
    // Visibility and blocking are checked apart: a close area that is out of sight must not catch
    // taps either.
    EXPECT_EQ(page.CloseArea->Group().BlocksRaycasts(), c.closeArea);
    EXPECT_FALSE(App().Visible("UpdatePage/Updating"));
}

// State 2 is the forced update, with no close area. States 1 and -1 both get the optional buttons.
INSTANTIATE_TEST_SUITE_P(States, UpdatePageGroupTest,
                         ::testing::Values(GroupCase{2, "ForceUpdateBtnGrp", false},
                                           GroupCase{1, "OptionUpdateBtnGrp", true},
                                           GroupCase{-1, "OptionUpdateBtnGrp", true}));

// The teal header follows the card's round top and meets the white body square, no notches.
TEST_F(UpdatePageTest, TheHeaderIsRoundOnlyWhereTheCardIs) {
    Open(Info(1, "00"));
    // The corners come clockwise from the top left, so the bottom right stands before the bottom
    // left.
    const auto [topLeft, topRight, bottomRight, bottomLeft] =
        App().RoundCorners("UpdatePage/Description/Header");
    EXPECT_TRUE(topLeft && topRight);
    EXPECT_FALSE(bottomLeft || bottomRight);
}

TEST_F(UpdatePageTest, AMatchingPackageIsSavedAndHandedToTheHost) {
    const std::string bytes(300 * 1024, 'k');
    Serve(bytes);
    // The announced MD5 in lower case: letter case does not matter.
    std::string md5 = CommonUtils::Md5Encode(std::string_view(bytes));
    for (char& ch : md5) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    Open(Info(1, md5));
    // Tapped by hand and not through Update, to see the page one frame into the download, while it
    // still shows 0%.
    App().Tap("UpdatePage/OptionUpdateBtnGrp/EnterUpdate");
    App().Frame();
    EXPECT_TRUE(App().ShowsText("正在下载资源"));
    EXPECT_TRUE(App().ShowsText("0%"));
    ASSERT_TRUE(served.WaitFor([] { return !UpdatePage::GetInstance()->Downloading(); }));
    served.Settle(0.3);

    EXPECT_EQ(Status(), "下载成功");
    EXPECT_EQ(UpdatePage::GetInstance()->ProcessText->Get<engine::ui::Text>()->Value(), "100%");
    EXPECT_EQ(engine::ReadFileBytes(Saved()), bytes);
    const auto calls = App().HostCalls();
    // Gives the position of the first call with that name, or -1 if there was none.
    auto at = [&](const char* method) {
        for (size_t i = 0; i < calls.size(); ++i) {
            if (calls[i]["method"] == method) return static_cast<int>(i);
        }
        return -1;
    };
    // Both calls must exist before their order is compared: a missing RemoveLivePaper would give
    // -1 and pass as the earlier one.
    ASSERT_GE(at("RemoveLivePaper"), 0);
    ASSERT_GE(at("InstallApk"), 0);
    EXPECT_LT(at("RemoveLivePaper"), at("InstallApk")) << "the wallpaper closes first";
    EXPECT_EQ(calls[at("RemoveLivePaper")]["args"], nlohmann::json::parse("[false]"));
    EXPECT_EQ(calls[at("InstallApk")]["args"][0], Saved().string());
    EXPECT_EQ(Saved().filename(), "qll_new.apk");
    // The host has it now: the page says what comes next and how to leave, and nothing was
    // reported.
    EXPECT_FALSE(App().Visible("UpdatePage/Updating"));
    EXPECT_TRUE(App().ShowsText("安装包已交给系统"));
    EXPECT_TRUE(App().ShowsText("请在系统的安装界面里确认安装"));
    EXPECT_TRUE(App().Visible("UpdatePage/DoneBtnGrp/BtnClose"));
    EXPECT_FALSE(App().Visible("UpdatePage/DoneBtnGrp/Quit"));
    // Only a failure is reported, so the server's table must still be empty.
    EXPECT_TRUE(served.Feedback().empty());
    App().Tap("UpdatePage/DoneBtnGrp/BtnClose");
    App().Wait(0.3);
    EXPECT_FALSE(App().Visible("UpdatePage"));
}

// One way for an update to fail. The name selects the set-up in the test's body, and the other
// fields are what the page and the report must then say.
struct FailCase {
    const char* name;
    const char* message;
    const char* detail;  // how the report's detail begins
    bool md5Known;       // the report carries the downloaded package's MD5
};

// The case's name, for ctest to show in the test's name.
void PrintTo(const FailCase& c, std::ostream* os) {
    *os << c.name;
}

class UpdatePageFailTest : public UpdatePageTest, public ::testing::WithParamInterface<FailCase> {};

// One body serves three failures, told apart by name: "missing" asks for a file the server does
// not have, "unsaved" blocks the place where the package is saved, and "mismatch" announces
// another MD5. The checks after that are shared, apart from two that belong to a single case.
TEST_P(UpdatePageFailTest, EachFailureIsShownReportedAndOffersARetry) {
    const FailCase c = GetParam();
    const std::string bytes = "PK-qinglan-9.9.0";
    const std::string md5 = CommonUtils::Md5Encode(std::string_view(bytes));
    const std::string name = c.name;
    std::string announced = md5;
    std::string url = Info(1, "").downloadUrl;
    Serve(bytes);
    // What an earlier attempt left behind.
    engine::WriteFileAtomically(Saved(), "old package");
    if (name == "missing") url = served.url + "/packages/gone.apk";
    if (name == "mismatch") announced = "0123456789ABCDEF0123456789ABCDEF";
    if (name == "unsaved") {
        // The old file has to go before a folder can take its name. The folder has something in
        // it, so a file cannot simply replace it.
        fs::remove(Saved());
        fs::create_directories(Saved() / "blocked");
    }
    auto info = Info(1, announced);
    info.downloadUrl = url;
    Open(info);
    App().Tap("UpdatePage/OptionUpdateBtnGrp/EnterUpdate");
    ASSERT_TRUE(served.WaitFor([] { return !UpdatePage::GetInstance()->Downloading(); }));
    // Read before any further frame, because the page later goes over to its retry buttons.
    EXPECT_TRUE(App().ShowsText(c.message));
    EXPECT_EQ(Status(), c.message);
    // The report is one more request, answered on the server's thread, so the database is asked
    // again and again until the row is there.
    ASSERT_TRUE(served.WaitFor([&] { return served.Feedback().size() == 1; }));
    served.Settle(0.6);

    const auto report = served.Feedback()[0];
    EXPECT_EQ(report.title, "用户更新失败");
    // Address, version and state are matched as one piece, which also fixes their order and the
    // line breaks between them.
    EXPECT_NE(report.content.find("下载地址:" + url + "\n更新版本:9.9.0\n更新状态:1\n"),
              std::string::npos)
        << report.content;
    EXPECT_NE(report.content.find("更新包MD5:" + announced + "\n"), std::string::npos);
    // In the "unsaved" case the package did arrive, yet its MD5 is left empty in the report; only
    // the mismatch carries one.
    const std::string downloaded = c.md5Known ? md5 : "";
    EXPECT_NE(report.content.find("\n用户下载包MD5:" + downloaded + "\n详情:" + c.detail),
              std::string::npos)
        << report.content;
    if (name == "mismatch") {
        EXPECT_NE(report.content.find(md5), std::string::npos) << "the MD5 that arrived";
    }
    if (name == "missing") {
        EXPECT_EQ(engine::ReadFileBytes(Saved()), "old package") << "a failed download keeps it";
    }

    EXPECT_TRUE(App().Visible("UpdatePage/RetryBtnGrp"));
    // State 1 is an optional update, so the failed page can be closed and has no button to quit.
    EXPECT_TRUE(App().Visible("UpdatePage/RetryBtnGrp/BtnClose"));
    EXPECT_FALSE(App().Visible("UpdatePage/RetryBtnGrp/Quit"));
    EXPECT_FALSE(App().Visible("UpdatePage/OptionUpdateBtnGrp"));
    EXPECT_FALSE(App().Visible("UpdatePage/Updating"));
    EXPECT_TRUE(App().HostCalls("InstallApk").empty());
}

// Each detail begins with the message shown on the page and a comma; what follows the comma is not
// compared.
INSTANTIATE_TEST_SUITE_P(Failures, UpdatePageFailTest,
                         ::testing::Values(FailCase{"missing", "下载失败", "下载失败,", false},
                                           FailCase{"unsaved", "安装包保存失败", "安装包保存失败,",
                                                    false},
                                           FailCase{"mismatch", "安装失败", "安装失败,", true}));

// On the desktop host the update is a .deb, handed to the system's opener. The opener here is a
// script, alone on PATH, that records what it was given.
class UpdatePageDesktopTest : public UpdatePageTest {
  protected:
    UpdatePageDesktopTest() : UpdatePageTest(true) {
        packageFile = "qinglan-9.9.0.deb";
        // The value is copied, because the pointer from getenv need not stay good after setenv.
        _path = std::getenv("PATH") ? std::getenv("PATH") : "";
        fs::create_directories(Bin());
        // Only this folder: a real opener of the machine is never started.
        setenv("PATH", Bin().c_str(), 1);
    }
    // The environment belongs to the whole process, so the old PATH is put back for the tests that
    // follow.
    ~UpdatePageDesktopTest() override { setenv("PATH", _path.c_str(), 1); }

    fs::path Bin() const { return served.dir.Path() / "bin"; }
    fs::path Opened() const { return served.dir.Path() / "opened.txt"; }
    // An xdg-open that ends with `fileStatus` for a file and `folderStatus` for a folder.
    void Opener(int fileStatus, int folderStatus) const {
        const fs::path script = Bin() / "xdg-open";
        // The path is appended, so a second call adds a second line. The script gets by with the
        // shell's built-ins and names /bin/sh in full, since PATH holds nothing but this folder.
        // With Opener(3, 0) a file is noted and ends with 3, and a folder is noted and ends with
        // 0.
        std::ofstream(script) << "#!/bin/sh\nprintf '%s\\n' \"$1\" >>'" << Opened().string()
                              << "'\nif [ -d \"$1\" ]; then exit " << folderStatus << "; fi\nexit "
                              << fileStatus << "\n";
        // Without the execute bit the script could not be started. The stream is a temporary, so
        // the file is already closed here.
        fs::permissions(script, fs::perms::owner_all);
    }
    std::vector<std::string> OpenedLines() const {
        std::vector<std::string> lines;
        // If the opener was not called there is no file, the stream does not open and the list
        // stays empty.
        std::ifstream in(Opened());
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }

  private:
    std::string _path;
};

TEST_F(UpdatePageDesktopTest, TheDebIsCheckedAndHandedOverOrExplainedNeverReported) {
    struct Case {
        const char* name;
        int fileStatus;  // -1: no opener on PATH at all
        int folderStatus;
        const char* heading;
        const char* words;
        size_t opened;  // how many things the opener was given: the package, then its folder
    };
    // The page tries the package first: status 0 ends it there with one call. With 3 it turns to
    // the folder, which opens, making two calls. With 4 for both it is left with giving the
    // command to type. The last case writes no script, so nothing is recorded.
    const Case cases[] = {
        {"installer", 0, 0, "安装包已交给软件安装器", "请在安装器里确认安装", 1},
        {"no installer for it", 3, 0, "安装包已准备好", "已经为你打开了这个文件夹", 2},
        {"nothing opens", 4, 4, "安装包已准备好", "sudo apt install", 2},
        {"no opener", -1, -1, "安装包已准备好", "请用系统的软件安装器打开", 0},
    };
    const std::string bytes = "!<arch>\ndebian-binary 9.9.0";
    const std::string md5 = CommonUtils::Md5Encode(std::string_view(bytes));
    Serve(bytes);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases share one app and one folder, and the script only appends, so the record and
        // the opener of the previous case must go. Removing a file that does not exist is no
        // error.
        fs::remove(Opened());
        fs::remove(Bin() / "xdg-open");
        if (c.fileStatus >= 0) Opener(c.fileStatus, c.folderStatus);
        fs::remove(Saved());
        // State 2, so the button comes from the forced group and the page must later offer Quit.
        Open(Info(2, md5));
        Update("UpdatePage/ForceUpdateBtnGrp/EnterUpdate");

        EXPECT_EQ(Saved(), served.dir.Path() / "kelto_new.deb");
        EXPECT_EQ(engine::ReadFileBytes(Saved()), bytes);
        const auto opened = OpenedLines();
        ASSERT_EQ(opened.size(), c.opened);
        if (c.opened > 0) {
            EXPECT_EQ(opened[0], Saved().string());
        }
        if (c.opened > 1) {
            EXPECT_EQ(opened[1], served.dir.Path().string());
        }
        EXPECT_TRUE(App().ShowsText(c.heading));
        EXPECT_TRUE(App().ShowsText(c.words));
        // One call means the installer took the package. In the other cases the user has to find
        // the file, so the page must give its full path.
        if (c.opened != 1) {
            EXPECT_TRUE(App().ShowsText("安装包已保存在 " + Saved().string() + " ，请用系统的软件安装器打开"));
        }
        EXPECT_FALSE(App().Visible("UpdatePage/Updating")) << "no heading left at 正在更新";
        // A forced update is left by quitting.
        EXPECT_TRUE(App().Visible("UpdatePage/DoneBtnGrp/Quit"));
        EXPECT_FALSE(App().Visible("UpdatePage/DoneBtnGrp/BtnClose"));
        EXPECT_FALSE(App().Visible("UpdatePage/RetryBtnGrp"));
    }
    // Gives a report that was under way the time to reach the database before the table is read.
    served.Settle(0.3);
    // The text after << is evaluated only when the check fails, and then there is a first row to
    // show.
    EXPECT_TRUE(served.Feedback().empty()) << served.Feedback()[0].content;
}

TEST_F(UpdatePageDesktopTest, AVersionWithoutADebIsExplainedAndNotDownloaded) {
    // The server has this package and the opener would accept anything, so it is only the file's
    // ending that must stop the update before a download.
    packageFile = "qinglan-9.9.0.apk";
    Serve("PK-qinglan-9.9.0");
    Opener(0, 0);
    Open(Info(1, "00"));
    App().Tap("UpdatePage/OptionUpdateBtnGrp/EnterUpdate");
    served.Settle(0.3);
    EXPECT_FALSE(UpdatePage::GetInstance()->Downloading());
    EXPECT_TRUE(App().ShowsText("还没有桌面版的安装包"));
    EXPECT_TRUE(App().ShowsText("新版本 9.9.0 暂时还没有电脑上用的安装包"));
    EXPECT_TRUE(App().Visible("UpdatePage/DoneBtnGrp/BtnClose"));
    EXPECT_FALSE(fs::exists(Saved()));
    EXPECT_TRUE(OpenedLines().empty());
    EXPECT_TRUE(served.Feedback().empty());
}

TEST(UpdatePageUrl, APackageIsChosenByItsFileName) {
    struct Case {
        const char* url;
        bool deb;
    };
    // Only the last part of the path counts, in either letter case. A query or fragment is cut off
    // first, so "?name=a.deb" does not make an .apk a .deb. A folder called debs does not match,
    // nor does ".deb" with no name before it.
    for (const Case c : {Case{"http://h/packages/kelto_9.9.0_amd64.deb", true},
                         Case{"http://h/p/KELTO.DEB", true},
                         Case{"http://h/p/kelto.deb?sig=1#x", true},
                         Case{"http://h/p/kelto.apk", false},
                         Case{"http://h/p/kelto.apk?name=a.deb", false},
                         Case{"http://h/p/debs/", false}, Case{".deb", false}, Case{"", false}}) {
        EXPECT_EQ(UpdatePage::UrlNamesPackage(c.url, "deb"), c.deb) << c.url;
    }
}

TEST_F(UpdatePageTest, ARetryDownloadsAgainAndReplacesThePackage) {
    const std::string good = "PK-qinglan-9.9.0-good";
    Serve("PK-qinglan-9.9.0-cut");
    // The announced MD5 is that of the good package while the server still holds the cut one, so
    // the first attempt has to fail.
    Open(Info(1, CommonUtils::Md5Encode(std::string_view(good))));
    Update();
    ASSERT_EQ(Status(), "安装失败");
    // The package that did not match stays on disk; the retry has to write over it.
    EXPECT_EQ(engine::ReadFileBytes(Saved()), "PK-qinglan-9.9.0-cut");

    Serve(good);
    Update("UpdatePage/RetryBtnGrp/EnterUpdate");
    EXPECT_EQ(Status(), "下载成功");
    EXPECT_EQ(engine::ReadFileBytes(Saved()), good);
    // Two downloads but one call: the first package was not handed on.
    EXPECT_EQ(App().HostCalls("InstallApk").size(), 1u);
}

// A package that takes seconds to arrive.
class UpdatePageSlowTest : public UpdatePageTest {
  protected:
    // At 20000 bytes a second the 60000 bytes of the test below take about three seconds, long
    // enough to close the page in between.
    UpdatePageSlowTest() : UpdatePageTest(false, 20000) {}
};

TEST_F(UpdatePageSlowTest, ClosingMidDownloadAbandonsItAndLeavesNoPackage) {
    const std::string bytes(60000, 's');
    Serve(bytes);
    Open(Info(1, CommonUtils::Md5Encode(std::string_view(bytes))));
    App().Tap("UpdatePage/OptionUpdateBtnGrp/EnterUpdate");
    auto& page = *UpdatePage::GetInstance();
    auto percent = [&] { return page.ProcessText->Get<engine::ui::Text>()->Value(); };
    // Waits until part of the package has arrived, so the page is closed in the middle of the
    // transfer and not before it.
    ASSERT_TRUE(served.WaitFor([&] { return percent() != "0%"; }));
    EXPECT_TRUE(page.Downloading());
    EXPECT_NE(percent(), "100%");
    EXPECT_EQ(Status(), "正在下载资源");

    App().Tap("UpdatePage/CloseArea/Icon");
    // Runs on until no request is in flight, so a package or a report that still came through
    // would be found by the checks below.
    served.Settle(0.3);
    EXPECT_FALSE(page.Downloading());
    EXPECT_FALSE(App().Visible("UpdatePage"));
    // The open page holds one layer of the router; closing it during a download has to give that
    // back as well.
    EXPECT_EQ(App().Router().layer, 0);
    EXPECT_FALSE(fs::exists(Saved()));
    EXPECT_TRUE(App().HostCalls("InstallApk").empty());
    EXPECT_TRUE(served.Feedback().empty()) << "giving up is no failure";
}

TEST_F(UpdatePageTest, ClosingAnOptionalUpdateReleasesItsLayer) {
    Open(Info(1, "00"));
    // Checked while the page is open, so that the 0 at the end shows a layer given back and not
    // one that was never taken.
    ASSERT_EQ(App().Router().layer, 1);
    App().Tap("UpdatePage/OptionUpdateBtnGrp/BtnClose");
    App().Wait(0.3);
    EXPECT_FALSE(App().Visible("UpdatePage"));
    EXPECT_EQ(App().Router().layer, 0);
}

}  // namespace
}  // namespace KeltoProject::UiViews::Update
