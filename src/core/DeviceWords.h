#pragma once

#include <string>
#include <string_view>

namespace KeltoProject::Commons {

// The texts that say where things are and what to allow, worded for the device the running
// host is: a phone (its permissions, its system calendar) or a computer (the data folder, the
// system's microphone, a calendar file). Read at call time, so they follow the host installed.
class DeviceWords {
  public:
    static bool OnComputer();

    static std::string MicMissingToast();
    static std::string MicTipsTitle();
    static std::string MicTipsBody();
    // The speech page's link to those tips.
    static std::string MicTipsLink();
    static std::string WelcomeBody();
    static std::string GuideCalendar();
    static std::string TutorialWallpaper();

    // A document of Text/ ("Text/privacy"): a computer's own version where there is one, with
    // {data_dir} and {package} filled in.
    static std::string Document(std::string_view name);
    // The data folder as a person reads it: under the home folder it starts with "~".
    static std::string DataFolderText();
};

}  // namespace KeltoProject::Commons
