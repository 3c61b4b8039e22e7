/*
 * Parses small motion documents against one shared rig, then samples the resulting curves between,
 * at and outside their keys. Parse wraps a fragment of curves into a whole motion, so each test
 * spells out only the keys it is about. Faulty input has to throw an error that starts with the
 * file's name, while a curve for an unknown parameter is set aside without an error. The last test
 * covers the lookup of ease names by itself.
 */
#include "engine/puppet/Motion.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace engine::puppet {
namespace {

// Built on the first call and shared by the tests after it. HeadX and HeadY are not declared here
// yet still resolve, since a rig brings parameters of its own.
const Rig& TestRig() {
    static const Rig rig = Rig::Parse(
        R"({"svg": "a.svg", "size": [10, 10], "parameters": {"Pose": {"discrete": true}},
            "nodes": [{"id": "A"}]})",
        "rig.json");
    return rig;
}

Motion Parse(const std::string& curves, const std::string& duration = "2") {
    return Motion::Parse(R"({"duration": )" + duration + R"(, "curves": {)" + curves + "}}",
                         "Wave.json", TestRig());
}

TEST(Motion, ParseErrorsNameTheFileAndTheFault) {
    struct Case {
        const char* what;
        std::string curves, duration, expected;
    };
    const Case cases[] = {
        {"unknown ease", R"("HeadX": [[0, 0], [1, 1, "Bouncy"]])", "2", "unknown ease \"Bouncy\""},
        {"keys out of order", R"("HeadX": [[1, 0], [0.5, 1]])", "2", "key times must rise"},
        {"key past the end", R"("HeadX": [[0, 0], [3, 1]])", "2", "outside the motion"},
        {"no duration", R"("HeadX": [[0, 0]])", "0", "\"duration\" must be positive"},
        {"malformed key", R"("HeadX": [[0]])", "2", "a key is [time, value]"},
        {"no keys", R"("HeadX": [])", "2", "needs a list of keys"},
    };
    for (const auto& c : cases) {
        try {
            Parse(c.curves, c.duration);
            ADD_FAILURE() << c.what << ": no error";
        } catch (const std::runtime_error& e) {
            const std::string message = e.what();
            EXPECT_EQ(message.rfind("Wave.json: ", 0), 0u) << c.what << ": " << message;
            EXPECT_NE(message.find(c.expected), std::string::npos) << c.what << ": " << message;
        }
    }
    // Cut off mid-document, so it goes straight to Motion::Parse: the helper would add the closing
    // braces.
    EXPECT_THROW(Motion::Parse("{\"duration\": ", "Wave.json", TestRig()), std::runtime_error);
}

TEST(Motion, CurvesEaseIntoEachKeyAndHoldOutsideThem) {
    const Motion m = Parse(R"("HeadX": [[0.5, 0], [1.5, 1, "OutSine"], [2, 0]],
                              "HeadY": [[0, 0], [1, 1]])");
    ASSERT_EQ(m.curves.size(), 2u);
    const auto& x = m.curves[0];
    EXPECT_FLOAT_EQ(x.ValueAt(0), 0);  // before the first key: its value
    EXPECT_FLOAT_EQ(x.ValueAt(1.5f), 1);
    // Halfway from 0.5 to 1.5 the out-sine gives sin(45°), about 0.71; a linear or in-out ease
    // would give 0.5 and fail.
    EXPECT_GT(x.ValueAt(1.0f), 0.6f);         // out-sine is past halfway at the middle
    EXPECT_FLOAT_EQ(x.ValueAt(1.75f), 0.5f);  // in-out sine, the default, is half at the middle
    EXPECT_FLOAT_EQ(x.ValueAt(5), 0);         // after the last: its value
    const auto& y = m.curves[1];
    // In-out sine gives (1 - cos(18°)) / 2, about 0.02, at a tenth of the way.
    EXPECT_LT(y.ValueAt(0.1f), 0.1f);  // eased: slow out of the first key, never linear
}

TEST(Motion, DiscreteParametersStepAtTheirKeys) {
    const Motion m = Parse(R"("Pose": [[0, 1], [1.2, 3], [1.8, 0]])");
    const auto& c = m.curves[0];
    EXPECT_TRUE(c.discrete);
    // Just before the key the old value holds in full; blending would already give nearly 3.
    EXPECT_EQ(c.ValueAt(1.19f), 1);
    EXPECT_EQ(c.ValueAt(1.2f), 3);
    EXPECT_EQ(c.ValueAt(1.79f), 3);
    EXPECT_EQ(c.ValueAt(1.8f), 0);
}

TEST(Motion, CurvesOfParametersTheRigLacksAreLeftOutAndListed) {
    const Motion m = Parse(R"("HeadX": [[0, 0]], "Tail": [[0, 1]])");
    ASSERT_EQ(m.curves.size(), 1u);
    EXPECT_EQ(m.unknownParameters, std::vector<std::string>{"Tail"});
}

TEST(Motion, EaseNamesAreTheTweenEases) {
    tween::Ease e{};
    ASSERT_TRUE(ParseEase("InOutBack", e));
    EXPECT_EQ(e, tween::Ease::InOutBack);
    ASSERT_TRUE(ParseEase("Linear", e));
    EXPECT_EQ(e, tween::Ease::Linear);
    ASSERT_TRUE(ParseEase("OutSpring", e));
    EXPECT_EQ(e, tween::Ease::OutSpring);
    ASSERT_TRUE(ParseEase("InOutElastic", e));
    EXPECT_EQ(e, tween::Ease::InOutElastic);
    EXPECT_FALSE(ParseEase("outsine", e));  // names are exact
}

}  // namespace
}  // namespace engine::puppet
