#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace KeltoProject::DevServer {

// The speech recogniser the server hands each recording to: a command line the user installs
// (a local Whisper or Vosk front end, say). The WAV file's path is added as the last argument;
// the transcript is what the command prints on standard output. A command that runs past its
// time limit is killed; one that exits with another status than 0 has failed.
class Recognizer {
  public:
    struct Result {
        std::optional<std::string> transcript;  // none when the command failed
        std::string problem;                     // why, for the log
    };

    Recognizer(std::vector<std::string> command, int seconds);

    Result Transcribe(std::string_view wav) const;

  private:
    Result Run(const std::string& wavPath) const;

    std::vector<std::string> _command;
    int _seconds = 10;
};

}  // namespace KeltoProject::DevServer
