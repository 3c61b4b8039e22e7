#pragma once

#include <string>
#include <string_view>

namespace KeltoProject::Sentence {

// What is left of a sentence once its time words are taken, made into a title: the words in
// their order, spaces and punctuation tidied at the joints, the leading fillers (提醒我, 帮我,
// 记得, 要 …) and a trailing 提醒我 dropped.
class SentenceTitle {
  public:
    static std::u32string Tidy(std::u32string_view rest);

  private:
    static std::u32string CollapseSeparators(std::u32string_view text);
    static std::u32string_view TrimSeparators(std::u32string_view text);
    static std::u32string_view DropFillers(std::u32string_view text);
};

}  // namespace KeltoProject::Sentence
