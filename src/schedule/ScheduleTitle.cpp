/*
 * Checks and mends titles by walking their UTF-8 one code point at a time. Decode does the work
 * for the rest: it reports a broken byte as one step of length 1, so each walk moves forward and
 * picks up again at the very next byte.
 */
#include "src/schedule/ScheduleTitle.h"

#include <array>
#include <cstdint>
#include <limits>

namespace KeltoProject::Controllers {
namespace {

// The ideographic space is what a Chinese keyboard types for a space.
constexpr std::array<std::string_view, 6> kBlanks = {" ",  "\t",       "\v",
                                                     "\f", "\xC2\xA0", "\xE3\x80\x80"};

// Lies above kLastCodePoint, so it can't be mistaken for a decoded character.
constexpr uint32_t kBroken = std::numeric_limits<uint32_t>::max();
constexpr uint32_t kLastCodePoint = 0x10'FFFF;

bool StartsWithBlank(std::string_view text, size_t& length) {
    for (std::string_view blank : kBlanks) {
        if (text.starts_with(blank)) {
            length = blank.size();
            return true;
        }
    }
    return false;
}

// Plain char may be signed; the cast keeps bytes from 0x80 up from comparing as negative.
uint8_t Byte(std::string_view text, size_t at) {
    return static_cast<uint8_t>(text[at]);
}

// The code point at `at` and its byte count; kBroken and 1 for a byte that starts no valid
// sequence (overlong forms, surrogates and values past U+10FFFF included).
uint32_t Decode(std::string_view text, size_t at, size_t& bytes) {
    const uint8_t lead = Byte(text, at);
    bytes = 1;
    if (lead < 0x80) return lead;
    size_t extra = 0;
    uint32_t value = 0;
    uint32_t least = 0;
    // C0 and C1 could only begin overlong forms, so two-byte leads start at C2. For C3 A9 the lead
    // gives 3, and the next byte makes it 0xE9.
    if (lead >= 0xC2 && lead <= 0xDF) {
        extra = 1, value = lead & 0x1F, least = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        extra = 2, value = lead & 0x0F, least = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        extra = 3, value = lead & 0x07, least = 0x10000;
    } else {
        return kBroken;
    }
    if (at + extra >= text.size()) return kBroken;
    for (size_t i = 1; i <= extra; ++i) {
        const uint8_t next = Byte(text, at + i);
        if ((next & 0xC0) != 0x80) return kBroken;
        value = (value << 6) | (next & 0x3F);
    }
    // The lead byte alone doesn't rule out every bad value: E0 80 80 decodes to 0, below the 0x800
    // that three bytes need.
    if (value < least || value > kLastCodePoint || (value >= 0xD800 && value <= 0xDFFF)) return kBroken;
    bytes = extra + 1;
    return value;
}

// Tab, vertical tab and form feed pass, as they count as blanks.
bool IsControl(uint32_t c) {
    return (c < 0x20 && c != '\t' && c != '\v' && c != '\f') || (c >= 0x7F && c < 0xA0);
}

}  // namespace

// The first fault found wins, so a line break is reported as such and not as a control character.
// An empty title is Blank.
ScheduleTitle::Fault ScheduleTitle::Check(std::string_view title) {
    if (title.find_first_of("\r\n") != std::string_view::npos) return Fault::LineBreak;
    if (Repaired(title) != title) return Fault::NotUtf8;
    std::string_view rest = title;
    size_t length = 0;
    while (StartsWithBlank(rest, length)) rest.remove_prefix(length);
    if (rest.empty()) return Fault::Blank;
    return HasControl(title) ? Fault::Control : Fault::None;
}

bool ScheduleTitle::HasControl(std::string_view title) {
    size_t bytes = 1;
    for (size_t at = 0; at < title.size(); at += bytes) {
        const uint32_t c = Decode(title, at, bytes);
        if (c != kBroken && IsControl(c)) return true;
    }
    return false;
}

// Each broken byte gets its own mark: a three-byte character cut to two bytes becomes two U+FFFD.
std::string ScheduleTitle::Repaired(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    size_t bytes = 1;
    for (size_t at = 0; at < text.size(); at += bytes) {
        if (Decode(text, at, bytes) == kBroken) {
            out += "\xEF\xBF\xBD";
        } else {
            out.append(text.substr(at, bytes));
        }
    }
    return out;
}

// Counts code points, not bytes, so 200 Chinese characters of three bytes keep all 600 bytes and
// no sequence is split.
std::string ScheduleTitle::Capped(std::string_view title) {
    size_t at = 0;
    size_t bytes = 1;
    for (size_t n = 0; n < kMaxLength && at < title.size(); ++n) {
        Decode(title, at, bytes);
        at += bytes;
    }
    return std::string(title.substr(0, at));
}

}  // namespace KeltoProject::Controllers
