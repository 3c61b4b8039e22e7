/*
 * Talks to a CalDAV server with libcurl and turns its XML answers into calendars and events. The
 * public calls build a method, body and headers for Send, which runs one blocking request on a
 * fresh curl handle; Find adds the PROPFIND envelope and insists on status 207. Listing or making
 * calendars goes through Home first, which asks for the principal, then for the calendar home, and
 * keeps the result in _home. Transport failures throw in Send with status 0, while HTTP statuses
 * are judged by its callers.
 */
#include "src/sync/CalDavClient.h"

#include <curl/curl.h>
#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/sha.h>
#include <openssl/x509.h>

#include <memory>
#include <random>

namespace KeltoProject::Sync {
namespace {

// A slow server is waited for this long, a dead one not at all long.
constexpr long kConnectSeconds = 10;
constexpr long kRequestSeconds = 60;

struct EasyFree {
    void operator()(CURL* c) const { curl_easy_cleanup(c); }
};
struct ListFree {
    void operator()(curl_slist* l) const { curl_slist_free_all(l); }
};

// One body may arrive in many pieces. Returning less than was given makes libcurl fail the
// transfer.
size_t OnBody(char* data, size_t size, size_t count, void* out) {
    static_cast<std::string*>(out)->append(data, size * count);
    return size * count;
}

// Called for each header line. HTTP header names ignore case, hence the lower-case comparison. The
// quotes around the value are kept, because If-Match has to send the ETag back in exactly that
// form. A later ETag line replaces an earlier one.
size_t OnHeader(char* data, size_t size, size_t count, void* out) {
    std::string_view line(data, size * count);
    constexpr std::string_view kEtag = "etag:";
    if (line.size() > kEtag.size()) {
        std::string lower(line.substr(0, kEtag.size()));
        for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (lower == kEtag) {
            std::string value(line.substr(kEtag.size()));
            value.erase(0, value.find_first_not_of(" \t"));
            value.erase(value.find_last_not_of(" \t\r\n") + 1);
            *static_cast<std::string*>(out) = value;
        }
    }
    return size * count;
}

std::string Why(int status, const std::string& what) {
    switch (status) {
        case 401:
            return "wrong user name or password (" + what + ")";
        case 403:
            return "the server refuses this account access (" + what + ")";
        case 404:
            return "no such calendar or address on the server (" + what + ")";
        default:
            return "the server answered " + std::to_string(status) + " to " + what;
    }
}

// Returns only for 200 to 299. Send does not follow redirects, so a 301 ends here as an error too,
// as does a 412 for a failed If-Match; CalDavError::Status() tells them apart.
void Expect(const CalDavClient::Reply& reply, const std::string& what) {
    if (reply.status >= 200 && reply.status < 300) return;
    throw CalDavError(reply.status, Why(reply.status, what));
}

// 16 hex digits carry 64 random bits, so a clash with a name already on the server is very
// unlikely.
std::string NewName() {
    static std::mt19937_64 rng{std::random_device{}()};
    static const char* digits = "0123456789abcdef";
    std::string name;
    for (int i = 0; i < 16; ++i) name += digits[rng() % 16];
    return name;
}

// Fit for element text only, since quotes stay as they are. The single pass keeps the & of a new
// entity from being escaped again.
std::string Escaped(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '<') out += "&lt;";
        else if (c == '>') out += "&gt;";
        else if (c == '&') out += "&amp;";
        else out += c;
    }
    return out;
}

