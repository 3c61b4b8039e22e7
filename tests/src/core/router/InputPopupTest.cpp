/*
 * Follows the input pop-up from the native call that opens it to the message that comes back
 * through the host. Both tests use the desktop host, open the pop-up through NativeWrapper, act on
 * its buttons and check what the listener collected.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Scene.h"
#include "engine/host/HostMessages.h"
#include "engine/shell/Shell.h"
#include "engine/ui/Canvas.h"
#include "src/app/InputPopup.h"
#include "src/core/NativeWrapper.h"
#include "tests/src/core/router/AppHarness.h"

namespace KeltoProject {
namespace {

using Testing::AppHarness;

struct Received {
    std::vector<std::string> messages;
    // Call this after the harness is built, because its constructor resets HostMessages and would
    // drop the handler.
    void Listen() {
        engine::HostMessages::Register("LiveWallpaperManager", [this](const std::string& method, const std::string& text) {
            messages.push_back(method + ":" + text);
        });
    }
};

AppHarness::Setup OnTheDesktop() {
    AppHarness::Setup setup;
    setup.desktopHost = true;
    return setup;
}

TEST(InputPopup, TheTypedTitleReachesTheAppThroughTheHost) {
    AppHarness app(OnTheDesktop());
    app.Frame();
    Received received;
    received.Listen();
    Commons::NativeWrapper::OpenInputPopupWindow(1, "周五");
    app.Frame();
    ASSERT_TRUE(app.Visible("InputPopup"));
    EXPECT_TRUE(app.ShowsText("日程标题"));
    app.Shell().GetCanvas().Events().TextInput("开会");
    app.Tap("InputPopup/BtnConfirm");
    app.Frame();
    EXPECT_FALSE(app.Visible("InputPopup"));
    // The opening text and the typed text arrive joined, in one message; comparing the whole
    // vector also rules out a second one.
    EXPECT_EQ(received.messages, std::vector<std::string>{"updatInputMsg:周五开会"});
}

TEST(InputPopup, CancellingSendsNothing) {
    AppHarness app(OnTheDesktop());
    app.Frame();
    Received received;
    received.Listen();
    Commons::NativeWrapper::OpenInputPopupWindow(2, "");
    app.Frame();
    EXPECT_TRUE(app.ShowsText("意见反馈"));
    app.Tap("InputPopup/BtnCancel");
    // Gives a late message six more frames to turn up before the list is checked.
    app.Wait(0.1);
    EXPECT_FALSE(app.Visible("InputPopup"));
    EXPECT_TRUE(received.messages.empty());
}

}  // namespace
}  // namespace KeltoProject
