/*
 * Runs HTTP requests side by side on one curl multi handle. Send sets up an easy handle whose
 * callbacks fill an HttpOperation and queues it, but no data moves until the caller runs Poll.
 * Poll drives the transfers and passes ended ones to Finish, which settles the status, error or
 * decoded image, removes the transfer and then calls onDone. Callbacks thus run inside Poll or
 * Abort, and a caller has to keep polling, with Wait to sleep in between, for requests to
 * complete.
 */
#include "engine/http/HttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <stdexcept>

#include "engine/render/ImageCodec.h"

namespace engine {

// curl keeps raw pointers to errorBuffer, to a POST's body and to fields of the operation, so a
// Transfer is held by pointer and stays at one address until its easy handle is gone.
struct HttpClient::Transfer {
    std::shared_ptr<HttpOperation> op = std::make_shared<HttpOperation>();
    std::function<void(const HttpOperation&)> onDone;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    curl_mime* mime = nullptr;
    std::string body;  // curl reads it in place during the transfer
    char errorBuffer[CURL_ERROR_SIZE] = {};

    Transfer() = default;
    Transfer(const Transfer&) = delete;
    Transfer& operator=(const Transfer&) = delete;
    ~Transfer() {
        // The easy handle goes first, as it still refers to the header list and the mime parts.
        if (easy) curl_easy_cleanup(easy);
        if (headers) curl_slist_free_all(headers);
        if (mime) curl_mime_free(mime);
    }
};

namespace {

size_t OnBody(char* data, size_t size, size_t count, void* user) {
    static_cast<std::string*>(user)->append(data, size * count);
    // Any other count would make curl fail the transfer.
    return size * count;
}

size_t OnHeader(char* data, size_t size, size_t count, void* user) {
    std::string line(data, size * count);
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.pop_back();
    // After a redirect or a 100 Continue the last status line is the one that counts.
    if (line.starts_with("HTTP/")) *static_cast<std::string*>(user) = line;
    return size * count;
}

void Check(CURLcode code) {
    if (code != CURLE_OK)
        throw std::runtime_error(std::string("curl: ") + curl_easy_strerror(code));
}

struct GlobalInit {
    GlobalInit() { curl_global_init(CURL_GLOBAL_DEFAULT); }
    ~GlobalInit() { curl_global_cleanup(); }
};

}  // namespace

// Reaches the private counters of the operation from curl's C callback.
int HttpClient::OnProgress(void* user, long long total, long long now) {
    auto& op = *static_cast<HttpOperation*>(user);
    op._received = static_cast<uint64_t>(now);
    // curl gives a total of 0 while the length is unknown. The 0 returned below lets the transfer
    // go on; another value would abort it.
    op._expected = static_cast<uint64_t>(total);
    return 0;
}

namespace {
int ProgressThunk(void* user, curl_off_t dltotal, curl_off_t dlnow, curl_off_t, curl_off_t) {
    return HttpClient::OnProgress(user, dltotal, dlnow);
}
}  // namespace

HttpClient::HttpClient() {
    // Runs once, however many clients are made. It is complete before Shared's client is, so at
    // exit it is destroyed after that client and curl's global cleanup comes last.
    static GlobalInit init;
    _multi = curl_multi_init();
    if (!_multi) throw std::runtime_error("curl: cannot create a multi handle");
}

HttpClient::~HttpClient() {
    // Requests still under way are dropped without a call to onDone, and their operations never
    // become done.
    for (auto& t : _transfers) curl_multi_remove_handle(_multi, t->easy);
    _transfers.clear();
    curl_multi_cleanup(_multi);
}

HttpClient& HttpClient::Shared() {
    static HttpClient client;
    return client;
}

std::shared_ptr<HttpOperation> HttpClient::Send(HttpRequest request,
                                                std::function<void(const HttpOperation&)> onDone) {
    auto transfer = std::make_unique<Transfer>();
    Transfer& t = *transfer;
    HttpOperation& op = *t.op;
    t.onDone = std::move(onDone);
    t.easy = curl_easy_init();
    if (!t.easy) throw std::runtime_error("curl: cannot create an easy handle");

    // Check throws when an option is refused; the unique_ptr then frees the half-built transfer.
    Check(curl_easy_setopt(t.easy, CURLOPT_URL, request.url.c_str()));
    Check(curl_easy_setopt(t.easy, CURLOPT_NOSIGNAL, 1L));
    // libcurl's default since 7.50.2, said here so a reused connection never waits for the
    // server's delayed acknowledgement between a request's headers and its body.
    Check(curl_easy_setopt(t.easy, CURLOPT_TCP_NODELAY, 1L));
    // A proxy from the environment cannot reach this machine's loopback servers.
    Check(curl_easy_setopt(t.easy, CURLOPT_NOPROXY, "localhost,127.0.0.1,::1"));
    Check(curl_easy_setopt(t.easy, CURLOPT_FOLLOWLOCATION, 1L));
    Check(curl_easy_setopt(t.easy, CURLOPT_MAXREDIRS, 8L));
    Check(curl_easy_setopt(t.easy, CURLOPT_ERRORBUFFER, t.errorBuffer));
    Check(curl_easy_setopt(t.easy, CURLOPT_WRITEFUNCTION, OnBody));
    Check(curl_easy_setopt(t.easy, CURLOPT_WRITEDATA, &op._body));
    Check(curl_easy_setopt(t.easy, CURLOPT_HEADERFUNCTION, OnHeader));
    Check(curl_easy_setopt(t.easy, CURLOPT_HEADERDATA, &op._statusLine));
    Check(curl_easy_setopt(t.easy, CURLOPT_NOPROGRESS, 0L));
    Check(curl_easy_setopt(t.easy, CURLOPT_XFERINFOFUNCTION, ProgressThunk));
    Check(curl_easy_setopt(t.easy, CURLOPT_XFERINFODATA, &op));
    // Zero or less keeps curl's default, which puts no limit on the whole transfer.
    if (request.timeoutSeconds > 0) {
        Check(curl_easy_setopt(t.easy, CURLOPT_TIMEOUT, static_cast<long>(request.timeoutSeconds)));
    }
    // Our bodies are small; waiting for "100 Continue" would only add a second of latency.
    t.headers = curl_slist_append(t.headers, "Expect:");
    for (const auto& [name, value] : request.headers) {
        t.headers = curl_slist_append(t.headers, (name + ": " + value).c_str());
    }

    // Any other method stays curl's default GET, with parts, body and content type unused. A POST
    // that has parts goes as a multipart form and leaves the body unsent.
    if (request.method == HttpMethod::Post) {
        if (!request.parts.empty()) {
            t.mime = curl_mime_init(t.easy);
            for (const auto& part : request.parts) {
                curl_mimepart* p = curl_mime_addpart(t.mime);
                curl_mime_name(p, part.name.c_str());
                // curl copies this data, so it need not outlive the request.
                curl_mime_data(p, part.data.data(), part.data.size());
                if (!part.fileName.empty()) {
                    curl_mime_filename(p, part.fileName.c_str());
                    curl_mime_type(p, part.contentType.empty() ? "application/octet-stream"
                                                               : part.contentType.c_str());
                } else if (!part.contentType.empty()) {
                    curl_mime_type(p, part.contentType.c_str());
                }
            }
            Check(curl_easy_setopt(t.easy, CURLOPT_MIMEPOST, t.mime));
        } else {
            // curl doesn't copy POSTFIELDS, so the body moves into the Transfer. Its size is given
            // because it may contain zero bytes.
            t.body = std::move(request.body);
            Check(curl_easy_setopt(t.easy, CURLOPT_POST, 1L));
            Check(curl_easy_setopt(t.easy, CURLOPT_POSTFIELDS, t.body.data()));
            Check(curl_easy_setopt(t.easy, CURLOPT_POSTFIELDSIZE_LARGE,
                                   static_cast<curl_off_t>(t.body.size())));
            if (!request.contentType.empty()) {
                t.headers =
                    curl_slist_append(t.headers, ("Content-Type: " + request.contentType).c_str());
            }
        }
    }
    Check(curl_easy_setopt(t.easy, CURLOPT_HTTPHEADER, t.headers));

    if (curl_multi_add_handle(_multi, t.easy) != CURLM_OK) {
        throw std::runtime_error("curl: cannot start a request to " + request.url);
    }
    auto result = t.op;
    _transfers.push_back(std::move(transfer));
    return result;
}

std::shared_ptr<HttpOperation> HttpClient::GetTexture(
    const std::string& url, int timeoutSeconds, std::function<void(const HttpOperation&)> onDone) {
    HttpRequest request;
    request.url = url;
    request.timeoutSeconds = timeoutSeconds;
    auto op = Send(std::move(request), std::move(onDone));
    // Setting this after Send is in time, as nothing finishes before a later Poll or Abort.
    op->_wantTexture = true;
    return op;
}

void HttpClient::Poll() {
    int running = 0;
    curl_multi_perform(_multi, &running);
    // Collect first: a completion callback may abort other transfers finished in this poll (or
    // start new ones), so each is found again by its operation, which nothing can reuse.
    std::vector<std::pair<std::shared_ptr<HttpOperation>, CURLcode>> finished;
    int left = 0;
    // A message is valid only until its handle is removed, so the result is copied out here.
    while (CURLMsg* msg = curl_multi_info_read(_multi, &left)) {
        if (msg->msg != CURLMSG_DONE) continue;
        for (const auto& t : _transfers) {
            if (t->easy == msg->easy_handle) finished.emplace_back(t->op, msg->data.result);
        }
    }
    for (const auto& [op, result] : finished) {
        const auto it = std::find_if(_transfers.begin(), _transfers.end(),
                                     [&op = op](const auto& t) { return t->op == op; });
        // A transfer aborted by an earlier callback in this loop is no longer listed, so it isn't
        // finished twice.
        if (it != _transfers.end()) Finish(**it, result);
    }
}

void HttpClient::Wait(int milliseconds) {
    int ready = 0;
    // Moves no data itself. Unlike curl_multi_wait, this call sleeps even when there are no
    // transfers, so a loop around it doesn't spin.
    curl_multi_poll(_multi, nullptr, 0, milliseconds, &ready);
}

int HttpClient::InFlight() const {
    return static_cast<int>(_transfers.size());
}

void HttpClient::CloseIdleConnections() {
    // Transfers under way are tied to the current handle, so it is replaced only when there are
    // none.
    if (!_transfers.empty()) return;
    // The connection cache belongs to the multi handle; a fresh handle starts with none.
    CURLM* fresh = curl_multi_init();
    if (!fresh) return;
    curl_multi_cleanup(_multi);
    _multi = fresh;
}

void HttpClient::Abort(const std::shared_ptr<HttpOperation>& op) {
    const auto it = std::find_if(_transfers.begin(), _transfers.end(),
                                 [&](const auto& t) { return t->op == op; });
    // An operation that has finished or was aborted before is no longer listed, so a second abort
    // does nothing.
    if (it == _transfers.end()) return;
    std::snprintf((*it)->errorBuffer, CURL_ERROR_SIZE, "aborted");
    // onDone runs before Abort returns, and the operation carries the text just written as its
    // network error.
    Finish(**it, CURLE_ABORTED_BY_CALLBACK);
}

void HttpClient::Finish(Transfer& t, int curlCode) {
    HttpOperation& op = *t.op;
    long status = 0;
    curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
    op._status = status;
    if (curlCode != CURLE_OK) {
        op._networkError = true;
        op._error =
            t.errorBuffer[0] ? t.errorBuffer : curl_easy_strerror(static_cast<CURLcode>(curlCode));
    } else if (status >= 400) {
        // A 404 with the status line "HTTP/1.1 404 Not Found" takes that line as its error, and
        // without one becomes "HTTP 404". The network error flag is not set here, as the server
        // did answer.
        op._error = op._statusLine.empty() ? "HTTP " + std::to_string(status) : op._statusLine;
    } else if (op._wantTexture) {
        std::string why;
        op._texture = DecodeImage(op._body, &why);
        if (!op._texture) {
            op._networkError = true;
            op._error = "cannot decode image: " + why;
        }
    }
    op._done = true;

    // Hand the callback out before the transfer goes, so it may start new requests.
    auto keep = t.op;
    auto onDone = std::move(t.onDone);
    // This destroys t, so only keep and onDone are used after it.
    Remove(t);
    if (onDone) onDone(*keep);
}

void HttpClient::Remove(Transfer& t) {
    // The handle leaves the multi before the erase below frees it along with its Transfer.
    curl_multi_remove_handle(_multi, t.easy);
    std::erase_if(_transfers, [&](const auto& owned) { return owned.get() == &t; });
}

}  // namespace engine