// "sha256//" and the Base64 SHA-256 of the certificate's public key (its DER form).
std::string KeyPin(std::string_view pem) {
    std::unique_ptr<BIO, decltype(&BIO_free)> bio(
        BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size())), BIO_free);
    std::unique_ptr<X509, decltype(&X509_free)> cert(
        PEM_read_bio_X509(bio.get(), nullptr, nullptr, nullptr), X509_free);
    if (!cert) return "unknown";
    unsigned char* der = nullptr;
    // With der null, OpenSSL allocates the buffer itself, so it takes OPENSSL_free to release it.
    const int size = i2d_PUBKEY(X509_get0_pubkey(cert.get()), &der);
    if (size <= 0) return "unknown";
    unsigned char digest[SHA256_DIGEST_LENGTH];
    SHA256(der, static_cast<size_t>(size), digest);
    OPENSSL_free(der);
    // Base64 makes 4 characters of each started group of 3 bytes: 32 bytes give 11 groups, so 44
    // characters, plus 1 for the terminating zero.
    unsigned char text[4 * ((SHA256_DIGEST_LENGTH + 2) / 3) + 1];
    EVP_EncodeBlock(text, digest, SHA256_DIGEST_LENGTH);
    return "sha256//" + std::string(reinterpret_cast<char*>(text));
}

constexpr const char* kXmlHead = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n";

}  // namespace

CalDavClient::CalDavClient(std::string url, std::string user, std::string password,
                           std::string pin)
    : _url(std::move(url)), _user(std::move(user)), _password(std::move(password)),
      _pin(std::move(pin)) {}

// Keeps the scheme and host of _url and swaps the path: base path /dav/ with href /cal/1/ gives
// /cal/1/ on the same host. The search starts 3 characters past the "://" position to skip the
// scheme's own slashes. Without a path in _url, pathAt is npos and substr keeps it whole.
std::string CalDavClient::Absolute(const std::string& href) const {
    if (href.starts_with("http://") || href.starts_with("https://")) return href;
    const auto scheme = _url.find("://");
    const auto pathAt = _url.find('/', scheme == std::string::npos ? 0 : scheme + 3);
    return _url.substr(0, pathAt) + href;
}

// Returns whatever HTTP status came back, since a 404 or 500 is still a completed transfer for
// libcurl. That lets Delete accept 404 and Find reject a plain 200.
CalDavClient::Reply CalDavClient::Send(const std::string& method, const std::string& url,
                                       const std::string& body,
                                       const std::vector<std::string>& headers) const {
    std::unique_ptr<CURL, EasyFree> easy(curl_easy_init());
    if (!easy) throw CalDavError(0, "no HTTP client");
    std::unique_ptr<curl_slist, ListFree> list;
    // release() has to come first: curl_slist_append returns the list's head, and resetting to a
    // pointer still owned would free the list just extended.
    for (const auto& header : headers) list.reset(curl_slist_append(list.release(), header.c_str()));
    Reply reply;
    char error[CURL_ERROR_SIZE] = {};
    CURL* c = easy.get();
    curl_easy_setopt(c, CURLOPT_URL, url.c_str());
    // Sets only the method word. CURLOPT_POSTFIELDS below switches to POST, and this keeps
    // PROPFIND, PUT and the others under their own names.
    curl_easy_setopt(c, CURLOPT_CUSTOMREQUEST, method.c_str());
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_NOPROXY, "localhost,127.0.0.1,::1");
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, kConnectSeconds);
    curl_easy_setopt(c, CURLOPT_TIMEOUT, kRequestSeconds);
    // Basic, sent with the first request: asking first would double every request.
    curl_easy_setopt(c, CURLOPT_HTTPAUTH, CURLAUTH_BASIC);
    curl_easy_setopt(c, CURLOPT_USERNAME, _user.c_str());
    curl_easy_setopt(c, CURLOPT_PASSWORD, _password.c_str());
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, error);
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, OnBody);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &reply.body);
    curl_easy_setopt(c, CURLOPT_HEADERFUNCTION, OnHeader);
    curl_easy_setopt(c, CURLOPT_HEADERDATA, &reply.etag);
    if (list) curl_easy_setopt(c, CURLOPT_HTTPHEADER, list.get());
    if (!_pin.empty()) {
        // No authority vouches for this server: its key, trusted once, must match instead.
        curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 0L);
        curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 0L);
        curl_easy_setopt(c, CURLOPT_PINNEDPUBLICKEY, _pin.c_str());
    }
    if (!body.empty()) {
        // libcurl stores this pointer without copying, so body must outlive curl_easy_perform. The
        // explicit size spares it a strlen.
        curl_easy_setopt(c, CURLOPT_POSTFIELDS, body.data());
        curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE, static_cast<long>(body.size()));
    }
    const CURLcode code = curl_easy_perform(c);
    if (code == CURLE_PEER_FAILED_VERIFICATION) {
        const std::string key = ServerKey(url);
        throw CalDavError(0, "the server's certificate is not trusted (" + std::string(error) +
                                 "); its key is " + key +
                                 ": if that is your server's, set up again with --trust " + key);
    }
    if (code == CURLE_SSL_PINNEDPUBKEYNOTMATCH) {
        throw CalDavError(0, "the server's key is not the one trusted (" + _pin + ")");
    }
    if (code != CURLE_OK) {
        // libcurl does not fill the buffer for every failure. It starts zeroed, so an empty first
        // character selects the general text for the code.
        throw CalDavError(0, "cannot reach the server (" + std::string(*error ? error : curl_easy_strerror(code)) + ")");
    }
    long status = 0;
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status);
    reply.status = static_cast<int>(status);
    return reply;
}

