// A test scene for the shared widgets: buttons that show a toast, the loading overlay, the time
// picker and the drawer, plus a search field and a switch. Run by tests/e2e/widgets.script.
#include <cstdio>
#include <string>

#include "engine/base/Scene.h"
#include "engine/shell/Shell.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Node.h"
#include "engine/ui/Text.h"
#include "src/views/components/Drawer.h"
#include "src/views/components/SearchField.h"
#include "src/views/components/SliderCtrl.h"
#include "src/views/components/timepicker/Controller.h"
#include "src/views/pages/global/Loading.h"
#include "src/views/pages/global/Look.h"
#include "src/views/pages/global/MessageView.h"

namespace KeltoProject::Testing {

using engine::ui::Color;
using engine::ui::HAlign;
using engine::ui::Node;
using engine::ui::TextStyle;
using engine::ui::VAlign;
using UiViews::Global::Loading;

namespace {

const Color kAccent = Color::Hex("#3FB8AF");

// Returned by value, so a caller can chain a further setting such as Weight without touching
// another label. Wrapping is off: text longer than its box stays on one line.
TextStyle Label(float size, Color color, HAlign align = HAlign::Center) {
    return KeltoProject::Look::Body()
        .Size(size)
        .Colour(color)
        .Align(align, VAlign::Middle)
        .Wrap(engine::ui::TextWrap::None);
}

// Lays out a button whose top edge sits y below the parent's top, so the same helper serves the
// page and the picker sheet. At 120 high, buttons spaced 160 apart leave a gap of 40, and the
// radius of 60, half the height, makes the ends round. The node is returned so the caller can
// attach its click handler.
Node& AddButton(Node& parent, const std::string& name, const std::string& text, float y) {
    Node& button = parent.Add(name)
                       .Anchor({0.5f, 1})
                       .Pivot({0.5f, 1})
                       .Pos({0, y})
                       .Size({640, 120})
                       .Image(kAccent)
                       .Radius(60);
    button.Add("Label").Stretch().Text(
        text, Label(40, Color::White()).Weight(engine::ui::FontWeight::Medium));
    return button;
}

}  // namespace

// The scene's page; owns nothing but its own nodes, the widgets are components beside it.
class WidgetScene : public engine::Component {
  public:
    // Builds the page from top to bottom, then the picker panel and the drawer, so that both come
    // after the rows they have to cover. No overlay singleton is touched here; the click handlers
    // look them up later, which lets main add this component before them.
    WidgetScene(engine::Scene& scene, Node& canvas) {
        Node& page = canvas.Add("WidgetScene").Stretch().Image(Color::Hex("#F6F8F9"));
        page.Raycast(false);
        page.Add("Title")
            .Anchor({0.5f, 1})
            .Pivot({0.5f, 1})
            .Pos({0, -150})
            .Size({1000, 90})
            .Text("组件演示",
                  Label(56, Color::Hex("#333333")).Weight(engine::ui::FontWeight::Medium));
        page.Add("Subtitle")
            .Anchor({0.5f, 1})
            .Pivot({0.5f, 1})
            .Pos({0, -250})
            .Size({1000, 50})
            .Text("提示、加载、时间选择与小部件", Label(32, Color::Hex("#888888")));

        _search = &scene.Add<UiComponent::SearchField>(page, "搜索日程");
        _search->Root().Anchor({0.5f, 1}).Pivot({0.5f, 1}).Pos({0, -360});

        AddButton(page, "BtnToast", "显示提示", -520).OnClick([] {
            MessageView::GetInstance()->ShowMsg("日程已保存", 3);
        });
        AddButton(page, "BtnToast2", "再来一条提示", -680).OnClick([] {
            MessageView::GetInstance()->ShowMsg("新的提示会替换旧的提示", 3);
        });
        AddButton(page, "BtnLoading", "检查更新", -840).OnClick([this] { ShowLoading(); });
        AddButton(page, "BtnTimePicker", "选择时间", -1000).OnClick([this] { ShowPicker(true); });
        // _drawer is still null at this point. The lambda captures this and reads the field at the
        // click, by which time the constructor has set it; capturing the pointer's value here
        // would keep the null.
        AddButton(page, "BtnDrawer", "打开菜单", -1160).OnClick([this] { _drawer->Move(true); });

        Node& voiceRow = page.Add("VoiceRow")
                             .Anchor({0.5f, 1})
                             .Pivot({0.5f, 1})
                             .Pos({0, -1340})
                             .Size({840, 140})
                             .Image(Color::White())
                             .Radius(32);
        voiceRow.Ensure<engine::ui::Image>().SetShadow(KeltoProject::Look::CardShadow);
        // The label stops 220 short of the row's right edge. The switch is inset 48 from that
        // edge, so it has 172 units before it would meet the text.
        voiceRow.Add("Label")
            .Stretch({48, 0}, {-220, 0})
            .Text("青岚语音", Label(40, Color::Hex("#333333"), HAlign::Left));
        _slider = &scene.Add<UiComponent::SliderCtrl>(voiceRow, true);
        _slider->Root().Anchor({1, 0.5f}).Pivot({1, 0.5f}).Pos({-48, 0});

        BuildPicker(scene, page);

        _drawer = &scene.Add<UiComponent::Drawer>(page, UiComponent::DrawerDirection::Left, 600.0f);
        Node& menu = *_drawer->Content;
        // With anchors spread over the full width, the x size is a difference from the parent: -96
        // around a centred pivot leaves 48 on each side, in line with the row icons below.
        menu.Add("Title")
            .Anchor({0, 1}, {1, 1})
            .Pivot({0.5f, 1})
            .Pos({0, -150})
            .Size({-96, 90})
            .Text("全部页面", Label(56, Color::Hex("#333333"), HAlign::Left)
                                  .Weight(engine::ui::FontWeight::Medium));
        const char* items[][2] = {{"home", "首页"},
                                  {"calendar_month", "日程"},
                                  {"event_available", "打卡"},
                                  {"settings", "设置"}};
        // Rows are 120 high and 130 apart, so their tops lie at -300, -430, -560 and -690 with a
        // gap of 10. The bound 4 must follow the number of entries in items.
        for (int i = 0; i < 4; ++i) {
            Node& row = menu.Add(std::string("Item") + std::to_string(i))
                            .Anchor({0, 1}, {1, 1})
                            .Pivot({0.5f, 1})
                            .Pos({0, -300.0f - 130 * i})
                            .Size({0, 120});
            row.Add("Icon").Anchor({0, 0.5f}).Pivot({0, 0.5f}).Pos({48, 0}).Size({64, 64}).Icon(
                items[i][0], 56, kAccent);
            row.Add("Label")
                .Stretch({150, 0}, {0, 0})
                .Text(items[i][1], Label(44, Color::Hex("#333333"), HAlign::Left));
        }
        // Called once the menu has its rows. Content is already used above, so the drawer has to
        // provide it from construction, before Init.
        _drawer->Init();
    }

