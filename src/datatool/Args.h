#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace KeltoProject::DataTool {

// A command line the user got wrong; the tool prints the message with the command's usage.
class UsageError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The words of a command line. Options are taken out by name ("--name VALUE" or
// "--name=VALUE"; the last one wins); what remains are the positional words.
class Args {
  public:
    explicit Args(std::vector<std::string> words) : _words(std::move(words)) {}

    std::optional<std::string> TakeOption(std::string_view name);
    bool TakeFlag(std::string_view name);
    // The first remaining word, taken out; empty when none is left.
    std::string TakeFront();
    // The remaining words, which must be between `min` and `max`; a leftover "--option" is an
    // unknown option.
    std::vector<std::string> Positionals(size_t min, size_t max) const;
    std::vector<std::string> Positionals() const { return Positionals(0, _words.size()); }
    // The words not taken yet, options included.
    const std::vector<std::string>& Rest() const { return _words; }

  private:
    std::vector<std::string> _words;
};

}  // namespace KeltoProject::DataTool
