#pragma once

#include <string>
#include <utility>
#include <vector>

namespace engine {

enum class HttpMethod { Get, Post };

// One part of a multipart/form-data body: a text field, or a file when `fileName` is set.
struct HttpFormPart {
    std::string name;
    std::string data;
    std::string fileName;     // empty for a text field
    std::string contentType;  // empty: text/plain for fields, application/octet-stream for files
};

// What to send. A POST carries either a ready-encoded body (`body` with `contentType`, e.g. an
// url-encoded form) or multipart parts; `parts` wins when it is not empty.
struct HttpRequest {
    HttpMethod method = HttpMethod::Get;
    std::string url;
    std::vector<std::pair<std::string, std::string>> headers;
    // Whole seconds for the whole transfer; 0 or less waits for ever.
    int timeoutSeconds = 0;
    std::string body;
    std::string contentType;
    std::vector<HttpFormPart> parts;
};

}  // namespace engine