// Makes a HEAD request without user name or password, just to see the certificate. Send calls it
// after the certificate check has failed, so the checks are off here to let the connection
// complete. Failures give "unknown" rather than throw, so the error Send is building still reaches
// the user.
std::string CalDavClient::ServerKey(const std::string& url) const {
    std::unique_ptr<CURL, EasyFree> easy(curl_easy_init());
    if (!easy) return "unknown";
    CURL* c = easy.get();
    std::string ignored;
    curl_easy_setopt(c, CURLOPT_URL, url.c_str());
    curl_easy_setopt(c, CURLOPT_NOBODY, 1L);
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, kConnectSeconds);
    curl_easy_setopt(c, CURLOPT_TIMEOUT, kConnectSeconds);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 0L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 0L);
    curl_easy_setopt(c, CURLOPT_CERTINFO, 1L);
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, OnBody);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &ignored);
    if (curl_easy_perform(c) != CURLE_OK) return "unknown";
    curl_certinfo* chain = nullptr;
    if (curl_easy_getinfo(c, CURLINFO_CERTINFO, &chain) != CURLE_OK || !chain ||
        chain->num_of_certs < 1) {
        return "unknown";
    }
    // The first entry is the server's own certificate, the issuers follow. Its fields are
    // "name:value" strings, and the PEM text starts after the 5 characters of "Cert:". The curl
    // handle owns this memory.
    for (curl_slist* field = chain->certinfo[0]; field; field = field->next) {
        const std::string_view text(field->data);
        if (text.starts_with("Cert:")) return KeyPin(text.substr(5));
    }
    return "unknown";
}

// props goes into the XML as it is and must use the prefixes d and c declared here.
std::vector<DavResource> CalDavClient::Find(const std::string& url, const std::string& depth,
                                            const std::string& props) const {
    const std::string body = std::string(kXmlHead) +
                             "<d:propfind xmlns:d=\"DAV:\" xmlns:c=\"urn:ietf:params:xml:ns:caldav\">"
                             "<d:prop>" + props + "</d:prop></d:propfind>";
    const Reply reply = Send("PROPFIND", url, body,
                             {"Depth: " + depth, "Content-Type: application/xml; charset=utf-8"});
    // Another 2xx means something answered that does not speak WebDAV, so it gets its own message.
    // For the statuses left, Expect always throws.
    if (reply.status != 207) {
        if (reply.status >= 200 && reply.status < 300) {
            throw CalDavError(reply.status, "not a CalDAV server (no multistatus at " + url + ")");
        }
        Expect(reply, "PROPFIND " + url);
    }
    try {
        return DavXml::Multistatus(reply.body);
    } catch (const std::runtime_error&) {
        throw CalDavError(reply.status, "not a CalDAV server (" + url + ")");
    }
}

