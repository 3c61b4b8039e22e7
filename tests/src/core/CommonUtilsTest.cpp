/*
 * Pins the CommonUtils helpers to known answers: digests and Base64 to published vectors, time
 * stamps and weekdays to dates worked out by hand. Most tests walk a table in a loop and stream
 * the input into the assertion, so that a failing row can be told from its neighbours. Time tests
 * lean on process-wide state: ScopedTimeZone fixes the local zone for its scope, and IsTodayTest
 * also installs a virtual clock. Both must be in place before the helper under test is called.
 */
#include "src/core/CommonUtils.h"

#include <gtest/gtest.h>

#include "engine/base/Clock.h"
#include "tests/src/core/TestSupport.h"

namespace KeltoProject::Commons {
namespace {

using engine::DateTime;
using engine::DateTimeKind;
using Testing::FromHex;
using Testing::ToHex;

// Byte values such as 0xaa lie outside the range of a signed char, so the cast states the
// conversion and the bit pattern is kept.
std::string Repeat(uint8_t byte, size_t count) { return std::string(count, static_cast<char>(byte)); }

// key and data are std::string because they carry raw bytes as well as text. The digest is kept as
// hex and turned into Base64 when compared, since that is the form HMACSha1 returns.
struct HmacCase {
    std::string key;
    std::string data;
    const char* hexDigest;
};

TEST(CommonUtilsTest, HMACSha1MatchesRfc2202) {
    // This key is 25 bytes counting up from 0x01 to 0x19. It is built as Bytes and passed through
    // ToText below because the table holds keys as strings.
    const Bytes key4 = FromHex("0102030405060708090a0b0c0d0e0f10111213141516171819");
    const HmacCase cases[] = {
        {Repeat(0x0b, 20), "Hi There", "b617318655057264e28bc0b6fb378c8ef146be00"},
        {"Jefe", "what do ya want for nothing?", "effcdf6ae5eb2fa2d27416d5f184df9c259a7c79"},
        {Repeat(0xaa, 20), Repeat(0xdd, 50), "125d7342b9ac11cd91a39af48aa17b4f63f175d3"},
        {ToText(key4), Repeat(0xcd, 50), "4c9007f4026250c6bc8414f9bf50c86c2d7235da"},
        {Repeat(0x0c, 20), "Test With Truncation", "4c1a03424b55e07fe7f27be1d58bb9324a9a5a04"},
        {Repeat(0xaa, 80), "Test Using Larger Than Block-Size Key - Hash Key First",
         "aa4ae5e15272d00e95705637ce8a3b55ed402112"},
        {Repeat(0xaa, 80),
         "Test Using Larger Than Block-Size Key and Larger Than One Block-Size Data",
         "e8e99d0f45237d786d6bbaa7965c7808bbff1a91"},
    };
    for (const auto& c : cases) {
        // The message comes first and the key second, the reverse of the field order in HmacCase.
        // Both are strings, so swapping them would still compile and only the digests would show
        // it.
        const std::string mac = CommonUtils::HMACSha1(c.data, c.key);
        // A SHA-1 MAC is 20 bytes. Six groups of three bytes give 24 Base64 characters, and the
        // two bytes left over give three more and one '=', hence 28 characters ending in a single
        // pad.
        EXPECT_EQ(mac.size(), 28u);
        EXPECT_EQ(mac.back(), '=');
        EXPECT_EQ(mac, CommonUtils::Base64Encode(FromHex(c.hexDigest))) << c.hexDigest;
    }
}

TEST(CommonUtilsTest, HMACSha1OfEmptyMessageAndKey) {
    // RFC 2104 with empty key and message, a widely published answer.
    EXPECT_EQ(ToHex(CommonUtils::Base64Decode(CommonUtils::HMACSha1("", ""))),
              "fbdb1d1b18aa6c08324b7d64b71fb76370690e1d");
}

TEST(CommonUtilsTest, Md5KnownAnswersInUpperCaseHex) {
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"", "D41D8CD98F00B204E9800998ECF8427E"},
        {"a", "0CC175B9C0F1B6A831C399E269772661"},
        {"abc", "900150983CD24FB0D6963F7D28E17F72"},
        {"message digest", "F96B697D7CB7938D525A2F31AAF161D0"},
        {"abcdefghijklmnopqrstuvwxyz", "C3FCD3D76192E4007DFB496CCA67E13B"},
    };
    for (const auto& [text, md5] : cases) {
        EXPECT_EQ(CommonUtils::Md5Encode(text), md5) << text;
        // The byte overload must agree with the text overload on the same content, the empty input
        // included.
        EXPECT_EQ(CommonUtils::Md5Encode(ToBytes(text)), md5) << text;
    }
    // Text is hashed as its UTF-8 bytes.
    EXPECT_EQ(CommonUtils::Md5Encode(std::string_view("青岚")),
              CommonUtils::Md5Encode(Bytes{0xe9, 0x9d, 0x92, 0xe5, 0xb2, 0x9a}));
}

