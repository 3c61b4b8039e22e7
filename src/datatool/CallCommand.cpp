/*
 * Makes one server call from the command line and prints its outcome. Call checks the name and the
 * KEY=VALUE words, configures GameInfo and the token, and has MakeCall build the matching request
 * routine. RunToEnd drives that routine frame by frame, and its callbacks leave the reply or the
 * error in a CallResult, which Call then prints. Exit code 0 means data arrived, 1 that it did
 * not.
 */
#include <charconv>
#include <chrono>
#include <map>
#include <nlohmann/json.hpp>
#include <ostream>
#include <set>

#include "engine/base/Files.h"
#include "engine/base/Scene.h"
#include "engine/http/HttpClient.h"
#include "engine/http/HttpPump.h"
#include "src/core/GameInfo.h"
#include "src/core/Main.h"
#include "src/datatool/Commands.h"
#include "src/net/CommonApi.h"
#include "src/net/HttpApi.h"

namespace KeltoProject::DataTool {
namespace {

using namespace Models::Net;
using nlohmann::json;

// What the request reported, filled by its callbacks.
struct CallResult {
    // Whether this is set decides success, so a reply of JSON null still counts as data and prints
    // as "null".
    std::optional<json> data;
    std::string message;
    int32_t code = 0;
};

using Values = std::map<std::string, std::string>;

// KEY=VALUE words; only the keys a call knows are allowed.
Values ParseValues(const std::vector<std::string>& words, const std::set<std::string>& allowed) {
    Values values;
    for (const auto& word : words) {
        // Splits at the first "=", so "content=a=b" gives the value "a=b" and "content=" gives an
        // empty one, while "=x" has no key and is refused.
        const size_t eq = word.find('=');
        if (eq == std::string::npos || eq == 0) throw UsageError("expected KEY=VALUE, got " + word);
        const std::string key = word.substr(0, eq);
        if (!allowed.contains(key)) throw UsageError("unknown key " + key);
        // emplace does not overwrite, so a repeated key is reported here, unlike a repeated option
        // in Args, where the last one wins.
        if (!values.emplace(key, word.substr(eq + 1)).second)
            throw UsageError("key " + key + " given twice");
    }
    return values;
}

// Only presence is checked; an empty value passes. The returned reference points into values and
// lives as long as that map entry.
const std::string& Require(const Values& values, const std::string& key) {
    const auto it = values.find(key);
    if (it == values.end()) throw UsageError("missing " + key + "=…");
    return it->second;
}

// The routine of one call; its callbacks fill `result`.
engine::Routine MakeCall(const std::string& name, const Values& v, CallResult& result) {
    // Both callbacks hold result by reference and run while the routine does, so the CallResult
    // must outlive it. Call keeps it in a local variable until RunToEnd has returned.
    auto ok = [&result](json data) { result.data = std::move(data); };
    auto fail = [&result](const std::string& message, int32_t code) {
        result.message = message;
        result.code = code;
    };
    // This is a plain function that returns a routine, so the Require checks and the reading of
    // the voice file happen while the request is being built, before RunToEnd creates a scene.
    if (name == "server-time") {
        return HttpApi::ReqAndParse<uint32_t>(
            RequestMethod::GET, RequestUrlInfo::GetServerTime(), {}, std::nullopt, 3,
            [ok](uint32_t ts) { ok(ts); }, fail);
    }
    if (name == "version") {
        return HttpApi::QuickReqAndParse<json>(RequestMethod::GET, RequestUrlInfo::GetVersionIfno(),
                                               ParamDict{{"version", GameInfo::VERSION()}},
                                               std::nullopt, true, false, -1, ok, fail);
    }
    if (name == "weather") {
        return HttpApi::QuickReqAndParse<WeatherData>(
            RequestMethod::GET, RequestUrlInfo::GetWeather(), std::nullopt, std::nullopt, true,
            false, -1, [ok](WeatherData w) { ok(w); }, fail);
    }
    if (name == "feedback-typed" || name == "feedback-titled") {
        ParamDict params;
        if (name == "feedback-typed") {
            const std::string& text = Require(v, "type");
            int32_t type = 0;
            const char* end = text.data() + text.size();
            if (text.empty() || std::from_chars(text.data(), end, type).ptr != end) {
                throw UsageError("type must be an integer");
            }
            params = CommonApi::TypedFeedBackParams(type, Require(v, "content"));
        } else {
            params = CommonApi::TitledFeedBackParams(Require(v, "title"), Require(v, "content"));
        }
        return HttpApi::QuickReqAndParse<json>(RequestMethod::POST, RequestUrlInfo::FeedBack(),
                                               std::move(params), std::nullopt, true, false, -1, ok,
                                               fail);
    }
    // voice
    ParamDict params{{"audio_rate", std::string("8k")},
                     {"file", Commons::ToBytes(engine::ReadFileBytes(Require(v, "file")))}};
    // Optional fields are sent only when given: leaving out event sends no such field, while
    // "event=" sends an empty one.
    for (const char* key : {"event", "last_pending_utter", "last_pending_words", "last_state"}) {
        if (const auto it = v.find(key); it != v.end()) params.Add(key, it->second);
    }
    return HttpApi::QuickReqAndParse<json>(RequestMethod::POST, RequestUrlInfo::VoiceSchedule(),
                                           std::move(params), std::nullopt, true, false, 5, ok,
                                           fail);
}

// A headless engine loop: a scene with the HTTP pump, run until the call's routine ends.
class CallRunner : public engine::Component {};

// The routine needs a component to run on and a pump in the scene to move HTTP along, so both are
// added before the scene starts.
void RunToEnd(engine::Routine routine) {
    engine::Scene scene;
    scene.Add<engine::HttpPump>();
    auto& runner = scene.Add<CallRunner>();
    scene.Start();
    const engine::RoutineHandle handle = runner.StartRoutine(std::move(routine));
    auto last = std::chrono::steady_clock::now();
    while (runner.IsRoutineRunning(handle)) {
        const auto now = std::chrono::steady_clock::now();
        // Each frame gets the real time since the previous one, in seconds. Waiting on the shared
        // client between frames keeps the loop from spinning while a reply is pending.
        scene.Frame(std::chrono::duration<double>(now - last).count());
        last = now;
        engine::HttpClient::Shared().Wait(10);
    }
}

int Call(Args& args, Io& io) {
    // Maps each call name to the keys it accepts. Required keys are enforced later by Require in
    // MakeCall, so a new call needs an entry here and a branch there; a name without its own
    // branch would be sent as voice.
    static const std::map<std::string, std::set<std::string>> keys = {
        {"server-time", {}},
        {"version", {}},
        {"weather", {}},
        {"feedback-typed", {"type", "content"}},
        {"feedback-titled", {"title", "content"}},
        {"voice", {"file", "event", "last_pending_utter", "last_pending_words", "last_state"}},
    };
    Settings settings = LoadSettings(args);
    const auto server = args.TakeOption("--server");
    auto words = args.Positionals(1, 64);
    const auto call = keys.find(words[0]);
    if (call == keys.end()) throw UsageError("unknown call " + words[0]);
    const Values values = ParseValues({words.begin() + 1, words.end()}, call->second);

    // The override and the token both come after Configure: the host replaces the configured one,
    // and the token is read from the configuration just installed.
    GameInfo::Configure(std::move(settings));
    if (server) GameInfo::OverrideHost(*server);
    Main::Token = GameInfo::Config().TOKEN;

    CallResult result;
    RunToEnd(MakeCall(call->first, values, result));
    if (result.data) {
        // Indent -1 keeps the JSON on one line, and the replace handler substitutes invalid UTF-8
        // where dump would otherwise throw.
        io.out << result.data->dump(-1, ' ', false, json::error_handler_t::replace) << "\n";
        return 0;
    }
    // If neither callback ran, this prints code 0 and an empty message.
    io.out << "error " << result.code << ": " << result.message << "\n";
    return 1;
}

}  // namespace

Command CallCommand() {
    return {
        "call",
        "[--settings F] [--server URL] NAME [KEY=VALUE...]   NAME: server-time | version | "
        "weather | feedback-typed type=N content=T | feedback-titled title=T content=T | "
        "voice file=PATH.wav [event=.. last_pending_utter=.. last_pending_words=.. last_state=..]",
        "make one of the app's server calls through its own request layer and print the "
        "reply's data as JSON, or \"error CODE: MESSAGE\" (exit 1); --server overrides the "
        "server root",
        Call};
}

}  // namespace KeltoProject::DataTool
