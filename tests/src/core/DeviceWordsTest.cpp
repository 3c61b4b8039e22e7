/*
 * Checks that the texts shown to the user suit the kind of device the program runs on, and that
 * the data folder is shown in a short form. The texts depend on two process-wide inputs, the
 * active host and the data path. A test sets the ones it needs and then reads the texts through
 * static calls. TearDown clears both, so no test sees the device or folder of an earlier one.
 */
#include "src/core/DeviceWords.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/DataDirectory.h"
#include "src/core/AndroidNativeCall.h"
#include "src/core/NativeWrapper.h"

namespace KeltoProject::Commons {
namespace {

class DeviceHost : public engine::HostActivity {
  public:
    explicit DeviceHost(engine::HostDevice device) : _device(device) {}
    // Answers alike whatever the call's name or arguments are, so the device kind is the only
    // thing that differs between two hosts.
    std::optional<std::string> Call(std::string_view, const Args&) override { return Reply(0); }
    engine::HostDevice Device() const override { return _device; }

  private:
    engine::HostDevice _device;
};

class DeviceWordsTest : public ::testing::Test {
  protected:
    void Run(engine::HostDevice device) {
        // The fixture owns the host and only a raw pointer is handed on, so the host has to live
        // until TearDown puts null back.
        host = std::make_unique<DeviceHost>(device);
        AndroidNativeCall::SetTarActivity(host.get());
    }
    void TearDown() override {
        AndroidNativeCall::SetTarActivity(nullptr);
        engine::DataDirectory::SetPath({});
    }
    // Every text of the class, by name.
    static std::vector<std::pair<const char*, std::string>> AllTexts() {
        return {{"MicMissingToast", DeviceWords::MicMissingToast()},
                {"MicTipsTitle", DeviceWords::MicTipsTitle()},
                {"MicTipsBody", DeviceWords::MicTipsBody()},
                {"MicTipsLink", DeviceWords::MicTipsLink()},
                {"WelcomeBody", DeviceWords::WelcomeBody()},
                {"GuideCalendar", DeviceWords::GuideCalendar()},
                {"TutorialWallpaper", DeviceWords::TutorialWallpaper()},
                {"privacy", DeviceWords::Document("Text/privacy")},
                {"user_service", DeviceWords::Document("Text/user_service")}};
    }

    std::unique_ptr<DeviceHost> host;
};

TEST_F(DeviceWordsTest, AComputerIsNeverSpokenOfAsAPhone) {
    engine::DataDirectory::SetPath("/srv/people/lan/kelto-data");
    Run(engine::HostDevice::Computer);
    for (const auto& [name, text] : AllTexts()) {
        EXPECT_FALSE(text.empty()) << name;
        // Besides phone vocabulary the list holds the raw placeholders {data_dir} and {package},
        // so a text with a placeholder left unfilled fails too.
        for (const char* phoneWord : {"手机", "系统弹窗", "录音权限", "qll_new.apk", "{data_dir}",
                                      "{package}", "系统日历"}) {
            EXPECT_EQ(text.find(phoneWord), std::string::npos) << name << " says " << phoneWord;
        }
    }
    // The real places: the data folder and the package a desktop update saves.
    EXPECT_NE(DeviceWords::WelcomeBody().find("/srv/people/lan/kelto-data"), std::string::npos);
    for (const char* document : {"Text/privacy", "Text/user_service"}) {
        const std::string text = DeviceWords::Document(document);
        EXPECT_NE(text.find("/srv/people/lan/kelto-data"), std::string::npos) << document;
        EXPECT_NE(text.find("kelto_new.deb"), std::string::npos) << document;
    }
    EXPECT_EQ(NativeWrapper::PackageFileName(), "kelto_new.deb");
}

TEST_F(DeviceWordsTest, APhoneKeepsItsPhoneWords) {
    // No host at all is read as the phone's texts too.
    for (const bool withHost : {true, false}) {
        // The first pass registers a phone host. The null set at the end of the loop body makes
        // the second pass run with no host.
        if (withHost) Run(engine::HostDevice::Phone);
        EXPECT_EQ(DeviceWords::MicMissingToast(), "请开启录音权限");
        EXPECT_EQ(DeviceWords::MicTipsTitle(), "需要麦克风权限");
        EXPECT_NE(DeviceWords::MicTipsBody().find("请在系统弹窗中允许“录音”权限"), std::string::npos);
        EXPECT_NE(DeviceWords::WelcomeBody().find("保存在你的手机上"), std::string::npos);
        EXPECT_NE(DeviceWords::Document("Text/privacy").find("qll_new.apk"), std::string::npos);
        EXPECT_EQ(NativeWrapper::PackageFileName(), "qll_new.apk");
        AndroidNativeCall::SetTarActivity(nullptr);
    }
}

TEST_F(DeviceWordsTest, TheDataFolderReadsFromHome) {
    const char* savedHome = std::getenv("HOME");
    // The value is copied because the setenv calls below may invalidate what getenv returned.
    // After them savedHome only tells an unset HOME from an empty one.
    const std::string home = savedHome ? savedHome : "";
    struct Case {
        const char* home;
        const char* folder;
        const char* shown;
    };
    // The home part of a path becomes "~", and a trailing slash in HOME makes no difference to
    // that. An empty HOME shortens nothing.
    const Case cases[] = {
        {"/home/lan", "/home/lan/.local/share/kelto", "~/.local/share/kelto"},
        {"/home/lan/", "/home/lan/.local/share/kelto", "~/.local/share/kelto"},
        // A name that only starts like the home folder is not inside it.
        {"/home/lan", "/home/lanlan/kelto", "/home/lanlan/kelto"},
        {"/home/lan", "/tmp/kelto", "/tmp/kelto"},
        {"", "/home/lan/kelto", "/home/lan/kelto"},
    };
    for (const Case& c : cases) {
        setenv("HOME", c.home, 1);
        engine::DataDirectory::SetPath(c.folder);
        // EXPECT lets the loop go on after a mismatch, so HOME is still restored below. An ASSERT
        // would return with HOME changed.
        EXPECT_EQ(DeviceWords::DataFolderText(), c.shown) << c.home << " " << c.folder;
    }
    if (savedHome) setenv("HOME", home.c_str(), 1);
    else unsetenv("HOME");
}

}  // namespace
}  // namespace KeltoProject::Commons
