/*
 * Answers the app's HTTP calls with JSON envelopes and serves static files beside them. AddGet and
 * AddPost wrap an endpoint in a library handler that builds a Call, lets Serve check the signature
 * where the route asks for one, and writes the Reply the endpoint returns. POST bodies pass
 * through ReadBody, which counts the bytes as they arrive. Handlers may run at once on several
 * workers, so the voice script and records share _voiceLock, while _stopLock and _stopped let Stop
 * wake the handlers that are waiting. Bind has to come before Run.
 */
#include "server/DevServer.h"

#include "engine/base/DateTime.h"

#include <httplib.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <ctime>
#include <fstream>
#include <iostream>

#include "engine/base/Files.h"
#include "server/GuardedServer.h"
#include "server/ReplyTime.h"
#include "server/Recognizer.h"
#include "server/ServerCodes.h"
#include "server/VoiceDialogue.h"
#include "server/StaticFolder.h"
#include "server/WavCheck.h"
#include "server/WorkerPool.h"

namespace KeltoProject::DevServer {
namespace {

using Json = nlohmann::json;

int64_t Now() {
    return static_cast<int64_t>(std::time(nullptr));
}

// Text that is not valid UTF-8 is written with replacement characters; by default dump would throw
// on it, and replies can carry field values as a client sent them.
std::string EnvelopeText(int code, const Json& data) {
    return Json{{"code", code}, {"data", data}}.dump(-1, ' ', false,
                                                     Json::error_handler_t::replace);
}

void WriteEnvelope(httplib::Response& res, int httpStatus, int code, const Json& data) {
    res.status = httpStatus;
    res.set_content(EnvelopeText(code, data), "application/json; charset=utf-8");
}

// Still percent-encoded, as it was sent. The result is empty both without a "?" and with nothing
// after it; Call::hasQuery tells the two apart.
std::string RawQuery(const httplib::Request& req) {
    const size_t q = req.target.find('?');
    return q == std::string::npos ? "" : req.target.substr(q + 1);
}

// The whole text has to be one decimal int: "12" gives 12 and "-5" gives -5, while "", "12a", "+5"
// and "99999999999" give nullopt.
std::optional<int> ParseInt(const std::string& text) {
    int value = 0;
    const char* end = text.data() + text.size();
    // Out of range reads the whole text yet leaves value untouched: refuse, not store 0.
    const auto [ptr, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || ptr != end || error != std::errc()) return std::nullopt;
    return value;
}

}  // namespace

// One request as the endpoints see it. The fields come from the query of a GET but from the body
// of a POST, whose query is kept as rawQuery and not parsed.
struct DevServer::Call {
    std::string method;
    std::string path;
    std::string contentType;
    std::string rawQuery;
    bool hasQuery = false;  // a "?" in the target, even with nothing after it
    RequestFields fields;
    std::string rawBody;  // url-encoded bodies only

    // A file part of that name counts as missing, so an endpoint that wants text cannot be handed
    // the bytes of an upload.
    const RequestField* Text(std::string_view name) const {
        const RequestField* f = FindField(fields, name);
        return f && !f->isFile ? f : nullptr;
    }
};

// The code travels inside the envelope and is separate from the HTTP status, so a refusal that
// names no status goes out as HTTP 200 with a code other than 0. A default Reply, code 0 with null
// data, is how ReadBody says that the body was read.
struct DevServer::Reply {
    Reply() = default;
    Reply(int c, Json d, int status = 200) : code(c), data(std::move(d)), httpStatus(status) {}

