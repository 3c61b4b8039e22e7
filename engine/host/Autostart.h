#pragma once

#include <filesystem>
#include <string>

namespace engine {

// The desktop's "start with the session" switch: an entry in the user's autostart folder
// ($XDG_CONFIG_HOME/autostart, else ~/.config/autostart) that runs a command at log-in. Switches
// of one name but other commands share the entry: it is on for the one whose command it runs.
class Autostart {
  public:
    // `name` is the entry's file name without ".desktop"; `command` what it runs.
    Autostart(std::string name, std::string command);

    bool Enabled() const;
    // Writes or removes the entry; false (and a log line) when the folder cannot be written.
    bool SetEnabled(bool enabled) const;
    std::filesystem::path File() const;

    static std::filesystem::path Folder();
    // The running program's own path, for the entry's command.
    static std::string ProgramPath();

  private:
    std::string _name;
    std::string _command;
};

}  // namespace engine
