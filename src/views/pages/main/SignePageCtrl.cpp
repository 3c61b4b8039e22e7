/*
 * Lays the page out once in the constructor and afterwards drives it from the counters held in
 * SignData. Init loads them on entry, Refresh collects the visible habits into _shown, and the
 * list then asks back through the data source methods for rows of SignItemView. A tap on a tile
 * arrives in ClickSign, which changes the counters, redraws and saves. The settings sub-page and
 * the two windows stay in the node tree while hidden, and each has a flag that HandleEscape reads
 * to decide what going back closes. Init has to run before the page is used, since the pictures
 * and the list's contents come from it.
 */
#include "src/views/pages/main/SignePageCtrl.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/base/Resources.h"
#include "engine/base/Screen.h"
#include "engine/render/SvgRaster.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GridLayout.h"
#include "engine/ui/Image.h"
#include "engine/ui/Node.h"
#include "engine/ui/RecyclingList.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextStyle.h"
#include "src/checkin/SignData.h"
#include "src/checkin/SignLevels.h"
#include "src/core/Main.h"
#include "src/core/router/ViewRouter.h"
#include "src/views/pages/global/Look.h"
#include "src/views/pages/global/MessageView.h"
#include "src/views/pages/global/PageFrame.h"
#include "src/views/pages/main/SignItemView.h"