TEST(CommonUtilsTest, Base64MatchesRfc4648AndRoundTrips) {
    // The plain lengths run from 0 to 6, so each remainder modulo 3 occurs: "f" leaves one byte
    // and needs two pads, "fo" leaves two and needs one, "foo" fills its group and needs none.
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"", ""},         {"f", "Zg=="},         {"fo", "Zm8="},         {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"},
    };
    for (const auto& [plain, encoded] : cases) {
        EXPECT_EQ(CommonUtils::Base64Encode(plain), encoded);
        EXPECT_EQ(CommonUtils::Base64Encode(ToBytes(plain)), encoded);
        EXPECT_EQ(CommonUtils::Base64Decode(encoded), ToBytes(plain));
    }
    // Using each byte value once makes the text reach the last two letters of the alphabet: the
    // group 0xfc 0xfd 0xfe splits into the values 63, 15, 55 and 62, which is "/P3+".
    Bytes all(256);
    for (size_t i = 0; i < all.size(); ++i) all[i] = static_cast<uint8_t>(i);
    const std::string text = CommonUtils::Base64Encode(all);
    EXPECT_NE(text.find('+'), std::string::npos);  // standard alphabet, not URL-safe
    EXPECT_NE(text.find('/'), std::string::npos);
    EXPECT_EQ(CommonUtils::Base64Decode(text), all);
}

TEST(CommonUtilsTest, Base64DecodeIsStrict) {
    // The rejected inputs cover missing or short padding, white space before or after, the
    // URL-safe characters '-' and '_', padding followed by more data, and too many pads. None of
    // them may be skipped over or repaired silently.
    for (std::string_view bad : {"Zg", "Zg=", "Zm9v\n", " Zm9v", "Zm9-", "Zm9_", "Z===", "Zg=a",
                                 "Zg==Zm9v", "Z=g=", "Zm9vYg==="}) {
        EXPECT_THROW(CommonUtils::Base64Decode(bad), FormatError) << bad;
    }
}

TEST(CommonUtilsTest, ToTimeStampOfEpochAndFractions) {
    EXPECT_EQ(CommonUtils::ToTimeStamp(DateTime(1970, 1, 1, 0, 0, 0, DateTimeKind::Utc)), 0);
    EXPECT_EQ(CommonUtils::ToTimeStamp(DateTime(1970, 1, 1, 0, 0, 0, 999, DateTimeKind::Utc)), 0);
    // The fraction is dropped, not rounded: 1.999 seconds after the epoch is 1.
    EXPECT_EQ(CommonUtils::ToTimeStamp(DateTime(1970, 1, 1, 0, 0, 1, 999, DateTimeKind::Utc)), 1);
    // Truncated toward zero, so half a second before the epoch is still 0.
    EXPECT_EQ(CommonUtils::ToTimeStamp(DateTime(1969, 12, 31, 23, 59, 59, 500, DateTimeKind::Utc)), 0);
    // This moment is 1.5 seconds before the epoch. Truncation gives -1, where rounding down would
    // give -2.
    EXPECT_EQ(CommonUtils::ToTimeStamp(DateTime(1969, 12, 31, 23, 59, 58, 500, DateTimeKind::Utc)), -1);
}