    int code = 0;
    Json data;
    int httpStatus = 200;
    // Set for replies that are not envelopes (the test route of a broken server).
    std::optional<std::string> rawBody;
};

DevServer::DevServer(const Settings& settings, ServerConfig config, const std::filesystem::path& db)
    : _config(std::move(config)),
      _store(db),
      _guard(settings.SERVER_ACCESS_SECRET, Now),
      _http(std::make_unique<GuardedServer>(_config.maxConnectionsPerAddress,
                                            std::chrono::seconds(_config.requestSeconds))) {
    LogLine = [](std::string_view line) { std::cerr << "devserver: " << line << std::endl; };
    _http->OnRefused = [this](const std::string& address) {
        Log("closed a connection from " + address + ": " +
            std::to_string(_config.maxConnectionsPerAddress) + " already open");
    };
    if (!_config.recognizerCommand.empty()) {
        // Without a command the pointer stays null, and RecognizedReply answers that the voice
        // service is unavailable.
        _recognizer = std::make_unique<Recognizer>(_config.recognizerCommand,
                                                   static_cast<int>(_config.recognizerSeconds));
    }
    _http->set_keep_alive_timeout(1);
    // A reply goes out as headers and then a body; with Nagle's algorithm the body would wait
    // for the client's delayed acknowledgement, some 40 ms on every kept-alive request.
    _http->set_tcp_nodelay(true);
    // Every read of a request waits at most this long, so a silent or trickling client lets
    // its worker go soon; and a connection gets a worker of its own while the others are held,
    // up to 256 (sixteen addresses at the cap).
    _http->set_read_timeout(2);
    // The library owns the pool this returns and deletes it when it stops listening.
    _http->new_task_queue = [] { return new WorkerPool(256); };
    _http->set_payload_max_length(_config.maxBodyBytes);
    // Gives a body to errors the library raises by itself. An unknown path arrives with status 404
    // and no body and gets code 404; a refusal that already wrote its envelope, or the plain "not
    // found" of a static file, is left as it is.
    _http->set_error_handler([](const httplib::Request&, httplib::Response& res) {
        if (!res.body.empty()) return;
        const int code = res.status == 413   ? ServerCodes::BodyTooLarge
                         : res.status == 400 ? ServerCodes::MalformedBody
                                             : res.status;
        WriteEnvelope(res, res.status, code, "HTTP " + std::to_string(res.status));
    });
    // Catches what is thrown outside an endpoint, such as while a body is read. Exceptions from
    // the endpoints themselves that derive from std::exception are turned into replies by Serve.
    _http->set_exception_handler(
        [](const httplib::Request&, httplib::Response& res, std::exception_ptr) {
            WriteEnvelope(res, 500, ServerCodes::Internal, "服务器内部错误");
        });
    // Routes log their own lines with the envelope code; static files are logged here.
    _http->set_logger([this](const httplib::Request& req, const httplib::Response& res) {
        if (req.path.starts_with("/images/") || req.path.starts_with("/packages/")) {
            Log(req.method + " " + req.path + " status=" + std::to_string(res.status));
        }
    });
    if (_config.staticDir) {
        ServeFolder("/images", std::nullopt);
        ServeFolder("/packages", _config.packageBytesPerSecond);
    }
    Routes();
    RefuseBadFraming();
}

DevServer::~DevServer() = default;

void DevServer::ServeFolder(const std::string& prefix, std::optional<size_t> bytesPerSecond) {
    // The leading slash has to go: joining a path with an absolute one drops the left side, so
    // "/images" would replace staticDir where "images" is added to it.
    const StaticFolder folder(*_config.staticDir / prefix.substr(1));
    // [\s\S] also matches line breaks, which "." does not, so the folder lookup sees the whole
    // name and decides on it.
    _http->Get(prefix + R"(/([\s\S]+))",
               [this, folder, bytesPerSecond](const httplib::Request& req, httplib::Response& res) {
                   const auto file = folder.Find(req.matches[1].str());
                   // Shared, because a trickled reply goes on reading the bytes after this handler
                   // has returned.
                   auto bytes = std::make_shared<std::string>();
                   try {
                       // Thrown into the catch below so that a name the folder does not find and a
                       // file that cannot be read get the same 404.
                       if (!file) throw std::runtime_error("not served");
                       *bytes = engine::ReadFileBytes(*file);
                   } catch (const std::exception&) {
                       res.status = 404;
                       res.set_content("not found", "text/plain");
                       return;
                   }
                   const std::string type(StaticFolder::ContentType(*file));
                   if (bytesPerSecond) {
                       Trickle(res, std::move(bytes), type, *bytesPerSecond);
                   } else {
                       res.set_content(std::move(*bytes), type);
                   }
               });
}

// The library calls the provider repeatedly after the route handler has returned; the lambda's
// copy of the pointer keeps the bytes alive until then. At 5000 bytes a second a step is 500 bytes
// every 100 ms. Rates under 10 would round to a step of 0 and make no progress, hence the minimum
// of 1.
void DevServer::Trickle(httplib::Response& res, std::shared_ptr<const std::string> bytes,
                        const std::string& type, size_t bytesPerSecond) {
    // A tenth of a second's worth at a time, given up when the server stops.
    const size_t step = std::max<size_t>(1, bytesPerSecond / 10);
    res.set_content_provider(
        bytes->size(), type,
        [this, bytes, step](size_t offset, size_t length, httplib::DataSink& sink) {
            {
                // Held for the wait alone and released before the write, so a slow client cannot
                // keep Stop or another waiting handler from the lock.
                std::unique_lock lock(_stopLock);
                if (_stopped.wait_for(lock, std::chrono::milliseconds(100),
                                      [this] { return _stopping; })) {
                    // Returning false makes the library abandon the reply, so the client gets
                    // fewer bytes than the announced length.
                    return false;
                }
            }
            // length is what is still to be sent, so the last piece may be short: 1200 bytes in
            // steps of 500 go as 500, 500 and 200.
            sink.write(bytes->data() + offset, std::min(step, length));
            return true;
        });
}

// The port is kept in _port as well as returned, because VersionInfo builds the package's download
// address from it.
int DevServer::Bind(int port) {
    if (port == 0) {
        _port = _http->bind_to_any_port("127.0.0.1");
        if (_port <= 0) throw std::runtime_error("cannot bind 127.0.0.1 to a free port");
    } else {
        if (!_http->bind_to_port("127.0.0.1", port)) {
            throw std::runtime_error("cannot bind 127.0.0.1:" + std::to_string(port));
        }
        _port = port;
    }
    _http->LongerListenQueue();
    return _port;
}

void DevServer::Run() {
    _http->listen_after_bind();
}

void DevServer::Stop() {
    {
        // Set under the lock the waiters use. Otherwise a handler could test the flag, miss the
        // notification and then sleep out its full time.
        std::lock_guard lock(_stopLock);
        _stopping = true;
    }
    // Wakes the waiting handlers before the server is stopped, so their workers do not sit out a
    // delay of up to 10 seconds.
    _stopped.notify_all();
    _http->stop();
}

// An empty LogLine turns logging off. Handlers call this from their own workers, so a replacement
// function has to cope with calls at the same time.
void DevServer::Log(const std::string& line) {
    if (LogLine) LogLine(line);
}

// The second argument says whether the call must pass the signature check. The test routes exist
// only if the config asks for them; /Test/Plain is the echo without that check.
void DevServer::Routes() {
    AddGet("/AI/GetTs", false, [this](const Call& c) { return ServerTime(c); });
    AddGet("/AppManage/GetVersionInfo", true, [this](const Call& c) { return VersionInfo(c); });
    AddPost("/AppManage/Feedback", true, [this](const Call& c) { return Feedback(c); });
    AddGet("/Support/WeatherForecast", true, [this](const Call& c) { return Weather(c); });
    AddPost("/AI/VoiceSchedule", true, [this](const Call& c) { return VoiceSchedule(c); });
    if (!_config.testRoutes) return;
    AddGet("/Test/Echo", true, [this](const Call& c) { return Echo(c); });
    AddPost("/Test/Echo", true, [this](const Call& c) { return Echo(c); });
    AddGet("/Test/Plain", false, [this](const Call& c) { return Echo(c); });
    AddGet("/Test/Stall", false, [this](const Call& c) { return Stall(c); });
    // An envelope with a code other than 0 under HTTP 200, so a client's handling of the two can
    // be tested apart.
    AddGet("/Test/Code5", false, [](const Call&) { return Reply{5, Json{{"any", "thing"}}}; });
    AddGet("/Test/NotJson", false, [](const Call&) {
        Reply r;
        r.rawBody = "<html>502 Bad Gateway</html>";
        return r;
    });
}

// Refused before a byte of the body is read: two lengths leave it open where the body ends; the
// library buffers a chunked body of any length for a route without a body reader of its own
// (every GET, an unknown path).
void DevServer::RefuseBadFraming() {
    _http->set_pre_routing_handler([this](const httplib::Request& req, httplib::Response& res) {
        const bool chunked =
            req.get_header_value("Transfer-Encoding").find("chunked") != std::string::npos;
        Reply refusal;
        // Counts the header's occurrences, not their values: two equal lengths are refused as
        // well.
        if (req.get_header_value_count("Content-Length") > 1) {
            refusal = {ServerCodes::MalformedBody, "重复的 Content-Length", 400};
        } else if (chunked && !(req.method == "POST" && _postPaths.contains(req.path))) {
            // A chunked POST to a path in _postPaths does not come here; ReadBody counts its bytes
            // as they arrive.
            refusal = {ServerCodes::BodyTooLarge, "此处不收请求体", 413};
        } else {
            return httplib::Server::HandlerResponse::Unhandled;
        }
        Log(req.method + " " + req.path + " code=" + std::to_string(refusal.code));
        res.set_header("Connection", "close");
        WriteEnvelope(res, refusal.httpStatus, refusal.code, refusal.data);
        // Handled ends the request here, so no route runs after the refusal; Unhandled above lets
        // routing go on as usual.
        return httplib::Server::HandlerResponse::Handled;
    });
}

void DevServer::AddGet(const std::string& path, bool isSigned, Endpoint endpoint) {
    _http->Get(path, [this, isSigned, endpoint = std::move(endpoint)](const httplib::Request& req,
                                                                      httplib::Response& res) {
        Call call{"GET", req.path, "", RawQuery(req), req.target.find('?') != std::string::npos,
                  {},    ""};
        auto fields = ParseUrlEncoded(call.rawQuery);
        // The comma expression moves the parsed fields into the call first, because Serve checks
        // the signature over them. A query that does not parse is answered with 400 and reaches
        // neither the guard nor the endpoint.
        Reply reply = fields ? (call.fields = std::move(*fields), Serve(call, isSigned, endpoint))
                             : Reply{ServerCodes::MalformedBody, "查询串格式错误", 400};
        Log("GET " + req.path + " code=" + std::to_string(reply.code));
        if (reply.rawBody) {
            res.set_content(*reply.rawBody, "text/html");
        } else {
            WriteEnvelope(res, reply.httpStatus, reply.code, reply.data);
        }
    });
}

void DevServer::AddPost(const std::string& path, bool isSigned, Endpoint endpoint) {
    // RefuseBadFraming looks paths up in this set from the workers without a lock, so routes have
    // to be added before the server runs.
    _postPaths.insert(path);
    // Taking a ContentReader makes the library leave the body unread until the handler asks for
    // it, which is what lets ReadBody stop partway.
    _http->Post(path, [this, isSigned, endpoint = std::move(endpoint)](
                          const httplib::Request& req, httplib::Response& res,
                          const httplib::ContentReader& reader) {
        Call call{"POST",
                  req.path,
                  req.get_header_value("Content-Type"),
                  RawQuery(req),
                  req.target.find('?') != std::string::npos,
                  {},
                  ""};
        Reply reply = ReadBody(req, reader, call);
        // Code 0 from ReadBody only means that the fields are ready; the endpoint's own reply then
        // takes its place.
        if (reply.code == 0) reply = Serve(call, isSigned, endpoint);
        Log("POST " + req.path + " code=" + std::to_string(reply.code));
        // What is left of a refused body would be read as the next request.
        if (reply.httpStatus == 413) res.set_header("Connection", "close");
        WriteEnvelope(res, reply.httpStatus, reply.code, reply.data);
    });
}

// The body into call.fields, never holding more than maxBodyBytes of it, however it is sent
// (sized or chunked). A code other than 0 is the refusal.
DevServer::Reply DevServer::ReadBody(const httplib::Request& req,
                                     const httplib::ContentReader& reader, Call& call) const {
    const Reply tooLarge{ServerCodes::BodyTooLarge, "请求体过大", 413};
    // Refuses on the announced size before reading anything. A chunked body has no such header,
    // reads as 0 here and is held to the limit by the count below.
    if (req.get_header_value<uint64_t>("Content-Length") > _config.maxBodyBytes) return tooLarge;
    size_t received = 0;
    // Adds a piece to the count before the callers store its data. With a limit of 10, pieces of 6
    // and 5 bytes make 11, so the second is dropped and the false result stops the reader.
    const auto within = [&](size_t more) {
        received += more;
        return received <= _config.maxBodyBytes;
    };
    bool ok = false;
    if (req.is_multipart_form_data()) {
        // The first callback opens a part and the second appends data to the part opened last, so
        // a value may arrive in several pieces. Names and file names count towards the limit too,
        // so a body of many parts with empty values still uses it up.
        ok = reader(
            [&](const httplib::MultipartFormData& part) {
                call.fields.push_back(
                    {part.name, "", !part.filename.empty(), part.filename, part.content_type});
                return within(part.name.size() + part.filename.size());
            },
            [&](const char* data, size_t size) {
                if (call.fields.empty() || !within(size)) return false;
                call.fields.back().value.append(data, size);
                return true;
            });
    } else {
        ok = reader([&](const char* data, size_t size) {
            if (!within(size)) return false;
            call.rawBody.append(data, size);
            return true;
        });
    }
    // Has to come before the test of ok: going over the limit also makes the reader fail, and the
    // client would be told that the form is malformed instead of too large.
    if (received > _config.maxBodyBytes) return tooLarge;
    if (!ok) return {ServerCodes::MalformedBody, "表单格式错误", 400};
    // The callbacks have already filled the fields of a multipart form, and rawBody is empty, so
    // there is nothing left to parse.
    if (req.is_multipart_form_data()) return {};
    auto fields = ParseUrlEncoded(call.rawBody);
    if (!fields) return {ServerCodes::MalformedBody, "表单格式错误", 400};
    call.fields = std::move(*fields);
    return {};
}

// A signed GET may be sent again with the same signature, while a repeated POST is to be refused
// because it could store or consume something twice. A verdict other than 0 becomes the reply and
// the endpoint does not run.
DevServer::Reply DevServer::Serve(const Call& call, bool isSigned, const Endpoint& endpoint) {
    if (isSigned) {
        const auto repeat =
            call.method == "GET" ? RequestGuard::Repeat::Allowed : RequestGuard::Repeat::Refused;
        const auto verdict = _guard.Check(call.path, call.fields, repeat);
        if (verdict.code != 0) return {verdict.code, verdict.message};
    }
    try {
        return endpoint(call);
    } catch (const std::exception& e) {
        // The exception's text goes to the log alone; the client gets a general message.
        Log(std::string("internal error: ") + e.what());
        return {ServerCodes::Internal, "服务器内部错误"};
    }
}

DevServer::Reply DevServer::ServerTime(const Call&) {
    // A fixed time changes just this answer. The guard was given Now, so signatures are still
    // checked against the real clock.
    return {0, _config.fixedServerTime ? *_config.fixedServerTime : static_cast<uint32_t>(Now())};
}

DevServer::Reply DevServer::VersionInfo(const Call& call) {
    const RequestField* version = call.Text("version");
    if (!version) return {ServerCodes::BadField, "缺少参数: version"};
    // A copy, so what is filled in for this client does not stay in the config shared by the
    // workers.
    Json record = _config.version;
    // A configured address wins. Otherwise one is built from the bound port, which is right even
    // when Bind was given 0 and took a free port.
    if (record.value("downloadUrl", "").empty() && _config.packageFile) {
        record["downloadUrl"] = "http://127.0.0.1:" + std::to_string(_port) + "/packages/" +
                                _config.packageFile->filename().string();
    }
    // A client that reports the configured version gets state 0, whatever state the config holds.
    if (record.value("version", "") == version->value) record["state"] = 0;
    return {0, record};
}

DevServer::Reply DevServer::Feedback(const Call& call) {
    FeedbackRow row;
    const RequestField* version = call.Text("version");
    const RequestField* content = call.Text("content");
    if (!version || !content) return {ServerCodes::BadField, "缺少参数: version 或 content"};
    row.version = version->value;
    row.content = content->value;
    if (const RequestField* type = call.Text("feedbackType")) {
        // A type that is present has to be a number: "abc" is refused here even if a title came
        // with it.
        row.feedbackType = ParseInt(type->value);
        if (!row.feedbackType) return {ServerCodes::BadField, "feedbackType 格式错误"};
    }
    if (const RequestField* title = call.Text("title")) row.title = title->value;
    // One of the two is enough, and presence is what counts: an empty title passes, but neither
    // field does not.
    if (!row.feedbackType && !row.title)
        return {ServerCodes::BadField, "缺少参数: feedbackType 或 title"};
    // These may be missing; the row then keeps its initial value, which an empty field sent by the
    // client would replace.
    for (auto [name, field] :
         {std::pair{"phoneInfo", &row.phoneInfo}, std::pair{"systemInfo", &row.systemInfo},
          std::pair{"extraInfo", &row.extraInfo}}) {
        if (const RequestField* f = call.Text(name)) *field = f->value;
    }
    row.receivedAt = Now();
    // If the store throws, Serve answers with the internal error code and the client is not told
    // "ok".
    _store.Add(row);
    return {0, "ok"};
}

DevServer::Reply DevServer::Weather(const Call&) {
    return {0, _config.weather};
}

DevServer::Reply DevServer::VoiceSchedule(const Call& call) {
    // The reply is made first so that it can be recorded with its request, including refusals for
    // a bad rate or file. A call that fails the signature check does not get this far and is not
    // recorded.
    Reply reply = VoiceReply(call);
    RecordVoice(call, reply);
    return reply;
}

// The upload is checked before a scripted reply is taken, so a refused request does not use one
// up. While the script lasts its replies are given in order; after that the recording goes to the
// recogniser.
DevServer::Reply DevServer::VoiceReply(const Call& call) {
    const RequestField* rate = call.Text("audio_rate");
    if (!rate || rate->value != "8k") return {ServerCodes::BadField, "audio_rate 必须为 8k"};
    const RequestField* file = FindField(call.fields, "file");
    if (!file || !file->isFile) return {ServerCodes::BadField, "缺少音频文件"};
    if (const auto problem = WavCheck::Problem(file->value)) {
        return {ServerCodes::BadAudio, "音频格式错误: " + *problem};
    }
    Json scripted;
    {
        // Held just long enough to take one entry, so requests at the same time get different
        // replies and do not wait for each other's delay. With two entries the third good request
        // finds none; an entry that is null also leads to the recogniser.
        std::lock_guard lock(_voiceLock);
        if (_nextVoiceReply < _config.voiceReplies.size()) {
            scripted = _config.voiceReplies[_nextVoiceReply++];
        }
    }
    if (scripted.is_null()) return RecognizedReply(call, file->value);
    // "delay": seconds the recognition takes, so a demo can show the page waiting.
    if (scripted.contains("delay") && scripted["delay"].is_number()) {
        // Kept within 0 to 10 seconds: 30 becomes 10 and -1 becomes 0. The key is then erased so
        // that it does not show up in the data sent back.
        const double delay = std::clamp(scripted["delay"].get<double>(), 0.0, 10.0);
        scripted.erase("delay");
        std::unique_lock lock(_stopLock);
        // Stop ends the delay early, and the scripted reply is still returned.
        _stopped.wait_for(lock, std::chrono::duration<double>(delay), [this] { return _stopping; });
    }
    // An entry with a "code" sets both code and data, and {"code": 7} alone gives null data.
    // Without one the whole entry is the data of a successful reply.
    if (scripted.contains("code")) {
        return {scripted.value("code", 0), scripted.contains("data") ? scripted["data"] : Json()};
    }
    Json data = scripted;
    if (data.contains("time") && data["time"].is_string()) {
        // Checked when the config was read; written against the moment it is answered.
        data["time"] = ReplyTime::Resolve(data["time"].get<std::string>(), Now()).value_or(0);
    }
    return {0, data};
}

// The recording through the recogniser, and what it said read with the dialogue so far.
DevServer::Reply DevServer::RecognizedReply(const Call& call, const std::string& wav) {
    if (!_recognizer) return {ServerCodes::VoiceUnavailable, "语音服务不可用"};
    const auto heard = _recognizer->Transcribe(wav);
    if (!heard.transcript) {
        // The reason is logged here, while the client gets the same answer as when no recogniser
        // is configured.
        Log("recogniser: " + heard.problem);
        return {ServerCodes::VoiceUnavailable, "语音服务不可用"};
    }
    // A dialogue field that was not sent reads as empty text, so a first request needs none of
    // them.
    const auto text = [&call](const char* name) {
        const RequestField* field = call.Text(name);
        return field ? field->value : std::string();
    };
    const VoiceDialogue::Context context{text("event"), text("last_pending_utter"),
                                         text("last_pending_words"), text("last_state")};
    return {0, VoiceDialogue::Answer(*heard.transcript, context,
                                     engine::DateTime::Now().ToWallClock())};
}

// What the voice service was sent, for tests and demos to read back: the text fields in their
// order (the signature's too), the file's size and what its header says, and the answer.
void DevServer::RecordVoice(const Call& call, const Reply& reply) {
    Json fields = Json::array();
    Json file;
    for (const auto& f : call.fields) {
        if (!f.isFile) {
            fields.push_back({{"name", f.name}, {"value", f.value}});
            continue;
        }
        // The size is kept and not the samples, so the record stays small. If a request has
        // several files the last one is recorded; with none, file stays null.
        file = {{"name", f.name},
                {"fileName", f.fileName},
                {"contentType", f.contentType},
                {"bytes", f.value.size()}};
        // Added when the header can be read, even if the upload was refused, so the record can
        // help to show why.
        if (const auto format = WavCheck::Read(f.value)) {
            file["format"] = {{"tag", format->tag},
                              {"channels", format->channels},
                              {"sampleRate", format->sampleRate},
                              {"bitsPerSample", format->bitsPerSample},
                              {"riffSize", format->riffSize},
                              {"dataBytes", format->dataBytes}};
        }
    }
    Json line = {{"at", Now()},
                 {"fields", fields},
                 {"file", file},
                 {"code", reply.code},
                 {"data", reply.data}};
    // Covers both the list and the file, so lines from requests at the same time do not mix and
    // both keep the same order.
    std::lock_guard lock(_voiceLock);
    _voiceRequests.push_back(line);
    if (!_config.voiceLog) return;
    // Opened to append for each request and closed on return, so a reader of the log sees the line
    // soon after the reply is made. A failure is logged and leaves the reply as it was.
    std::ofstream out(*_config.voiceLog, std::ios::app);
    out << line.dump(-1, ' ', false, Json::error_handler_t::replace) << "\n";
    if (!out) Log("cannot write the voice log " + _config.voiceLog->string());
}

// Returns a copy made under the lock, so the caller can go through it while further requests are
// being recorded.
std::vector<nlohmann::json> DevServer::VoiceRequests() const {
    std::lock_guard lock(_voiceLock);
    return _voiceRequests;
}

// Shows how the server understood a request. For a multipart form "body" is empty, because its
// parts went straight into the fields; a file is shown by its size and not its content.
DevServer::Reply DevServer::Echo(const Call& call) {
    Json fields = Json::array();
    for (const auto& f : call.fields) {
        Json item = {{"name", f.name}};
        if (f.isFile) {
            item["fileName"] = f.fileName;
            item["contentType"] = f.contentType;
            item["bytes"] = f.value.size();
        } else {
            item["value"] = f.value;
        }
        fields.push_back(item);
    }
    return {0, Json{{"method", call.method},
                    {"contentType", call.contentType},
                    {"query", call.rawQuery},
                    {"body", call.rawBody},
                    {"hasQuery", call.hasQuery},
                    {"fields", fields}}};
}

DevServer::Reply DevServer::Stall(const Call& call) {
    const RequestField* seconds = call.Text("seconds");
    // Missing or unreadable seconds count as 3, and the rest is kept within 0 to 10: "30" waits 10
    // and "-2" does not wait.
    const int wait = std::clamp(seconds ? ParseInt(seconds->value).value_or(3) : 3, 0, 10);
    std::unique_lock lock(_stopLock);
    // The wait releases _stopLock while it sleeps, so several stalled requests can wait together
    // and Stop can still take the lock to end them.
    _stopped.wait_for(lock, std::chrono::seconds(wait), [this] { return _stopping; });
    return {0, "late"};
}

}  // namespace KeltoProject::DevServer
