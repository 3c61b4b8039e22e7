/*
 * Keeps one .desktop entry per name in the user's autostart folder. The file itself is the only
 * state: nothing is cached, so each query reads it again and sees changes made by others.
 */
#include "engine/host/Autostart.h"

#include <cstdlib>
#include <fstream>
#include <system_error>

#include "engine/base/Files.h"
#include "engine/base/Log.h"

namespace engine {

Autostart::Autostart(std::string name, std::string command)
    : _name(std::move(name)), _command(std::move(command)) {}

std::filesystem::path Autostart::Folder() {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    // A variable that is set but empty counts as unset, here and for HOME below.
    if (config && *config) return std::filesystem::path(config) / "autostart";
    const char* home = std::getenv("HOME");
    return std::filesystem::path(home && *home ? home : ".") / ".config" / "autostart";
}

std::string Autostart::ProgramPath() {
    std::error_code ec;
    const auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    // Without a readable link the bare program name is used, which leaves finding it to the search
    // path.
    return ec ? std::string("kelto") : self.string();
}

std::filesystem::path Autostart::File() const {
    return Folder() / (_name + ".desktop");
}

bool Autostart::Enabled() const {
    std::ifstream in(File());
    std::string line;
    while (std::getline(in, line)) {
        // The first Exec line decides, and it must match the command exactly, arguments included.
        if (line.starts_with("Exec=")) return line == "Exec=" + _command;
    }
    return false;
}

bool Autostart::SetEnabled(bool enabled) const {
    std::error_code ec;
    if (!enabled) {
        // Being off already is a success too.
        if (!Enabled()) return true;  // the entry, if any, runs another command
        std::filesystem::remove(File(), ec);
        if (ec) Log::Error("autostart: cannot remove " + File().string() + ": " + ec.message());
        return !ec;
    }
    // Switching on replaces an entry of the same name even if it ran another command. Both the
    // folder creation and the write report failure by throwing, which becomes false here.
    try {
        std::filesystem::create_directories(Folder());
        WriteFileAtomically(File(),
                            "[Desktop Entry]\n"
                            "Type=Application\n"
                            "Name=青岚\n"
                            "Comment=青岚在桌面上陪着你\n"
                            "Exec=" +
                                _command +
                                "\n"
                                "Icon=org.kelto.Kelto\n"
                                "Terminal=false\n"
                                "X-GNOME-Autostart-enabled=true\n");
        return true;
    } catch (const std::exception& e) {
        Log::Error(std::string("autostart: ") + e.what());
        return false;
    }
}

}  // namespace engine
