// Host messages as a small program, one action a line: "r NAME" registers a receiver, "u NAME"
// unregisters one, "s NAME METHOD TEXT" sends, "p" pumps. Receivers named "echo..." send a
// message back from their handler and "drop..." unregister themselves, as app pages do. The
// queue keeps its promises: delivery in sending order, what a handler sends waits for the next
// pump, and a message for nobody is dropped, not delivered late.
#include <deque>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/host/HostMessages.h"
#include "fuzz/FuzzCheck.h"

namespace {

using engine::HostMessages;
using KeltoProject::Fuzz::Expect;

struct Sent {
    std::string receiver, method, text;
};

// A model of the queue beside the real one.
struct Model {
    std::deque<Sent> queue;
    std::map<std::string, bool> registered;
    std::vector<Sent> delivered;
};

std::string_view Word(std::string_view& rest) {
    const size_t cut = rest.find(' ');
    const std::string_view word = rest.substr(0, cut);
    rest = cut == std::string_view::npos ? std::string_view{} : rest.substr(cut + 1);
    return word;
}

void Register(Model& model, const std::string& name) {
    model.registered[name] = true;
    HostMessages::Register(name,
                           [&model, name](const std::string& method, const std::string& text) {
                               model.delivered.push_back({name, method, text});
                               if (name.starts_with("echo"))
                                   HostMessages::Send(name, "re:" + method, text);
                               if (name.starts_with("drop")) HostMessages::Unregister(name);
                           });
}

void Pump(Model& model) {
    std::deque<Sent> due;
    due.swap(model.queue);
    std::vector<Sent> expected;
    for (auto& m : due) {
        if (!model.registered[m.receiver]) continue;
        expected.push_back(m);
        if (m.receiver.starts_with("echo"))
            model.queue.push_back({m.receiver, "re:" + m.method, m.text});
        if (m.receiver.starts_with("drop")) model.registered[m.receiver] = false;
    }
    model.delivered.clear();
    const int count = HostMessages::Pump();
    Expect(count == static_cast<int>(expected.size()), "every message for a receiver arrives");
    Expect(model.delivered.size() == expected.size(), "a pump delivers what it counts");
    for (size_t i = 0; i < expected.size(); ++i) {
        const auto& got = model.delivered[i];
        Expect(got.receiver == expected[i].receiver && got.method == expected[i].method &&
                   got.text == expected[i].text,
               "messages arrive in sending order");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    KeltoProject::Fuzz::QuietLog();
    HostMessages::Reset();
    Model model;
    std::string_view program = KeltoProject::Fuzz::TextOf(data, size);
    int actions = 0;
    while (!program.empty() && ++actions < 256) {
        const size_t end = program.find('\n');
        std::string_view line = program.substr(0, end);
        program = end == std::string_view::npos ? std::string_view{} : program.substr(end + 1);
        const std::string_view op = Word(line);
        if (op == "r") {
            Register(model, std::string(Word(line)));
        } else if (op == "u") {
            const std::string name(Word(line));
            model.registered[name] = false;
            HostMessages::Unregister(name);
        } else if (op == "s") {
            Sent m{std::string(Word(line)), std::string(Word(line)), std::string(line)};
            model.queue.push_back(m);
            HostMessages::Send(m.receiver, m.method, m.text);
        } else if (op == "p") {
            Pump(model);
        }
    }
    Pump(model);
    HostMessages::Reset();
    return 0;
}
