/*
 * Turns a WebDAV multistatus body into a list of resources in one pass of expat. The parser's
 * callbacks strip the namespace from each element name and feed a Reader, which tracks the open
 * elements in _path and the latest text in _text. A response element opens a new resource, and
 * each closing element may store its text in the last one.
 */
#include "src/sync/DavXml.h"

#include <expat.h>

#include <memory>
#include <stdexcept>

namespace KeltoProject::Sync {
namespace {

constexpr char kSeparator = '|';

struct ParserFree {
    void operator()(XML_Parser p) const { XML_ParserFree(p); }
};

// The element's local name: "DAV:|href" to "href".
std::string_view Local(const XML_Char* name) {
    std::string_view full(name);
    const auto at = full.rfind(kSeparator);
    return at == std::string_view::npos ? full : full.substr(at + 1);
}

class Reader {
  public:
    std::vector<DavResource> resources;

    void Start(std::string_view name) {
        _path.emplace_back(name);
        _text.clear();
        if (name == "response") resources.emplace_back();
        if (name == "calendar" && Inside("resourcetype") && !resources.empty()) {
            resources.back().isCalendar = true;
        }
    }
    void End(std::string_view name) {
        // Keep must run before the pop: it expects the closing element last in _path and its
        // parent just before it.
        if (!resources.empty()) Keep(name, resources.back());
        _path.pop_back();
        _text.clear();
    }
    // expat may split one run of text over several calls, so the pieces are joined.
    void Text(std::string_view text) { _text += text; }

  private:
    bool Inside(std::string_view name) const {
        for (const auto& part : _path) {
            if (part == name) return true;
        }
        return false;
    }
    void Keep(std::string_view name, DavResource& r) {
        const size_t depth = _path.size();
        const std::string_view parent = depth >= 2 ? std::string_view(_path[depth - 2]) : "";
        // An href directly under response is the resource's own address; one nested in a property,
        // such as calendar-home-set, goes to hrefs.
        if (name == "href" && parent == "response") {
            r.href = _text;
        } else if (name == "href") {
            r.hrefs.push_back(_text);
        } else if (name == "getetag") {
            r.etag = _text;
        } else if (name == "displayname") {
            r.displayName = _text;
        } else if (name == "calendar-data") {
            r.calendarData = _text;
        } else if (name == "status" && parent == "response") {
            // "HTTP/1.1 404 Not Found" matches. A status inside propstat has another parent and is
            // ignored, so a missing property does not mark the resource as gone.
            r.gone = _text.find(" 404") != std::string::npos;
        }
    }

    std::vector<std::string> _path;
    std::string _text;
};

}  // namespace

std::vector<DavResource> DavXml::Multistatus(std::string_view body) {
    std::unique_ptr<XML_ParserStruct, ParserFree> parser(XML_ParserCreateNS("UTF-8", kSeparator));
    Reader reader;
    XML_SetUserData(parser.get(), &reader);
    XML_SetElementHandler(
        parser.get(),
        [](void* data, const XML_Char* name, const XML_Char**) {
            static_cast<Reader*>(data)->Start(Local(name));
        },
        [](void* data, const XML_Char* name) { static_cast<Reader*>(data)->End(Local(name)); });
    XML_SetCharacterDataHandler(parser.get(), [](void* data, const XML_Char* text, int length) {
        static_cast<Reader*>(data)->Text(std::string_view(text, static_cast<size_t>(length)));
    });
    // The final 1 says that this is the whole document, so an empty or cut-off body is an error.
    if (XML_Parse(parser.get(), body.data(), static_cast<int>(body.size()), 1) == XML_STATUS_ERROR) {
        throw std::runtime_error(std::string("the server's answer is not XML: ") +
                                 XML_ErrorString(XML_GetErrorCode(parser.get())));
    }
    return std::move(reader.resources);
}

}  // namespace KeltoProject::Sync
