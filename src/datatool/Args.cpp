/*
 * Takes options and flags out of the word list by name, so that whatever is left can be checked as
 * positional words. Callers therefore take their options before calling Positionals, which refuses
 * leftover dashed words.
 */
#include "src/datatool/Args.h"

namespace KeltoProject::DataTool {

std::optional<std::string> Args::TakeOption(std::string_view name) {
    std::optional<std::string> value;
    const std::string prefix = std::string(name) + "=";
    for (size_t i = 0; i < _words.size();) {
        if (_words[i] == name) {
            if (i + 1 >= _words.size()) throw UsageError(std::string(name) + " needs a value");
            // The next word is the value whatever it looks like, so "--advance -2" works. The
            // index stays put after an erase because the following word moves into its place.
            value = _words[i + 1];
            _words.erase(_words.begin() + i, _words.begin() + i + 2);
        } else if (_words[i].starts_with(prefix)) {
            value = _words[i].substr(prefix.size());
            _words.erase(_words.begin() + i);
        } else {
            ++i;
        }
    }
    return value;
}

bool Args::TakeFlag(std::string_view name) {
    const auto before = _words.size();
    std::erase(_words, std::string(name));
    return _words.size() != before;
}

std::string Args::TakeFront() {
    if (_words.empty()) return {};
    std::string front = std::move(_words.front());
    _words.erase(_words.begin());
    return front;
}

std::vector<std::string> Args::Positionals(size_t min, size_t max) const {
    for (const auto& w : _words) {
        // A lone "-" passes, which lets commands use it for a standard stream.
        if (w.size() > 1 && w.starts_with("-")) throw UsageError("unknown option " + w);
    }
    if (_words.size() < min) throw UsageError("missing arguments");
    if (_words.size() > max) throw UsageError("too many arguments: " + _words[max]);
    return _words;
}

}  // namespace KeltoProject::DataTool
