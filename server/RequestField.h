#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace KeltoProject::DevServer {

// One received field, in wire order. A file part (it has a file name) is never signed.
struct RequestField {
    std::string name;
    std::string value;
    bool isFile = false;
    std::string fileName;
    std::string contentType;
};

using RequestFields = std::vector<RequestField>;

// Fields of a query string or an url-encoded body ("+" is a space). Nothing when an escape is
// malformed.
std::optional<RequestFields> ParseUrlEncoded(std::string_view text);
const RequestField* FindField(const RequestFields& fields, std::string_view name);

}  // namespace KeltoProject::DevServer
