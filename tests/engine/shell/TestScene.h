/*
 * Builds the small node tree that the tests search, click and dump. Build hangs it under the
 * canvas root and keeps pointers to the nodes that tests act on. The click handlers capture this,
 * so a TestPage must stay at its address, uncopied and unmoved, for as long as the canvas can
 * deliver clicks.
 */
#pragma once

#include <functional>
#include <string>

#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Node.h"
#include "engine/ui/Text.h"

namespace engine::testing {

// A small page like the app's: a header with a title, a teal button in a panel, a hidden
// tutorial with its own button, and a list of rows that repeat names.
struct TestPage {
    // Null until Build has run. They point into the canvas's tree and do not own the nodes.
    ui::Node* page = nullptr;
    ui::Node* title = nullptr;
    ui::Node* button = nullptr;
    ui::Node* tutorial = nullptr;
    int clicks = 0;
    int tutorialClicks = 0;

    void Build(ui::Canvas& canvas) {
        page = &canvas.Root().Add("HomePage").Stretch().Image(ui::Color::Hex("#F6F8F9"));
        // Anchored to both top corners, so a width of 0 means as wide as the page.
        auto& header = page->Add("Header").Anchor({0, 1}, {1, 1}).Pivot({0.5f, 1}).Size({0, 300});
        title = &header.Add("Title").Stretch().Text(
            "你好，青岚", ui::TextStyle{}.Size(56).Align(ui::HAlign::Center));
        auto& panel = page->Add("Panel").Anchor({0.5f, 0.5f}).Size({800, 400});
        button =
            &panel.Add("BtnConfirm").Size({400, 120}).Image(ui::Color::Hex("#3FB8AF")).Radius(60);
        button->OnClick([this] { ++clicks; });
        tutorial = &page->Add("Tutorial").Stretch();
        tutorial->Add("Frame")
            .Anchor({0.5f, 0})
            .Pivot({0.5f, 0})
            .Pos({0, 100})
            .Size({300, 100})
            .Add("BtnNext")
            .Stretch()
            .Image(ui::Color::White())
            .OnClick([this] { ++tutorialClicks; });
        // Switches off just this node: Frame and BtnNext stay active themselves and are hidden
        // through it.
        tutorial->SetActive(false);
        auto& list = page->Add("List").Anchor({0, 0}, {1, 0}).Pivot({0.5f, 0}).Size({0, 600});
        // The rows sit 0, 200 and 400 above the bottom of the list and fill its 600 units, with
        // the first row lowest.
        for (int i = 0; i < 3; ++i) {
            list.Add("Row")
                .Anchor({0, 0}, {1, 0})
                .Pivot({0.5f, 0})
                .Pos({0, 200.f * i})
                .Size({0, 200})
                .Add("Label")
                .Stretch()
                .Text("第" + std::to_string(i + 1) + "行");
        }
    }
};

}  // namespace engine::testing
