/*
 * Resolves icon names to codepoints and hands out the UTF-8 glyph and text style to draw them
 * with. A name is looked up in the built-in table first, then in a map parsed from the icon font
 * package; 0 means neither has it. SetName stores the result, so Glyph() needs no lookup of its
 * own.
 */
#include "engine/ui/Icon.h"

#include <fstream>
#include <map>
#include <regex>

#include "engine/base/Utf32Text.h"

namespace engine::ui {

namespace {

// The icons the app uses, so they never depend on finding the font's name list.
const std::map<std::string, uint32_t, std::less<>>& KnownIcons() {
    // The transparent comparator lets find() take a string_view without building a std::string.
    static const std::map<std::string, uint32_t, std::less<>> icons{
        {"notifications", 0xe7f4},
        {"add", 0xe145},
        {"settings", 0xe8b8},
        {"event_available", 0xe614},
        {"wallpaper", 0xe1bc},
        {"image", 0xe3f4},
        {"mic", 0xe029},
        {"home", 0xe88a},
        {"calendar_month", 0xebcc},
        {"chevron_left", 0xe5cb},
        {"chevron_right", 0xe5cc},
        {"expand_more", 0xe5cf},
        {"check", 0xe5ca},
        {"delete", 0xe872},
        {"undo", 0xe166},
        {"close", 0xe5cd},
        {"alarm", 0xe855},
        {"repeat", 0xe040},
        {"search", 0xe8b6},
        {"arrow_back", 0xe5c4},
        {"refresh", 0xe5d5},
    };
    return icons;
}

// The rest come from the icon font package's name list, read once.
const std::map<std::string, uint32_t, std::less<>>& PackageIcons() {
    // Filled by the first call and kept for the life of the process. If the file cannot be opened,
    // the loop never runs and the map stays empty, so later lookups just miss.
    static const std::map<std::string, uint32_t, std::less<>> icons = [] {
        std::map<std::string, uint32_t, std::less<>> out;
        std::ifstream in("/usr/share/fonts-material-design-icons-iconfont/scss/_variables.scss");
        const std::regex line(R"re(^\s*"([a-z0-9_]+)":\s*([0-9a-f]+),?)re");
        std::string text;
        std::smatch m;
        while (std::getline(in, text)) {
            // A line such as `"add": e145,` gives m[1] = add and m[2] = e145, read as hexadecimal
            // 0xe145. Lines of another form are skipped.
            if (std::regex_search(text, m, line))
                out[m[1]] = static_cast<uint32_t>(std::stoul(m[2], nullptr, 16));
        }
        return out;
    }();
    return icons;
}


}  // namespace

uint32_t Icon::CodepointOf(std::string_view name) {
    if (auto it = KnownIcons().find(name); it != KnownIcons().end()) return it->second;
    if (auto it = PackageIcons().find(name); it != PackageIcons().end()) return it->second;
    return 0;
}

void Icon::SetName(std::string name) {
    if (name == _name) return;
    // Must come before the move below, which empties `name`.
    _codepoint = CodepointOf(name);
    _name = std::move(name);
    Changed();
}

void Icon::SetSize(float size) {
    if (size == _size) return;
    _size = size;
    Changed();
}

void Icon::SetColor(Color color) {
    if (color == _color) return;
    _color = color;
    Changed();
}

std::string Icon::Glyph() const {
    std::string text;
    // Codepoint 0 leaves the string empty.
    if (_codepoint) engine::Utf32Text::AppendUtf8(text, _codepoint);
    return text;
}

TextStyle Icon::GlyphStyle() const {
    TextStyle style;
    style.family = kFamily;
    style.size = _size;
    style.color = _color;
    style.align = HAlign::Center;
    style.valign = VAlign::Middle;
    style.wrap = TextWrap::None;
    return style;
}

}  // namespace engine::ui
