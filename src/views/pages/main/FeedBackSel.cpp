/*
 * Lays out one card per feedback type in a centred row and keeps one of them chosen. A tap travels
 * from the card's OnClick to BtnSelect, which stores the value and repaints the whole row; the
 * settings page reads it through GetResult when it sends the feedback.
 */
#include "src/views/pages/main/FeedBackSel.h"

#include <algorithm>

#include "engine/ui/Node.h"

namespace KeltoProject::UiViews::Setting {

namespace ui = engine::ui;

namespace {

struct Option {
    int32_t value;
    const char* title;
    const char* description;
};

// The values are what the server files the feedback under.
constexpr Option kOptions[] = {
    {0, "功能建议", "想要的新功能\n或改进的想法"},
    {1, "问题反馈", "使用中遇到的\n错误或异常"},
    {2, "其他", "想对青岚说的\n任何话"},
};

constexpr float kCardWidth = 300;
constexpr float kCardHeight = 220;
constexpr float kGap = 30;

}  // namespace

FeedBackSel::FeedBackSel(ui::Node& parent) {
    root = &parent.Add("FeedBackSel");
    const float count = static_cast<float>(std::size(kOptions));
    const float width = count * kCardWidth + (count - 1) * kGap;
    root->Size({width, kCardHeight});
    // Centre of the first card, with the row centred on x = 0: three cards make 3 * 300 + 2 * 30 =
    // 960, so the centres fall at -330, 0 and 330.
    float x = -width / 2 + kCardWidth / 2;
    for (const Option& option : kOptions) {
        auto view = std::make_unique<FeedBackSelView>(*root, option.value, option.title,
                                                      option.description);
        view->root->Size({kCardWidth, kCardHeight}).Pos({x, 0});
        view->OnClick = [this](int32_t value) { BtnSelect(value); };
        views.push_back(std::move(view));
        x += kCardWidth + kGap;
    }
    // Has to follow the loop, because SetDefault does nothing while there are no cards.
    SetDefault();
}

void FeedBackSel::BtnSelect(int32_t val) {
    const bool known = std::any_of(views.begin(), views.end(),
                                   [val](const auto& view) { return view->Value == val; });
    if (!known) return;
    _result = val;
    for (auto& view : views) view->SetSelected(view->Value == val, 0.2f);
}

void FeedBackSel::SetDefault() {
    if (views.empty()) return;
    _result = views.front()->Value;
    for (auto& view : views) view->SetSelected(view.get() == views.front().get(), 0);
}

}  // namespace KeltoProject::UiViews::Setting
