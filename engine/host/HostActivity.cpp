/*
 * Gives hosts their common tools: queuing a message to the app, building the reply envelope and
 * reading positional arguments with checks. The readers share ArgAs, which throws instead of
 * returning a default, so a host method cannot go on with a wrong argument.
 */
#include "engine/host/HostActivity.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/host/HostMessages.h"

namespace engine {
namespace {

template <class T>
const T& ArgAs(const HostActivity::Args& args, size_t index, const char* typeName) {
    // Indexes count from 0: reading index 1 of a one-element list throws "missing argument 1".
    if (index >= args.size()) {
        throw std::invalid_argument("missing argument " + std::to_string(index));
    }
    // The held type must match exactly; an int32_t 1 is not accepted as a boolean.
    const T* value = std::get_if<T>(&args[index]);
    if (!value) {
        throw std::invalid_argument("argument " + std::to_string(index) + " is not " + typeName);
    }
    return *value;
}

}  // namespace

void HostActivity::SendToApp(std::string method, std::string text) const {
    HostMessages::Send(_receiver, std::move(method), std::move(text));
}

std::string HostActivity::Reply(int32_t code, std::string_view data) {
    // The ordered type writes `code` before `data`. Note that dump() throws if the text is not
    // valid UTF-8.
    nlohmann::ordered_json reply;
    reply["code"] = code;
    reply["data"] = std::string(data);
    return reply.dump();
}

// The result refers into `args` and must not outlive it.
const std::string& HostActivity::TextArg(const Args& args, size_t index) {
    return ArgAs<std::string>(args, index, "a text");
}

bool HostActivity::BoolArg(const Args& args, size_t index) {
    return ArgAs<bool>(args, index, "a boolean");
}

int32_t HostActivity::IntArg(const Args& args, size_t index) {
    return ArgAs<int32_t>(args, index, "an integer");
}

void HostActivity::ExpectArgCount(const Args& args, size_t count) {
    if (args.size() != count) {
        throw std::invalid_argument("expected " + std::to_string(count) + " arguments, got " +
                                    std::to_string(args.size()));
    }
}

}  // namespace engine