  private:
    // Builds the picker once and leaves it hidden; ShowPicker then just toggles the panel. Nothing
    // here resets the wheels between openings. The mask is added before the sheet so that the
    // sheet lies over it.
    void BuildPicker(engine::Scene& scene, Node& page) {
        _pickerPanel = &page.Add("TimePickerPanel").Stretch();
        _pickerPanel->Add("Mask").Stretch().Image(Color::Black().WithAlpha(0.4f)).OnClick([this] {
            ShowPicker(false);
        });
        // The sheet hangs 40 below the page's bottom edge, which leaves 720 of its 760 units in
        // view and hides most of the rounding of its lower corners.
        Node& sheet = _pickerPanel->Add("Sheet")
                          .Anchor({0, 0}, {1, 0})
                          .Pivot({0.5f, 0})
                          .Pos({0, -40})
                          .Size({0, 760})
                          .Image(Color::White())
                          .Radius(48);
        // The sheet takes pointer hits itself; otherwise a tap on a blank part of it could reach
        // the mask behind and close the picker.
        sheet.Raycast(true);
        sheet.Add("Title").Anchor({0.5f, 1}).Pivot({0.5f, 1}).Pos({0, -56}).Size({600, 70}).Text(
            "选择提醒时间",
            Label(44, Color::Hex("#333333")).Weight(engine::ui::FontWeight::Medium));
        _picker = &scene.Add<UiComponent::Controller>(sheet);
        _picker->Root().Anchor({0.5f, 1}).Pivot({0.5f, 1}).Pos({0, -160});
        AddButton(sheet, "BtnConfirm", "确定", -520).OnClick([this] { Confirm(); });
        _pickerPanel->SetActive(false);
    }

    void ShowPicker(bool show) { _pickerPanel->SetActive(show); }

    // Joins the four wheels' values into one toast: values 3, 5, 8 and 30 give "已选择 3月5日 8时30分".
    // The values are read before the panel is hidden.
    void Confirm() {
        const std::string chosen = "已选择 " + _picker->monthScrollerController->ResultVal() +
                                   "月" + _picker->dayScrollerController->ResultVal() + "日 " +
                                   _picker->hourScrollerController->ResultVal() + "时" +
                                   _picker->minScrollerController->ResultVal() + "分";
        ShowPicker(false);
        MessageView::GetInstance()->ShowMsg(chosen, 3);
    }

    // Stopping the earlier routine restarts the two seconds. With presses at 0 s and 1.5 s the
    // overlay goes at 3.5 s; without the stop, the first routine would hide it at 2 s. On the
    // first press the handle is still default-constructed.
    void ShowLoading() {
        Loading::GetInstance()->Display(true, 0.1f, "检查中");
        StopRoutine(_hideLoading);
        _hideLoading = StartRoutine(HideLoadingLater());
    }

    // Stands in for a request that answers after two seconds.
    engine::Routine HideLoadingLater() {
        co_await engine::Wait(2);
        Loading::GetInstance()->Display(false, 0.1f);
    }

    // Borrowed pointers to components and nodes made through the scene and page; this class never
    // deletes them.
    UiComponent::SearchField* _search = nullptr;
    UiComponent::SliderCtrl* _slider = nullptr;
    UiComponent::Drawer* _drawer = nullptr;
    UiComponent::Controller* _picker = nullptr;
    Node* _pickerPanel = nullptr;
    engine::RoutineHandle _hideLoading;
};

}  // namespace KeltoProject::Testing

// The callback fills the scene, and RunShell's result becomes the exit code. The page's buttons
// reach Loading and MessageView through GetInstance, so both have to be added here although the
// page gets no reference to them.
int main(int argc, char** argv) {
    return engine::RunShell(argc, argv, [](engine::Shell& shell) {
        engine::Scene& scene = shell.GetScene();
        engine::ui::Node& canvas = shell.GetCanvas().Root();
        scene.Add<KeltoProject::Testing::WidgetScene>(scene, canvas);
        // Overlays last, so they lie over the page.
        auto& loading = scene.Add<KeltoProject::UiViews::Global::Loading>(canvas);
        // Init comes before the first Display call, which makes the overlay start out hidden.
        loading.Init();
        loading.Display(false);
        scene.Add<KeltoProject::MessageView>(canvas);
    });
}