namespace KeltoProject::UiViews::Sign {

namespace ui = engine::ui;
using Controllers::SignData;
using Controllers::SignLevels;

namespace {

// Used twice, for the header's own height and for the list's top offset, so that the list starts
// 24 below the header's place.
constexpr float kHeaderHeight = 440;
constexpr float kProgressWidth = 560;
constexpr float kFade = 0.25f;
// How far the list may be pulled before the header follows, and how far it follows at most.
constexpr float kLiftStart = 150;
constexpr float kLiftMax = 150;
// Each badge sits this much higher than the corner, the grander ones more.
constexpr std::array<float, 5> kBadgeOffsets{0, 4, 8, 12, 18};
// In canvas units; the badges are both drawn and shown at this size, so one value serves
// LoadPictures and GetCellView.
constexpr ui::Vec2 kBadgeSize{72, 90};

const char* const kRule =
    "1. 点一下习惯即完成今日打卡，再点一下可以撤销。\n"
    "2. 每个习惯记录坚持的天数，某天没打卡也不会清零。\n"
    "3. 当天第一次打卡计入打卡天数；每次打卡都计入打卡次数。\n"
    "4. 打卡次数越多，等级越高：1、5、14、30……次依次升级。\n"
    "5. 一个习惯坚持满6天获得徽章，11、21、41、81天时徽章升级。\n"
    "6. 在右上角的设置里选择要显示的习惯，隐藏的习惯保留记录。";

std::filesystem::path Art(const std::string& name) {
    return engine::Resources::Root() / "checkin" / (name + ".svg");
}

// Drawn once at the pixel size it is shown at; nothing (a plain tile) when it cannot be drawn.
std::shared_ptr<const engine::Texture> Raster(const std::string& name, ui::Vec2 units) {
    // Pixels per canvas unit. On a screen half as wide as the canvas, 240 units become 120 pixels.
    // A width of 0 is taken as 1 so that the scale stays positive.
    const double scale = std::max(engine::Screen::Width(), 1) / double(ui::Canvas::kWidth);
    try {
        // Rounding could give 0 pixels for a small picture at a small scale, so each side is at
        // least 1.
        return engine::SvgRaster::Rasterise(Art(name),
                                            std::max(1, int(std::lround(units.x * scale))),
                                            std::max(1, int(std::lround(units.y * scale))));
    } catch (const std::exception& e) {
        // A picture that fails costs only itself: the null goes into the picture arrays, and the
        // code that shows habit pictures, badges and the level card checks for it.
        engine::Log::Warning(fmt::format("check-in picture {}: {}", name, e.what()));
        return nullptr;
    }
}

// The value of x is the distance from the bar's right edge, negative to the left. The page uses
// -24 and -152: the first button, 120 wide, ends at -144, which leaves a gap of 8 before the
// second.
ui::Node& TopButton(ui::Node& top, std::string name, std::string icon, float x) {
    auto& button = top.Add(std::move(name)).Anchor({1, 0.5f}).Pivot({1, 0.5f}).Pos({x, 0});
    button.Size({120, 120}).Image(ui::Color::Clear());
    button.Add("Icon").Stretch().Icon(std::move(icon), 60, Look::TextMain).Raycast(false);
    return button;
}

// A dimmed full-screen layer with a white card in the middle; returns the card.
ui::Node& Window(ui::Node& canvas, const std::string& name, ui::Node*& root, ui::Vec2 size,
                 std::function<void()> onMask) {
    // The root goes out through the reference so that the page can show and hide the whole layer,
    // mask included, while the caller fills only the returned card.
    root = &canvas.Add(name).Stretch();
    root->Group();
    auto& mask = root->Add("Mask").Stretch().Image(Look::Mask.WithAlpha(0.5f));
    mask.OnClick(std::move(onMask));
    auto& card = root->Add("Card").Size(size).Image(Look::Card).Radius(Look::CardRadius);
    card.Get<ui::Image>()->SetShadow(Look::PopupShadow);
    // Taps on the card stay on the card.
    card.OnClick([] {});
    return card;
}

ui::Node& PillButton(ui::Node& parent, std::string name, const std::string& label) {
    auto& button = parent.Add(std::move(name)).Anchor({0.5f, 0}).Pivot({0.5f, 0}).Pos({0, 48});
    button.Size({420, 120}).Image(Look::PrimaryButton.ground).Radius(Look::Pill(120));
    button.Add("Label").Stretch().Text(label,
                                       Look::ButtonLabel().Size(44).Align(ui::HAlign::Center));
    // The label covers the whole button, so it must let taps through to the node that has the
    // click handler.
    button.Find("Label")->Raycast(false);
    return button;
}

}  // namespace

SignePageCtrl::SignePageCtrl(ui::Node& parent) {
    Build(parent);
}

// The position in this list is also the number in the picture's file name: \"运动\" gives 1 and is
// drawn from habit_1. Changing the order here without renaming the files would swap pictures. The
// list's length has to match _habitPics, which is indexed with the result; -1 has to be checked
// before indexing.
int SignePageCtrl::PictureIndex(const std::string& name) {
    static const std::array<const char*, 9> order{"做计划",   "运动",     "吃早餐", "学习", "散步",
                                                  "日行一善", "早睡早起", "看新闻", "读书"};
    for (size_t i = 0; i < order.size(); ++i) {
        if (name == order[i]) return static_cast<int>(i);
    }
    return -1;
}

// A position of 100 gives 0, 200 gives 50, and from 300 on it stays at 150. Negative positions,
// when the list is pulled down past its top, give 0 too, so the header never drops below its
// place.
float SignePageCtrl::HeaderLift(float position) {
    return std::clamp(position - kLiftStart, 0.0f, kLiftMax);
}

// Creates every node the other methods use through the member pointers. The settings page and the
// windows are built after the content, and the loop at the end needs all three pointers set. The
// numbers and texts put in here are placeholders until Refresh runs.
void SignePageCtrl::Build(ui::Node& canvas) {
    root = &BuildPageFrame(canvas, "SignePageCtrl", "每日打卡", Top);
    Top->Find("BackToHome")->OnClick([this] { BackToHome(); });
    TopButton(*Top, "EnterSettingPg", "tune", -24).OnClick([this] { EnterSettingPg(); });
    TopButton(*Top, "ShowRule", "help_outline", -152).OnClick([this] { ShowRule(); });
    // A swipe to the right anywhere on the page goes back.
    root->OnEndDrag([this](ui::PointerEvent& ev) { OnSwipeEnd(ev); });

    Content = &root->Add("Content").Stretch();
    BuildHeader(*Content);

    SignList = &Content->Add("SignList").Stretch({24, 24}, {-24, -(kHeaderHeight + 24)});
    _list = &SignList->Ensure<ui::RecyclingList>();
    _list->SetDataSource(this);
    // The name \"row\" must match the one GetCellView asks for. The click handler is attached when
    // a row is made and stays with it while the row is reused for other habits.
    _list->RegisterTemplate("row", [this](ui::Node& content) {
        auto row = std::make_unique<SignItemView>(content);
        row->OnClickTile = [this](const std::string& name) { ClickSign(name); };
        return row;
    });
    _list->OnScrollerScrolled = [this](ui::RecyclingList&, ui::Vec2, float position) {
        OnListScrolled(position);
    };
    // The list takes the drags over it; a sideways one still means back.
    auto listEnd = SignList->Handlers().endDrag;
    // Setting endDrag replaces the handler already on the node, so the old one is kept in listEnd
    // and called first. Without that call the list would not learn that its drag has ended.
    SignList->Handlers().endDrag = [this, listEnd](ui::PointerEvent& ev) {
        if (listEnd) listEnd(ev);
        OnSwipeEnd(ev);
    };

    BuildSetting(canvas);
    BuildSuccess(canvas);
    BuildRule(canvas);
    // Over the sub-page and the windows the swipe closes them first, as the back key does.
    for (ui::Node* part : {SettingPg, SuccessPg, RulePg}) {
        part->OnEndDrag([this](ui::PointerEvent& ev) { OnSwipeEnd(ev); });
    }
}

void SignePageCtrl::BuildHeader(ui::Node& content) {
    Header =
        &content.Add("Header").Anchor({0, 1}, {1, 1}).Pivot({0.5f, 1}).Size({-48, kHeaderHeight});
    // The card ends 24 above the header's lower edge. Everything in the header hangs on this node,
    // so it moves as one when OnListScrolled shifts the header.
    LevelBg = &Header->Add("LevelBg").Stretch({0, 24}, {0, 0});
    LevelBg->Image(Look::PrimaryButton.ground).Radius(Look::CardRadius);
    LevelBg->Get<ui::Image>()->SetShadow({Look::ShadowInk.WithAlpha(0.08f), {0, 8}, 20});

    Level = &LevelBg->Add("Level").Anchor({0, 1}).Pivot({0, 1}).Pos({56, -40}).Size({300, 110});
    Level->Text("LV1", Look::PageTitle()
                           .Size(88)
                           .Weight(ui::FontWeight::Bold)
                           .Colour(Look::PrimaryButton.ink)
                           .Align(ui::HAlign::Left));
    auto& back = LevelBg->Add("ProgressBack").Anchor({0, 1}).Pivot({0, 1}).Pos({60, -170});
    back.Size({kProgressWidth, 20}).Image(Look::PrimaryButton.ink.WithAlpha(0.35f)).Radius(10);
    // Anchored and pivoted at the left end of the track, so RefreshNumbers only has to set a width
    // and the bar grows to the right. The height follows the track.
    ProgressBar = &back.Add("ProgressBar").Anchor({0, 0}, {0, 1}).Pivot({0, 0.5f}).Size({0, 0});
    ProgressBar->Image(Look::PrimaryButton.ink).Radius(10);
    ProgressText = &LevelBg->Add("ProgressText").Anchor({0, 1}).Pivot({0, 1}).Pos({640, -150});
    ProgressText->Size({300, 60}).Text(
        "0/1", Look::Body().Size(36).Colour(Look::PrimaryButton.ink).Align(ui::HAlign::Left));

    // Makes one number with its label below and returns the number's node, the only part that
    // changes later. The x is a fraction of the card's width; 0.27 and 0.73 lie equally far from
    // the middle.
    const auto stat = [this](const std::string& name, const std::string& label, float x) {
        auto& block = LevelBg->Add(name + "Block").Anchor({x, 0}).Pivot({0.5f, 0}).Pos({0, 36});
        block.Size({360, 170});
        auto& number = block.Add(name).Anchor({0, 1}, {1, 1}).Pivot({0.5f, 1}).Size({0, 100});
        number.Text(
            "0",
            Look::PageTitle().Size(80).Colour(Look::PrimaryButton.ink).Align(ui::HAlign::Center));
        block.Add("Label")
            .Anchor({0, 0}, {1, 0})
            .Pivot({0.5f, 0})
            .Size({0, 56})
            .Text(label, Look::Secondary()
                             .Colour(Look::PrimaryButton.ink)
                             .Align(ui::HAlign::Center));
        return &number;
    };
    SignDays = stat("SignDays", "打卡天数", 0.27f);
    SignCount = stat("SignCount", "打卡次数", 0.73f);
}

void SignePageCtrl::BuildSetting(ui::Node& canvas) {
    ui::Node* top = nullptr;
    SettingPg = &BuildPageFrame(canvas, "SettingPg", "打卡设置", top);
    // Both pages come from BuildPageFrame with the same part names. HandleNotch looks this bar up
    // as \"SettingTop\", so the two have to stay in step.
    top->SetName("SettingTop");
    top->Find("BackToHome")->SetName("BackToSign").OnClick([this] { BackToSign(); });
    SettingPg->Add("Hint")
        .Anchor({0, 1}, {1, 1})
        .Pivot({0.5f, 1})
        .Size({-96, 80})
        .Text("选择要在打卡页显示的习惯", Look::Secondary().Size(34).Align(ui::HAlign::Center));
    // The top offset of -260 is provisional: HandleNotch sets it again from the height of the
    // status bar.
    SettingGrid = &SettingPg->Add("SettingGrid").Stretch({24, 24}, {-24, -260});
    auto& grid = SettingGrid->Ensure<ui::GridLayout>();
    grid.columns = 2;
    // The tile's node is named after the habit, and both LoadPictures and RefreshSetting find it
    // by that name. Renaming \"Card\", \"Pic\" or \"Mark\" below would break their paths.
    for (const auto& habit : Models::SignDataModel::Habits()) {
        auto& tile = SettingGrid->Add(habit);
        auto& card = tile.Add("Card").Stretch({16, 16}, {-16, -16}).Image(Look::Card);
        card.Radius(Look::CardRadius).Get<ui::Image>()->SetShadow(Look::CardShadow);
        // Takes a copy of the habit's name, since the handler runs long after this loop has ended.
        card.OnClick([this, habit] { ClickChoice(habit); });
        card.Add("Pic")
            .Anchor({0.5f, 1})
            .Pivot({0.5f, 1})
            .Pos({0, -36})
            .Size({180, 180})
            .Image(ui::Color::White())
            .Raycast(false);
        card.Add("Name")
            .Anchor({0, 0}, {1, 0})
            .Pivot({0.5f, 0})
            .Pos({0, 36})
            .Size({0, 60})
            .Text(SignItemView::ShownName(habit), SignItemView::NameStyle(Look::Body()));
        auto& mark = card.Add("Mark").Anchor({1, 1}).Pivot({1, 1}).Pos({-28, -28}).Size({72, 72});
        mark.Image(Look::PrimaryButton.ground).Radius(36).Raycast(false);
        mark.Add("Icon").Stretch().Icon("check", 52, Look::PrimaryButton.ink).Raycast(false);
    }
    SettingPg->SetActive(false);
}

void SignePageCtrl::BuildSuccess(ui::Node& canvas) {
    // The parts stack by fixed offsets in a card 980 high: the picture ends at 40 + 560 = 600, the
    // title runs from 620 to 690, the text from 700 to 764, and the button's top is at 980 - 168 =
    // 812.
    auto& card = Window(canvas, "SuccessPg", SuccessPg, {800, 980}, [this] { SuccessToSignPg(); });
    SuccessPic = &card.Add("SuccessPic").Anchor({0.5f, 1}).Pivot({0.5f, 1}).Pos({0, -40});
    SuccessPic->Size({720, 560}).Image(Look::AccentSoft).Radius(24).Raycast(false);
    // ShowSuccess looks this node up by name and swaps its texture; the picture behind it stays
    // the same for every habit.
    SuccessPic->Add("Habit").Size({320, 320}).Image(ui::Color::White()).Raycast(false);
    card.Add("Title")
        .Anchor({0, 1}, {1, 1})
        .Pivot({0.5f, 1})
        .Pos({0, -620})
        .Size({-80, 70})
        .Text("打卡成功", Look::PageTitle().Size(52).Align(ui::HAlign::Center));
    SuccessText = &card.Add("SuccessText").Anchor({0, 1}, {1, 1}).Pivot({0.5f, 1});
    SuccessText->Pos({0, -700}).Size({-80, 64}).Text(
        "", Look::Body().Colour(Look::TextSecondary).Align(ui::HAlign::Center));
    PillButton(card, "SuccessToSignPg", "好的").OnClick([this] { SuccessToSignPg(); });
    SuccessPg->SetActive(false);
}

void SignePageCtrl::BuildRule(ui::Node& canvas) {
    auto& card = Window(canvas, "RulePg", RulePg, {880, 1120}, [this] { RuleToSignPg(); });
    card.Add("Title")
        .Anchor({0, 1}, {1, 1})
        .Pivot({0.5f, 1})
        .Pos({0, -56})
        .Size({-96, 80})
        .Text("打卡规则", Look::PageTitle().Size(52).Align(ui::HAlign::Center));
    const auto style = Look::Body()
                           .Size(36)
                           .Align(ui::HAlign::Left, ui::VAlign::Top)
                           .LineSpacing(1.15f)
                           .ListIndent();
    // The text area keeps clear of its neighbours: the title ends 136 below the card's top and the
    // text starts at 170, while the button reaches 168 above the bottom and the text stops at 220.
    card.Add("Text").Stretch({56, 220}, {-56, -170}).Text(kRule, style);
    PillButton(card, "RuleToSignPg", "知道了").OnClick([this] { RuleToSignPg(); });
    RulePg->SetActive(false);
}

void SignePageCtrl::LoadPictures() {
    if (_picturesLoaded) return;
    // Set before the drawing starts, so pictures are tried once in the page's lifetime. One that
    // fails stays null and is not tried again on the next entry.
    _picturesLoaded = true;
    for (size_t i = 0; i < _habitPics.size(); ++i) {
        _habitPics[i] = Raster(fmt::format("habit_{}", i), {240, 240});
    }
    for (size_t i = 0; i < _badgePics.size(); ++i) {
        // Files are numbered from 1 and the array from 0, so badge_1 lands in slot 0. GetCellView
        // subtracts the same 1.
        _badgePics[i] = Raster(fmt::format("badge_{}", i + 1), kBadgeSize);
    }
    for (size_t i = 0; i < _levelPics.size(); ++i) {
        // One picture for each group of levels, not for each level; RefreshNumbers picks the
        // group.
        _levelPics[i] = Raster(fmt::format("level_{}", i + 1), {1032, 416});
    }
    _successBg = Raster("success", {720, 560});
    SuccessPic->Get<ui::Image>()->SetTexture(_successBg);
    for (const auto& habit : Models::SignDataModel::Habits()) {
        const int index = PictureIndex(habit);
        if (index >= 0) {
            SettingGrid->Find(habit + "/Card/Pic")
                ->Get<ui::Image>()
                ->SetTexture(_habitPics[static_cast<size_t>(index)]);
        }
    }
}

// The order matters. HandleNotch sets the offsets that the settings grid's size is read from
// below, and the pictures and counters must be in place before Refresh fills the card and the list
// from them.
void SignePageCtrl::Init() {
    root->SetActive(true);
    HandleNotch();
    LoadPictures();
    SignData::InitData();
    if (SignData::TakeBackedUpNotice()) {
        if (auto* toast = MessageView::GetInstance()) {
            toast->ShowMsg("打卡记录无法读取，已备份原文件并重新开始", 3);
        }
    }
    // Settings tiles: half the area wide, 348 high.
    auto& grid = *SettingGrid->Get<ui::GridLayout>();
    // Two columns share the measured width, so this is computed on each entry and not once in
    // BuildSetting. Apply then places the tiles with the new cell size.
    grid.cellSize = {SettingGrid->RectSize().x / 2, 348};
    grid.Apply();
    // The flags are reset together with hiding the three layers. If one stayed true, the next back
    // would close something that is not on screen and not leave the page.
    _isSetting = _isSuccess = _isRule = false;
    ShowPageNow(*SettingPg, false);
    SettingPg->SetActive(false);
    ShowPageNow(*SuccessPg, false);
    SuccessPg->SetActive(false);
    ShowPageNow(*RulePg, false);
    RulePg->SetActive(false);
    Refresh();
}

void SignePageCtrl::Display(bool isShow) {
    ShowPageNow(*root, isShow);
}

// Everything here starts from the status bar's inset plus the same margin of 20 that is given to
// the top bars. With an inset of 60, below is 80 and the settings grid starts 320 from the top of
// its page.
void SignePageCtrl::HandleNotch() {
    const float below = Main::StatusBarInset() + 20;
    PlaceTopBar(*Top, 20);
    Content->SetOffsetMax({0, -(below + kTopBarHeight)});
    PlaceTopBar(*SettingPg->Find("SettingTop"), 20);
    SettingPg->Find("Hint")->Pos({0, -(below + kTopBarHeight)});
    SettingGrid->SetOffsetMax({-24, -(below + 240)});
}

// _shown has to be complete before ReloadData, because the list asks for its row count and rows
// from it. The last call puts the header back at its resting place.
void SignePageCtrl::Refresh() {
    RefreshNumbers();
    _shown.clear();
    for (const auto& [name, shown] : SignData::SignSettingItemStatus) {
        if (shown) _shown.push_back(name);
    }
    _list->ReloadData();
    OnListScrolled(0);
}

// Touches only the level card, so ClickSign can call it without rebuilding the list.
void SignePageCtrl::RefreshNumbers() {
    const int32_t total = SignData::SignCount;
    SignDays->Get<ui::Text>()->SetText(std::to_string(SignData::SignDays));
    SignCount->Get<ui::Text>()->SetText(std::to_string(total));
    const int level = SignLevels::Level(total);
    const SignLevels::Progress progress = SignLevels::ProgressOf(total);
    Level->Get<ui::Text>()->SetText(fmt::format("LV{}", level));
    ProgressText->Get<ui::Text>()->SetText(fmt::format("{}/{}", progress.done, progress.span));
    const float fraction = progress.Fraction();
    ProgressBar->SetActive(fraction > 0);
    // The width is a share of the track: a fraction of 0.25 gives 560 * 0.25 = 140. At 0 the bar
    // is switched off in the line before.
    ProgressBar->Size({kProgressWidth * fraction, 0});
    // Levels up to 3 use the first card picture, 4 to 6 the second, and higher ones the third.
    const size_t group = level <= 3 ? 0 : level <= 6 ? 1 : 2;
    auto& bg = *LevelBg->Get<ui::Image>();
    bg.SetTexture(_levelPics[group]);
    // White shows the picture in its own colours. Without a picture the card falls back to the
    // plain button colour, on which the text still stands out.
    bg.SetColor(_levelPics[group] ? ui::Color::White() : Look::PrimaryButton.ground);
}

int SignePageCtrl::GetNumberOfCells(ui::RecyclingList&) {
    // Rounds up so that a last, partly filled row counts: 7 habits give (7 + 2) / 3 = 3 rows, and
    // none gives 2 / 3 = 0.
    return static_cast<int>((_shown.size() + SignItemView::Columns - 1) / SignItemView::Columns);
}

float SignePageCtrl::GetCellViewSize(ui::RecyclingList&, int) {
    // A 3 x 3 grid fills the area: a row is a third of its height.
    return SignList->RectSize().y / 3;
}

// Works out which habits belong to the row and hands them to Show as plain data. With 7 habits,
// row 2 starts at index 6 and ends at min(7, 9) = 7, so it holds one tile and the other two slots
// are hidden.
ui::ListCell& SignePageCtrl::GetCellView(ui::RecyclingList& list, int dataIndex, int) {
    auto& row = list.GetCellView<SignItemView>("row");
    std::vector<SignItemView::Tile> tiles;
    const size_t first = static_cast<size_t>(dataIndex) * SignItemView::Columns;
    for (size_t i = first; i < std::min(_shown.size(), first + SignItemView::Columns); ++i) {
        const std::string& name = _shown[i];
        SignItemView::Tile tile;
        tile.name = name;
        // Uses find and not the index operator, so drawing never adds entries to the counters. A
        // habit without an entry appears as not done, with 0 days.
        const auto status = SignData::SignStatus.find(name);
        tile.done = status != SignData::SignStatus.end() && status->second;
        const auto days = SignData::SignDataSingle.find(name);
        tile.days = days == SignData::SignDataSingle.end() ? 0 : days->second;
        const int pic = PictureIndex(name);
        if (pic >= 0) tile.picture = _habitPics[static_cast<size_t>(pic)];
        // A result of 0 means no badge yet and leaves the tile's picture null. Others count from
        // 1: badge 3 takes _badgePics[2] and the offset 8. The result must not exceed 5, the
        // length of both arrays.
        if (const int badge = SignLevels::Badge(tile.days); badge > 0) {
            tile.badge = _badgePics[static_cast<size_t>(badge - 1)];
            tile.badgeOffset = kBadgeOffsets[static_cast<size_t>(badge - 1)];
            tile.badgeSize = kBadgeSize;
        }
        tiles.push_back(std::move(tile));
    }
    row.Show(tiles, SignList->RectSize().x, GetCellViewSize(list, dataIndex));
    return row;
}

void SignePageCtrl::ClickSign(const std::string& habit) {
    // A copy: the tiles are filled anew below, and `habit` may be one of their names.
    const std::string name = habit;
    // The page may have stood open since yesterday: the tap is for the day it is made on (the
    // tiles are drawn anew below).
    SignData::ApplyDayChange();
    // Has to be read after ApplyDayChange, or yesterday's mark could turn today's first tap into
    // an undo. It decides the direction of every change below: with 4 days, a check-in gives 5 and
    // a second tap brings back 4.
    const bool wasDone = SignData::SignStatus[name];
    int32_t days = SignData::SignDataSingle[name];
    if (!wasDone) {
        ++days;
        ++SignData::SignCount;
        SignData::AddSign(true);
    } else {
        --days;
        --SignData::SignCount;
        SignData::AddSign(false);
    }
    SignData::SetStatus(name, !wasDone);
    SignData::SetDaycount(name, days);
    // Only the visible rows are filled again. The set of habits has not changed, so _shown and the
    // list's scroll range stay as they are.
    _list->RefreshActiveCellViews();
    RefreshNumbers();
    // Save stands first in the condition so that it also runs when a check-in is taken back. The
    // success window follows only a new check-in that was really written.
    if (Save() && !wasDone) ShowSuccess(name, PictureIndex(name), days);
}

bool SignePageCtrl::Save() {
    try {
        SignData::SaveData();
        return true;
    } catch (const std::exception& e) {
        // Stops the exception here, since the callers are tap handlers. The log gets the cause and
        // the user a short message, if a message view exists.
        engine::Log::Error(std::string("打卡数据保存失败:") + e.what());
        if (auto* toast = MessageView::GetInstance()) toast->ShowMsg("打卡记录保存失败", 3);
        return false;
    }
}

void SignePageCtrl::ShowSuccess(const std::string& name, int pic, int days) {
    auto& habit = *SuccessPic->Find("Habit")->Get<ui::Image>();
    // Accepts -1 and anything beyond the array as no picture.
    habit.SetTexture(pic >= 0 && static_cast<size_t>(pic) < _habitPics.size()
                         ? _habitPics[static_cast<size_t>(pic)]
                         : nullptr);
    // An image without a texture would show as a white square, so it is made transparent and only
    // the background is left.
    habit.SetColor(habit.GetTexture() ? ui::Color::White() : ui::Color::Clear());
    SuccessText->Get<ui::Text>()->SetText("「" + name + "」- 已持续" + std::to_string(days) + "天");
    _isSuccess = true;
    // Brings the window in front of its siblings, whichever of them was opened last.
    SuccessPg->SetAsLastSibling();
    FadePage(*SuccessPg, true, kFade);
}

// Closes at once, with a fade time of 0, and then switches the node off. Clearing the flag lets
// the next back go on to the page itself. The mask, the button and HandleEscape all end here.
void SignePageCtrl::SuccessToSignPg() {
    _isSuccess = false;
    FadePage(*SuccessPg, false, 0);
    SuccessPg->SetActive(false);
}

void SignePageCtrl::ShowRule() {
    _isRule = true;
    RulePg->SetAsLastSibling();
    FadePage(*RulePg, true, kFade);
}

void SignePageCtrl::RuleToSignPg() {
    _isRule = false;
    FadePage(*RulePg, false, 0);
    RulePg->SetActive(false);
}

void SignePageCtrl::EnterSettingPg() {
    // Done before the page fades in, so that the marks are right from the first moment it can be
    // seen.
    RefreshSetting();
    _isSetting = true;
    FadePage(*SettingPg, true, kFade);
}

void SignePageCtrl::RefreshSetting() {
    for (const auto& [name, shown] : SignData::SignSettingItemStatus) {
        ui::Node* tile = SettingGrid->Find(name);
        // A stored choice may name a habit that has no tile here; it is passed over.
        if (!tile) continue;
        tile->Find("Card/Mark")->SetActive(shown);
        tile->Find("Card")->Get<ui::Image>()->SetColor(shown ? Look::AccentSoft : Look::Card);
    }
}

void SignePageCtrl::ClickChoice(const std::string& name) {
    const auto it = SignData::SignSettingItemStatus.find(name);
    // A habit without a stored choice counts as shown, so the first tap on it hides it.
    const bool shown = it == SignData::SignSettingItemStatus.end() || it->second;
    SignData::SetChoice(name, !shown);
    // Reads the choices back from SignData, so it has to follow SetChoice. The grid behind is left
    // alone until BackToSign refreshes it.
    RefreshSetting();
    Save();
}

void SignePageCtrl::BackToSign() {
    _isSetting = false;
    // Runs before the fade, so the grid that comes into view already has the new choice of habits.
    Refresh();
    FadePage(*SettingPg, false, kFade);
}

// Closes one layer per call: with the rule window open, the first back closes it and the second
// goes home. The back button's swipe counterpart, OnSwipeEnd, comes through here as well.
void SignePageCtrl::HandleEscape() {
    if (_isSetting) return BackToSign();
    if (_isSuccess) return SuccessToSignPg();
    if (_isRule) return RuleToSignPg();
    BackToHome();
}

void SignePageCtrl::BackToHome() {
    ViewRouter::GetInstance()->JumpTo(ViewPageEnum::Home);
}

void SignePageCtrl::OnListScrolled(float position) {
    Header->Pos({0, HeaderLift(position)});
}

// Compares the release point with the press point, not the path between them. A move of (40, -10)
// goes back; (40, 60) is more vertical than sideways and does nothing, and neither does a move to
// the left or one of 5 or less.
void SignePageCtrl::OnSwipeEnd(const ui::PointerEvent& ev) {
    const ui::Vec2 moved = ev.position - ev.pressPosition;
    if (moved.x > 5 && std::abs(moved.x) > std::abs(moved.y)) HandleEscape();
}

}  // namespace KeltoProject::UiViews::Sign
