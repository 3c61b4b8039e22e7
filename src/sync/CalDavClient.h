#pragma once

#include <stdexcept>
#include <string>
#include <vector>

#include "src/sync/DavXml.h"

namespace KeltoProject::Sync {

// A CalDAV request the server refused or could not be sent, with a sentence for the user.
class CalDavError : public std::runtime_error {
  public:
    CalDavError(int status, const std::string& what) : std::runtime_error(what), _status(status) {}
    int Status() const { return _status; }  // the HTTP status, 0 when none came

  private:
    int _status = 0;
};

// One account on a CalDAV server, over libcurl: discovery (RFC 6764's principal and calendar
// home), making a calendar, and the events of one calendar (PUT with If-None-Match or If-Match,
// a calendar-query REPORT, DELETE). Every request has bounded time-outs; the password goes only
// into the Authorization header, never into a message.
class CalDavClient {
  public:
    struct Reply {
        int status = 0;
        std::string body;
        std::string etag;
    };
    struct Event {
        std::string href;
        std::string etag;
        std::string text;  // the VCALENDAR holding it
    };

    // `pin`: the server's trusted public key ("sha256//" and its Base64 SHA-256), for a
    // server whose certificate no authority vouches for; empty to check certificates as usual.
    CalDavClient(std::string url, std::string user, std::string password, std::string pin = "");

    // The account's calendars, found from the address the user gave.
    std::vector<DavResource> Calendars();
    // Makes a calendar with this display name in the account's calendar home; its address.
    std::string MakeCalendar(const std::string& name);
    // Every event of the calendar at `calendar` (an absolute path or URL).
    std::vector<Event> Events(const std::string& calendar);
    // Writes the event; `etag` empty for a new one (If-None-Match: *), else the one it must
    // still have (If-Match). The new ETag, or "" when the server gave none.
    std::string Put(const std::string& href, const std::string& text, const std::string& etag);
    // Removes the event if it still has `etag`; an event already gone is no error.
    void Delete(const std::string& href, const std::string& etag);

    // The absolute URL of a path the server named.
    std::string Absolute(const std::string& href) const;

  private:
    Reply Send(const std::string& method, const std::string& url, const std::string& body,
               const std::vector<std::string>& headers) const;
    std::vector<DavResource> Find(const std::string& url, const std::string& depth,
                                  const std::string& props) const;
    std::string Home();
    // The public key of the certificate the server shows, in the form `pin` takes.
    std::string ServerKey(const std::string& url) const;

    std::string _url;
    std::string _user;
    std::string _password;
    std::string _pin;
    std::string _home;
};

}  // namespace KeltoProject::Sync
