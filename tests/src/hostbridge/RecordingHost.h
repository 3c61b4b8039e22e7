/*
 * Call appends to calls first and then picks its answer from scripts, falling back to
 * defaultScript for a method without an entry. Tests fill the public members or use Reply before
 * running the code under test, then read calls to see what was asked and in which order.
 */
#pragma once

#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/host/HostActivity.h"

namespace KeltoProject::test {

// A host that remembers every call and answers as the test scripted it per method.
class RecordingHost : public engine::HostActivity {
  public:
    struct CallRecord {
        std::string method;
        Args args;
    };
    enum class Answer { Text, Nothing, Throw };
    struct Script {
        Answer answer = Answer::Text;
        std::string text = R"({"code":0,"data":""})";
    };

    std::optional<std::string> Call(std::string_view method, const Args& args) override {
        // Recorded before the script is looked up, so a call scripted to throw still shows up
        // here.
        calls.push_back({std::string(method), args});
        const auto it = scripts.find(std::string(method));
        const Script script = it == scripts.end() ? defaultScript : it->second;
        switch (script.answer) {
            case Answer::Nothing:
                return std::nullopt;
            case Answer::Throw:
                throw std::runtime_error("host blew up");
            case Answer::Text:
                break;
        }
        return script.text;
    }
    bool HasMicrophone() override { return microphone; }

    // Replaces the whole entry, so a method scripted earlier as Nothing or Throw goes back to
    // answering with text.
    void Reply(const std::string& method, std::string text) {
        scripts[method] = {Answer::Text, std::move(text)};
    }

    std::vector<CallRecord> calls;
    std::map<std::string, Script> scripts;
    Script defaultScript;
    bool microphone = false;
};

}  // namespace KeltoProject::test
