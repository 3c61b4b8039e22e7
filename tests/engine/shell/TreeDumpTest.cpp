/*
 * Builds the shared test page on a canvas and checks two readings of it: the JSON list from
 * DumpTree and the search through visible text. Parsed entries are kept both in order and by path.
 * State set on an ancestor must show in the nodes below it.
 */
#include "engine/shell/TreeDump.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "TestScene.h"
#include "engine/ui/CanvasGroup.h"

namespace engine {
namespace {

TEST(TreeDump, OneObjectPerNodeParentsFirst) {
    ui::Canvas canvas{2340};
    testing::TestPage page;
    page.Build(canvas);
    // Only the parent is faded here, so the 0.5 read from the button below is inherited.
    page.page->Find("Panel")->Alpha(0.5f);

    const auto dump = nlohmann::json::parse(DumpTree(canvas));
    ASSERT_TRUE(dump.is_array());
    std::map<std::string, nlohmann::json> byPath;
    std::vector<std::string> order;
    for (const auto& entry : dump) {
        order.push_back(entry["path"]);
        byPath[entry["path"]] = entry;
    }
    EXPECT_EQ(order.front(), "Canvas");
    // Every node's parent comes before it.
    for (size_t i = 0; i < order.size(); ++i) {
        // Canvas/HomePage/Panel must find Canvas/HomePage among the entries before i; a path
        // without a slash has no parent to look for.
        const auto slash = order[i].rfind('/');
        if (slash == std::string::npos) continue;
        const auto parent = std::find(order.begin(), order.begin() + i, order[i].substr(0, slash));
        EXPECT_NE(parent, order.begin() + i) << order[i];
    }

    const auto& button = byPath.at("Canvas/HomePage/Panel/BtnConfirm");
    EXPECT_EQ(button["active"], true);
    EXPECT_EQ(button["visible"], true);
    EXPECT_DOUBLE_EQ(button["alpha"].get<double>(), 0.5);
    // 400 x 120 in the middle of the 1080 x 2340 canvas, from the top-left.
    EXPECT_EQ(button["rect"], nlohmann::json::parse("[340, 1110, 400, 120]"));
    EXPECT_FALSE(button.contains("text"));

    const auto& title = byPath.at("Canvas/HomePage/Header/Title");
    EXPECT_EQ(title["text"], "你好，青岚");
    EXPECT_EQ(title["size"], 56);
    EXPECT_EQ(title["rect"], nlohmann::json::parse("[0, 0, 1080, 300]"));

    // The button's own switch stays on, but the inactive Tutorial above it makes it invisible; it
    // is still dumped, with its laid-out rect.
    const auto& hidden = byPath.at("Canvas/HomePage/Tutorial/Frame/BtnNext");
    EXPECT_EQ(byPath.at("Canvas/HomePage/Tutorial")["active"], false);
    EXPECT_EQ(hidden["active"], true);
    EXPECT_EQ(hidden["visible"], false);
    EXPECT_EQ(hidden["rect"], nlohmann::json::parse("[390, 2140, 300, 100]"));
}

TEST(TreeDump, VisibleTextSearch) {
    ui::Canvas canvas{2340};
    testing::TestPage page;
    page.Build(canvas);
    EXPECT_TRUE(VisibleTextContains(canvas, "青岚"));
    EXPECT_TRUE(VisibleTextContains(canvas, "第2行"));
    EXPECT_FALSE(VisibleTextContains(canvas, "第4行"));
    // The title keeps its text; zero alpha on its parent takes it out of the search.
    page.page->Find("Header")->Alpha(0);
    EXPECT_FALSE(VisibleTextContains(canvas, "青岚"));
}

}  // namespace
}  // namespace engine
