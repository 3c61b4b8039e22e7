/*
 * Checks how a slash-separated path is turned into one visible node of a canvas. The fixture
 * builds the shared page anew for each test. A test then either compares the returned node by
 * address with a pointer the page keeps, or has the thrown error turned into text and searches
 * that. Names in a path may skip levels of the tree but must run from ancestor to descendant.
 */
#include "engine/shell/NodePath.h"

#include <gtest/gtest.h>

#include "TestScene.h"
#include "engine/ui/CanvasGroup.h"

namespace engine {
namespace {

class NodePathTest : public ::testing::Test {
  protected:
    void SetUp() override { page.Build(canvas); }

    // An empty result means the path resolved, so the tests compare with "" for success.
    // Exceptions that are not a std::runtime_error pass through and fail the test.
    std::string ErrorOf(std::string_view path) {
        try {
            ResolveNodePath(canvas, path);
        } catch (const std::runtime_error& e) {
            return e.what();
        }
        return "";
    }

    ui::Canvas canvas{2340};
    testing::TestPage page;
};

TEST_F(NodePathTest, FindsTheOneVisibleNodeAtAnyDepth) {
    EXPECT_EQ(&ResolveNodePath(canvas, "BtnConfirm"), page.button);
    EXPECT_EQ(&ResolveNodePath(canvas, "HomePage/BtnConfirm"), page.button);  // Panel skipped
    EXPECT_EQ(&ResolveNodePath(canvas, "Canvas/Panel/BtnConfirm"), page.button);
    EXPECT_EQ(&ResolveNodePath(canvas, "Header/Title"), page.title);
}

TEST_F(NodePathTest, SegmentsMustAppearInOrder) {
    EXPECT_NE(ErrorOf("Panel/HomePage/BtnConfirm"), "");
    // Header and Panel are siblings, so the button has no Header above it.
    EXPECT_NE(ErrorOf("Header/BtnConfirm"), "");
}

TEST_F(NodePathTest, HiddenNodesDoNotMatchButAreNamedAsCandidates) {
    const std::string error = ErrorOf("Tutorial/BtnNext");
    EXPECT_NE(error.find("no visible node matches @Tutorial/BtnNext"), std::string::npos) << error;
    EXPECT_NE(error.find("Canvas/HomePage/Tutorial/Frame/BtnNext"), std::string::npos) << error;

    page.tutorial->SetActive(true);
    // The page keeps no pointer to this button, hence the comparison by name.
    EXPECT_EQ(ResolveNodePath(canvas, "Tutorial/BtnNext").Name(), "BtnNext");
    // Faded out to nothing is not visible either.
    page.tutorial->Alpha(0);
    EXPECT_NE(ErrorOf("Tutorial/BtnNext"), "");
    // One percent of alpha is already enough to count as visible.
    page.tutorial->Alpha(0.01f);
    EXPECT_EQ(ErrorOf("Tutorial/BtnNext"), "");
}

TEST_F(NodePathTest, NestedNamesakesStillGiveOneNode) {
    // A "Tutorial" inside a "Tutorial": the button under both is one node, not two matches.
    auto& outer = page.page->Add("Tutorial").Stretch();
    auto& inner = outer.Add("Panel").Stretch().Add("Tutorial").Stretch();
    auto& button = inner.Add("BtnNext").Size({100, 100}).Image(ui::Color::White());
    EXPECT_EQ(&ResolveNodePath(canvas, "Tutorial/BtnNext"), &button);
    EXPECT_EQ(&ResolveNodePath(canvas, "Tutorial/Tutorial/BtnNext"), &button);
    EXPECT_EQ(&ResolveNodePath(canvas, "Tutorial/Panel/BtnNext"), &button);
    // Two Tutorials lie above this button. The page's own hidden one is on a sibling branch, so a
    // third name finds nothing.
    EXPECT_NE(ErrorOf("Tutorial/Tutorial/Tutorial/BtnNext"), "");
}

TEST_F(NodePathTest, SeveralOrNoneIsAnErrorNamingThem) {
    // The page has three Rows with one Label each, so one path fits three different nodes.
    const std::string several = ErrorOf("Row/Label");
    EXPECT_NE(several.find("matches 3 visible nodes"), std::string::npos) << several;
    EXPECT_NE(several.find("Canvas/HomePage/List/Row/Label"), std::string::npos) << several;
    EXPECT_EQ(ErrorOf("Nowhere"), "no node matches @Nowhere");
}

}  // namespace
}  // namespace engine
