/*
 * Finds timing marks in a line, cuts the line at them and turns a mark into seconds. Find yields
 * the marks a caller can hand to Split, and Seconds reads one mark by itself. No state is kept
 * between calls.
 */
#include "src/character/TimingMarks.h"

#include "src/character/Utf8Text.h"

namespace KeltoProject::Controllers {

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Length in bytes of a mark starting at `at`, 0 if there is none. The middle is one character
// of any kind but a line break.
size_t MarkAt(std::string_view text, size_t at) {
    // Five bytes is the shortest mark, so this check also keeps the reads at `at + 1` and `at + 2`
    // in bounds.
    if (at + 5 > text.size() || text[at] != '|' || !IsDigit(text[at + 1])) return 0;
    const size_t middle = Utf8Text::CharBytes(text, at + 2);
    if (text[at + 2] == '\n') return 0;
    const size_t end = at + 2 + middle;
    // A wide middle character moves the end: in "|2。5|" it takes 3 bytes, so `end` is at + 5 and
    // the mark is 7 bytes long.
    if (end + 2 > text.size() || !IsDigit(text[end]) || text[end + 1] != '|') return 0;
    return end + 2 - at;
}

}  // namespace

std::vector<std::string> TimingMarks::Find(std::string_view text) {
    std::vector<std::string> marks;
    size_t at = 0;
    while (at < text.size()) {
        if (size_t length = MarkAt(text, at)) {
            marks.emplace_back(text.substr(at, length));
            at += length;
        } else {
            at += Utf8Text::CharBytes(text, at);
        }
    }
    return marks;
}

std::vector<std::string> TimingMarks::Split(std::string_view text,
                                            const std::vector<std::string>& marks) {
    std::vector<std::string> pieces;
    std::string piece;
    size_t at = 0;
    while (at < text.size()) {
        const std::string* hit = nullptr;
        for (const auto& mark : marks) {
            // The first match in list order wins. An empty mark is skipped because it would match
            // everywhere without moving `at`.
            if (!mark.empty() && text.substr(at, mark.size()) == mark) {
                hit = &mark;
                break;
            }
        }
        if (hit) {
            if (!piece.empty()) pieces.push_back(std::move(piece));
            piece.clear();
            at += hit->size();
        } else {
            piece += text[at++];
        }
    }
    if (!piece.empty()) pieces.push_back(std::move(piece));
    return pieces;
}

std::optional<float> TimingMarks::Seconds(std::string_view mark) {
    // Only a '.' in the middle passes, so a mark such as "|2:5|" is found by Find but has no
    // seconds here.
    if (mark.size() != 5 || mark[2] != '.' || !IsDigit(mark[1]) || !IsDigit(mark[3])) {
        return std::nullopt;
    }
    return float(mark[1] - '0') + float(mark[3] - '0') / 10.0f;
}

}  // namespace KeltoProject::Controllers
