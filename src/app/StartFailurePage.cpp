/*
 * Fills the root of the shell's canvas with a title, the reason text and a close button; the
 * button, Back and Enter all end in Shell::RequestQuit.
 */
#include "src/app/StartFailurePage.h"

#include "engine/shell/Shell.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Node.h"
#include "src/views/pages/global/Look.h"
#include "src/views/pages/onboarding/OnboardingParts.h"

namespace KeltoProject::App {

namespace ui = engine::ui;

void BuildStartFailurePage(engine::Shell& shell, const std::string& reason) {
    ui::Canvas& canvas = shell.GetCanvas();
    ui::Node& page = canvas.Root().Add("StartFailure").Stretch().Image(Look::PageBackground);
    page.Add("Title")
        .Anchor({0.5f, 1})
        .Pos({0, -260})
        .Size({900, 120})
        .Text("青岚没能启动", Look::PageTitle().Align(ui::HAlign::Center, ui::VAlign::Middle));
    page.Add("Reason")
        .Stretch({90, 420}, {-90, -400})
        .Text(reason, Look::Paragraph().Colour(Look::TextLong).Wrap(ui::TextWrap::Word));
    UiViews::Onboarding::PillButton(page, "Close", "关闭", true)
        .Anchor({0.5f, 0})
        .Pos({0, 240})
        .OnClick([&shell] { shell.RequestQuit(); });
    // The handler runs long after this function has returned, so it holds the shell by reference
    // and nothing local. The shell must therefore outlive the canvas's handlers.
    canvas.Events().OnKey = [&shell](ui::Key key) {
        if (key == ui::Key::Back || key == ui::Key::Enter) shell.RequestQuit();
    };
}

}  // namespace KeltoProject::App