TEST(CommonUtilsTest, ToTimeStampReadsLocalAndUnspecifiedAsLocal) {
    // Shanghai is eight hours ahead of UTC, so 08:00 local time on 1 January 1970 is stamp 0.
    // Without the fixed zone the results would depend on the machine.
    Testing::ScopedTimeZone zone("Asia/Shanghai");
    EXPECT_EQ(CommonUtils::ToTimeStamp(DateTime(1970, 1, 1, 8, 0, 0, DateTimeKind::Local)), 0);
    EXPECT_EQ(CommonUtils::ToTimeStamp(DateTime(1970, 1, 1, 8, 0, 0, DateTimeKind::Unspecified)), 0);
    EXPECT_EQ(CommonUtils::ToTimeStamp(DateTime(2025, 3, 5, 10, 30, 0, DateTimeKind::Local)), 1741141800);
    // 10:30 in Shanghai and 02:30 UTC are the same instant, so this must equal the stamp above. A
    // Utc value is taken as it is, with no offset applied.
    EXPECT_EQ(CommonUtils::ToTimeStamp(DateTime(2025, 3, 5, 2, 30, 0, DateTimeKind::Utc)), 1741141800);
}

TEST(CommonUtilsTest, TimeStampToDateTimeInShanghai) {
    Testing::ScopedTimeZone zone("Asia/Shanghai");
    const DateTime epoch = CommonUtils::TimeStampToDateTime(0);
    EXPECT_EQ(epoch, DateTime(1970, 1, 1, 8, 0, 0));
    // The expected value above is built without a kind, so the kind of the result needs its own
    // check.
    EXPECT_EQ(epoch.Kind(), DateTimeKind::Local);
    EXPECT_EQ(CommonUtils::TimeStampToDateTime(1741141800), DateTime(2025, 3, 5, 10, 30, 0));
    // The largest unsigned stamp stays unsigned: 2106-02-07 06:28:15 UTC.
    EXPECT_EQ(CommonUtils::TimeStampToDateTime(4294967295u), DateTime(2106, 2, 7, 14, 28, 15));
}

TEST(CommonUtilsTest, TimeStampToDateTimeKeepsTheEpochOffsetAcrossDaylightSaving) {
    Testing::ScopedTimeZone zone("America/New_York");
    // The epoch fell in winter (UTC-5); that offset applies to a summer stamp as well.
    EXPECT_EQ(CommonUtils::TimeStampToDateTime(0), DateTime(1969, 12, 31, 19, 0, 0));
    const uint32_t july = 1719835200;  // 2024-07-01 12:00 UTC, 08:00 EDT on the wall
    // Noon UTC less the five hours of the winter offset is 07:00, one hour behind the wall clock.
    EXPECT_EQ(CommonUtils::TimeStampToDateTime(july), DateTime(2024, 7, 1, 7, 0, 0));
    // ToTimeStamp converts with the offset in force at the date, so the two are not inverses here.
    EXPECT_EQ(CommonUtils::ToTimeStamp(DateTime(2024, 7, 1, 8, 0, 0, DateTimeKind::Local)), july);
}

// Members are built in the order declared and destroyed in reverse. scoped refers to clock, so it
// must stay below it: the clock then exists before it is installed and outlives the installation.
class IsTodayTest : public ::testing::Test {
protected:
    Testing::ScopedTimeZone zone{"Asia/Shanghai"};
    engine::VirtualClock clock{DateTime(2025, 3, 5, 0, 30, 0, DateTimeKind::Local)};
    engine::ScopedClock scoped{clock};
};

TEST_F(IsTodayTest, ComparesTheLocalDate) {
    // 00:30 in Shanghai is still the 4th in UTC: the local date must win.
    EXPECT_TRUE(CommonUtils::IsToday(DateTime(2025, 3, 5)));
    // This line and the next probe both sides of midnight: the last second of the 5th counts as
    // today although the clock stands at 00:30, and the last second of the 4th does not, although
    // it is much nearer in time.
    EXPECT_TRUE(CommonUtils::IsToday(DateTime(2025, 3, 5, 23, 59, 59)));
    EXPECT_FALSE(CommonUtils::IsToday(DateTime(2025, 3, 4, 23, 59, 59)));
    EXPECT_FALSE(CommonUtils::IsToday(DateTime(2025, 3, 6)));
}

