/*
 * Makes a title out of leftover sentence text in three steps: runs of separators are collapsed
 * into a new string, its ends are trimmed, and fillers are peeled off both ends. The last two
 * steps only narrow a view, so the string must outlive them.
 */
#include "src/sentence/SentenceTitle.h"

#include <array>

namespace KeltoProject::Sentence {
namespace {

bool IsSeparator(char32_t c) {
    static constexpr std::u32string_view kSeparators = U" \t\r\n\u3000，,。.、；;：:！!？?～~";
    return kSeparators.find(c) != std::u32string_view::npos;
}

// Longest first: 提醒我 before 提醒, 我要 before 我.
constexpr std::array<std::u32string_view, 17> kLeadingFillers{
    U"帮我记一下", U"别忘记", U"别忘了", U"提醒一下", U"提醒我", U"通知我", U"帮我记", U"帮我",
    U"记得", U"叫我", U"喊我", U"提醒", U"我要", U"我得", U"请", U"要", U"我",
};
constexpr std::array<std::u32string_view, 4> kTrailingFillers{
    U"提醒我", U"通知我", U"叫我", U"提醒",
};

}  // namespace

std::u32string SentenceTitle::Tidy(std::u32string_view rest) {
    const std::u32string collapsed = CollapseSeparators(rest);
    return std::u32string(DropFillers(TrimSeparators(collapsed)));
}

std::u32string SentenceTitle::CollapseSeparators(std::u32string_view text) {
    std::u32string out;
    for (char32_t c : text) {
        // The first separator of a run stays: "开会， 。吃饭" becomes "开会，吃饭". The test looks at what
        // was already written, so it also works across a converted line break.
        if (IsSeparator(c) && !out.empty() && IsSeparator(out.back())) continue;
        // A title is one line: the printed reading and the agenda split on these.
        if (c == U'\t' || c == U'\r' || c == U'\n') c = U' ';
        out += c;
    }
    return out;
}

std::u32string_view SentenceTitle::TrimSeparators(std::u32string_view text) {
    while (!text.empty() && IsSeparator(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsSeparator(text.back())) text.remove_suffix(1);
    return text;
}

std::u32string_view SentenceTitle::DropFillers(std::u32string_view text) {
    // Fillers can stack, so each drop restarts the list: "请提醒我开会" loses 请, then 提醒我, leaving 开会.
    // Each further pass needs a shorter text, so the loop ends.
    for (bool dropped = true; dropped;) {
        dropped = false;
        for (const auto filler : kLeadingFillers) {
            if (text.size() >= filler.size() && text.starts_with(filler)) {
                text = TrimSeparators(text.substr(filler.size()));
                dropped = true;
                break;
            }
        }
        // A time taken from before "的会" leaves the 的 behind.
        if (text.size() > 1 && text.front() == U'的') {
            text = TrimSeparators(text.substr(1));
            dropped = true;
        }
    }
    // At most one trailing filler goes. A text made only of fillers comes out empty.
    for (const auto filler : kTrailingFillers) {
        if (text.size() >= filler.size() && text.ends_with(filler)) {
            text = TrimSeparators(text.substr(0, text.size() - filler.size()));
            break;
        }
    }
    return text;
}

}  // namespace KeltoProject::Sentence
