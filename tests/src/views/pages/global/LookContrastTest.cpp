#include "src/views/pages/global/Look.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

namespace KeltoProject {
namespace {

using engine::ui::Color;

// Relative luminance and contrast ratio as WCAG 2.1 defines them, on sRGB channels.
double Linear(double channel) {
    return channel <= 0.03928 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}
double Luminance(Color c) {
    return 0.2126 * Linear(c.r) + 0.7152 * Linear(c.g) + 0.0722 * Linear(c.b);
}
double Ratio(Color x, Color y) {
    const double a = Luminance(x) + 0.05;
    const double b = Luminance(y) + 0.05;
    return a > b ? a / b : b / a;
}
// A translucent ground over white, as it shows on the lightest page.
Color OverWhite(Color c) {
    const auto mix = [&](float v) { return v * c.a + (1 - c.a); };
    return {mix(c.r), mix(c.g), mix(c.b), 1};
}
double Needed(Look::Need need) {
    return need == Look::Need::Text ? 4.5 : 3.0;
}

TEST(LookContrast, MeasuresAsWcagDoes) {
    struct Case {
        const char* ink;
        const char* ground;
        double ratio;
    };
    // Reference values from WCAG's own examples and common checkers.
    const Case cases[] = {
        {"#000000", "#FFFFFF", 21.0}, {"#FFFFFF", "#FFFFFF", 1.0},  {"#777777", "#FFFFFF", 4.48},
        {"#FFFFFF", "#3FB8AF", 2.42}, {"#F6C343", "#FFFFFF", 1.64},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(Ratio(Color::Hex(c.ink), Color::Hex(c.ground)), c.ratio, 0.01)
            << c.ink << " on " << c.ground;
    }
    EXPECT_EQ(OverWhite(Color::Black().WithAlpha(0.5f)).r, 0.5f);
}

TEST(LookContrast, EveryDeclaredPairReadsWell) {
    ASSERT_FALSE(Look::Pairs().empty());
    for (const Look::Pair* pair : Look::Pairs()) {
        EXPECT_EQ(pair->ink.a, 1) << pair->role << ": the ink must be opaque";
        const double ratio = Ratio(pair->ink, OverWhite(pair->ground));
        EXPECT_GE(ratio, Needed(pair->need)) << pair->role << " is only " << ratio << ":1";
    }
}

// A pair declared in the header but left out of the list would never be measured.
TEST(LookContrast, EveryPairInTheHeaderIsListed) {
    std::ifstream header(KELTO_LOOK_HEADER);
    ASSERT_TRUE(header) << KELTO_LOOK_HEADER;
    std::stringstream text;
    text << header.rdbuf();
    const std::string source = text.str();
    std::set<std::string> listed;
    for (const Look::Pair* pair : Look::Pairs()) listed.insert(pair->role);
    const std::regex declared(R"(inline const Pair \w+\{"([^"]+)\")");
    int seen = 0;
    for (auto it = std::sregex_iterator(source.begin(), source.end(), declared);
         it != std::sregex_iterator(); ++it, ++seen) {
        EXPECT_TRUE(listed.contains((*it)[1])) << (*it)[1] << " is not in Look::Pairs()";
    }
    EXPECT_GT(seen, 0) << "no pair found in " << KELTO_LOOK_HEADER;
}

}  // namespace
}  // namespace KeltoProject