// Each date differs from the clock's in one part only, the year or the month, so a comparison that
// left out either would fail here.
TEST_F(IsTodayTest, SameDayAndMonthOfAnotherYearIsNotToday) {
    EXPECT_FALSE(CommonUtils::IsToday(DateTime(2024, 3, 5, 0, 30, 0)));
    EXPECT_FALSE(CommonUtils::IsToday(DateTime(2026, 3, 5)));
    EXPECT_FALSE(CommonUtils::IsToday(DateTime(2025, 4, 5)));
}

TEST_F(IsTodayTest, FollowsTheClock) {
    // The clock moves from 00:30 on the 5th to 00:30 on the 6th, which shows that IsToday reads
    // the clock at each call.
    clock.Advance(engine::TimeSpan::FromHours(24));
    EXPECT_FALSE(CommonUtils::IsToday(DateTime(2025, 3, 5)));
    EXPECT_TRUE(CommonUtils::IsToday(DateTime(2025, 3, 6, 12, 0, 0)));
}

TEST(CommonUtilsTest, GetEachMonthFirstWeekFromAWednesday) {
    const DateTime wednesday(2025, 1, 1, 9, 15, 30);
    // The table below holds only for a start on a Wednesday, so the test stops here if that is not
    // so.
    ASSERT_EQ(wednesday.DayOfWeek(), 3);
    const std::pair<int, DateTime> cases[] = {
        {3, DateTime(2025, 1, 1, 9, 15, 30)}, {5, DateTime(2025, 1, 3, 9, 15, 30)},
        {0, DateTime(2025, 1, 5, 9, 15, 30)}, {7, DateTime(2025, 1, 5, 9, 15, 30)},
        {2, DateTime(2025, 1, 7, 9, 15, 30)}, {4, DateTime(2025, 1, 2, 9, 15, 30)},
        {1, DateTime(2025, 1, 6, 9, 15, 30)}, {6, DateTime(2025, 1, 4, 9, 15, 30)},
    };
    // The result is the first matching weekday on or after the start, with the time of day kept.
    // Asking for 3 on a Wednesday stays put, and asking for 2 goes six days ahead to the 7th. Both
    // 0 and 7 mean Sunday.
    for (const auto& [week, expected] : cases) {
        EXPECT_EQ(CommonUtils::GetEachMonthFirstWeek(wednesday, week), expected) << week;
    }
}

TEST(CommonUtilsTest, GetEachMonthFirstWeekFromEveryWeekday) {
    // 2025-06-01 is a Sunday; start on each day of that week and ask for each weekday.
    for (int start = 0; start < 7; ++start) {
        // As the 1st is a Sunday, start is also the weekday number of from.
        const DateTime from = DateTime(2025, 6, 1, 23, 59, 0).AddDays(start);
        for (int week = 0; week <= 7; ++week) {
            const DateTime got = CommonUtils::GetEachMonthFirstWeek(from, week);
            const int days = static_cast<int>((got.Date() - from.Date()).Ticks() /
                                              engine::TimeSpan::TicksPerDay);
            EXPECT_EQ(got.DayOfWeek(), week % 7) << start << " " << week;
            // Adding 7 keeps the left side of the modulo from going negative: from Saturday (6) to
            // Sunday (0) it is (0 - 6 + 7) % 7 = 1 day.
            EXPECT_EQ(days, ((week % 7) - start + 7) % 7) << start << " " << week;
            EXPECT_EQ(got.TimeOfDay(), from.TimeOfDay());
        }
    }
}

TEST(CommonUtilsTest, WeekdayTables) {
    const char* cn[] = {"日", "一", "二", "三", "四", "五", "六"};
    const char* rr[] = {"SU", "MO", "TU", "WE", "TH", "FR", "SA"};
    for (int d = 0; d < 7; ++d) {
        EXPECT_EQ(CommonUtils::DayOfWeekCN(d), cn[d]);
        EXPECT_EQ(CommonUtils::DayOfWeekRR(d), rr[d]);
    }
    // Indexes outside 0 to 6 give an empty string and do not throw. Here 7 is out of range,
    // although GetEachMonthFirstWeek accepts it as Sunday.
    for (int d : {7, -1, 100}) {
        EXPECT_EQ(CommonUtils::DayOfWeekCN(d), "") << d;
        EXPECT_EQ(CommonUtils::DayOfWeekRR(d), "") << d;
    }
}

}  // namespace
}  // namespace KeltoProject::Commons