// The given address names the principal, and the principal names the calendar home. If the server
// names no principal, _url itself is asked for the home. Only a found home is stored, so a failed
// search is repeated on the next call.
std::string CalDavClient::Home() {
    if (!_home.empty()) return _home;
    std::string principal = _url;
    for (const auto& r : Find(_url, "0", "<d:current-user-principal/>")) {
        if (!r.hrefs.empty()) principal = Absolute(r.hrefs.front());
    }
    for (const auto& r : Find(principal, "0", "<c:calendar-home-set/>")) {
        if (!r.hrefs.empty()) _home = Absolute(r.hrefs.front());
    }
    if (_home.empty()) throw CalDavError(0, "not a CalDAV server (no calendar home at " + _url + ")");
    return _home;
}

std::vector<DavResource> CalDavClient::Calendars() {
    std::vector<DavResource> calendars;
    // Depth 1 covers the home collection as well as its children; isCalendar filters out whatever
    // is no calendar.
    for (auto& r : Find(Home(), "1", "<d:resourcetype/><d:displayname/>")) {
        if (r.isCalendar) calendars.push_back(std::move(r));
    }
    return calendars;
}

std::string CalDavClient::MakeCalendar(const std::string& name) {
    // The address is random, so display names may repeat and their characters never reach the URL.
    // The second Home() reads the stored value.
    const std::string url = Home() + (Home().ends_with('/') ? "" : "/") + NewName() + "/";
    const std::string body =
        std::string(kXmlHead) +
        "<c:mkcalendar xmlns:d=\"DAV:\" xmlns:c=\"urn:ietf:params:xml:ns:caldav\"><d:set><d:prop>"
        "<d:displayname>" + Escaped(name) + "</d:displayname>"
        "<c:supported-calendar-component-set><c:comp name=\"VEVENT\"/>"
        "</c:supported-calendar-component-set></d:prop></d:set></c:mkcalendar>";
    Expect(Send("MKCALENDAR", url, body, {"Content-Type: application/xml; charset=utf-8"}),
           "MKCALENDAR " + url);
    return url;
}

std::vector<CalDavClient::Event> CalDavClient::Events(const std::string& calendar) {
    const std::string body =
        std::string(kXmlHead) +
        "<c:calendar-query xmlns:d=\"DAV:\" xmlns:c=\"urn:ietf:params:xml:ns:caldav\">"
        "<d:prop><d:getetag/><c:calendar-data/></d:prop>"
        "<c:filter><c:comp-filter name=\"VCALENDAR\"><c:comp-filter name=\"VEVENT\"/>"
        "</c:comp-filter></c:filter></c:calendar-query>";
    const std::string url = Absolute(calendar);
    const Reply reply =
        Send("REPORT", url, body, {"Depth: 1", "Content-Type: application/xml; charset=utf-8"});
    Expect(reply, "REPORT " + url);
    std::vector<Event> events;
    for (auto& r : DavXml::Multistatus(reply.body)) {
        if (r.gone || r.calendarData.empty()) continue;
        events.push_back({std::move(r.href), std::move(r.etag), std::move(r.calendarData)});
    }
    return events;
}

// The condition header prevents silent overwriting: the server refuses a new event if something
// already exists at href, and a changed one if its ETag has moved on. The refusal, normally 412,
// throws through Expect.
std::string CalDavClient::Put(const std::string& href, const std::string& text,
                              const std::string& etag) {
    const std::string url = Absolute(href);
    const Reply reply = Send("PUT", url, text,
                             {"Content-Type: text/calendar; charset=utf-8",
                              etag.empty() ? "If-None-Match: *" : "If-Match: " + etag});
    Expect(reply, "PUT " + url);
    return reply.etag;
}

void CalDavClient::Delete(const std::string& href, const std::string& etag) {
    const std::string url = Absolute(href);
    std::vector<std::string> headers;
    // Without an etag the delete is unconditional.
    if (!etag.empty()) headers.push_back("If-Match: " + etag);
    const Reply reply = Send("DELETE", url, "", headers);
    // Has to stand before Expect, which would throw for 404.
    if (reply.status == 404) return;
    Expect(reply, "DELETE " + url);
}

}  // namespace KeltoProject::Sync
