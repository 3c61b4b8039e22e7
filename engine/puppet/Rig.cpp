/*
 * Turns a puppet's JSON description into a Rig whose cross references are plain indices, and looks
 * up that Rig's parameters and nodes by name. Load reads the file and passes its text to Parse,
 * which checks the top level and then has a RigParser fill the Rig section by section. The order
 * matters: parameters come first because nodes refer to them, and followers and hit areas come
 * last because they refer to nodes. Bad input ends in a std::runtime_error that starts with the
 * caller's label, so no half-filled Rig is returned.
 */
#include "engine/puppet/Rig.h"

#include <cmath>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <stdexcept>
#include <tuple>

namespace engine::puppet {

namespace {

using nlohmann::json;

// Holds no parse state besides the label: results go straight into the Rig passed to its methods.
// They look names up in that same Rig, so a method finds only what earlier calls have already
// added.
class RigParser {
  public:
    // Keeps a reference to the label, not a copy, so the string must outlive the parser.
    explicit RigParser(const std::string& label) : _label(label) {}

    // Being noreturn, it lets callers use a value right after the check that guards it, with no
    // else branch or dummy return.
    [[noreturn]] void Fail(const std::string& reason) const {
        throw std::runtime_error(_label + ": " + reason);
    }

    float Number(const json& j, const std::string& what) const {
        if (!j.is_number()) Fail(what + " must be a number");
        const double value = j.get<double>();
        // Written as a negated <= so that NaN, for which comparisons are false, fails too. It must
        // precede the cast: 1e39 fits a double but exceeds the largest float, about 3.4e38, and
        // converting it would be undefined.
        if (!(std::abs(value) <= std::numeric_limits<float>::max()))
            Fail(what + " is out of range");
        return static_cast<float>(value);
    }

    std::pair<float, float> Pair(const json& j, const std::string& what) const {
        if (!j.is_array() || j.size() != 2) Fail(what + " must be [x, y]");
        return {Number(j[0], what), Number(j[1], what)};
    }

    // Turns a parameter name into its index in rig.parameters. Names the runtime does not supply
    // must have been declared by then, which is why Parse runs Parameters before the sections that
    // bind to them.
    int Parameter(Rig& rig, const json& j, const std::string& where) const {
        // The type is tested before get because a failed conversion would throw the JSON library's
        // own exception, outside Parse's try block and without the label.
        if (!j.is_string()) Fail(where + ": a parameter name must be a string");
        const int index = rig.ParameterIndex(j.get<std::string>());
        if (index < 0) {
            Fail(where + " uses unknown parameter \"" + j.get<std::string>() +
                 "\" (declare it under \"parameters\")");
        }
        return index;
    }

    void Parameters(Rig& rig, const json& root) const {
        // The runtime's parameters go in first and in list order, so their indices are the same
        // for any rig: BodyX is 0, MouthShape 10, RibbonSway 12. The first one a rig adds itself
        // gets 13. They start at rest 0, and only MouthShape starts discrete.
        for (const auto& name : Rig::RuntimeParameters()) {
            rig.parameters.push_back({name, 0, name == "MouthShape"});
        }
        if (!root.contains("parameters")) return;
        const json& params = root["parameters"];
        if (!params.is_object()) Fail("\"parameters\" must be an object");
        // A JSON object iterates in key order, not file order, so added parameters are numbered
        // alphabetically.
        for (const auto& [name, spec] : params.items()) {
            if (!spec.is_object()) Fail("parameter \"" + name + "\" must be an object");
            // Declaring a runtime parameter adjusts the existing entry instead of adding a second.
            // Keys left out keep their values, so MouthShape given only a rest stays discrete.
            int index = rig.ParameterIndex(name);
            if (index < 0) {
                rig.parameters.push_back({name, 0, false});
                index = int(rig.parameters.size()) - 1;
            }
            // Taken after the push_back, which may reallocate the vector and would leave an
            // earlier reference dangling.
            auto& p = rig.parameters[size_t(index)];
            for (const auto& [key, value] : spec.items()) {
                if (key == "rest") {
                    p.rest = Number(value, "parameter \"" + name + "\" rest");
                } else if (key == "discrete") {
                    if (!value.is_boolean())
                        Fail("parameter \"" + name + "\" discrete: not a bool");
                    p.discrete = value.get<bool>();
                } else {
                    Fail("parameter \"" + name + "\" has unknown key \"" + key + "\"");
                }
            }
        }
    }

    // Shared by the four kinds of bind: the name lookup is the same for them, and `read` parses
    // the amount, a pair or a single number. Entries keep the list's order, and a parameter listed
    // twice yields two binds.
    template <class Bind, class Read>
    std::vector<Bind> BindList(Rig& rig, const json& list, const std::string& where,
                               Read read) const {
        if (!list.is_array()) Fail(where + " must be a list of [parameter, amount]");
        std::vector<Bind> out;
        for (const auto& entry : list) {
            if (!entry.is_array() || entry.size() != 2) {
                Fail(where + " entries must be [parameter, amount]");
            }
            Bind b;
            b.parameter = Parameter(rig, entry[0], where);
            read(b, entry[1]);
            out.push_back(b);
        }
        return out;
    }

    void Binds(Rig& rig, Rig::Node& node, const json& bind) const {
        const std::string where = "node \"" + node.id + "\" bind";
        if (!bind.is_object()) Fail(where + " must be an object");
        // These build the readers for BindList. `kind` is captured by value because the reader
        // outlives the call that made it; `where` can be captured by reference because the readers
        // are used up before Binds returns.
        auto vec = [&](const std::string& kind) {
            return [this, kind, &where](Rig::VectorBind& b, const json& v) {
                std::tie(b.x, b.y) = Pair(v, where + " " + kind);
            };
        };
        auto scalar = [&](const std::string& kind) {
            return [this, kind, &where](Rig::ScalarBind& b, const json& v) {
                b.k = Number(v, where + " " + kind);
            };
        };
        for (const auto& [key, list] : bind.items()) {
            const std::string w = where + " \"" + key + "\"";
            if (key == "translate") {
                node.translate = BindList<Rig::VectorBind>(rig, list, w, vec(key));
            } else if (key == "scale") {
                node.scale = BindList<Rig::VectorBind>(rig, list, w, vec(key));
            } else if (key == "rotate") {
                node.rotate = BindList<Rig::ScalarBind>(rig, list, w, scalar(key));
            } else if (key == "opacity") {
                node.opacityBind = BindList<Rig::ScalarBind>(rig, list, w, scalar(key));
            } else {
                Fail(where + " has unknown kind \"" + key + "\"");
            }
        }
    }

    // Builds a node's visibility condition. A parameter with nothing to compare it to is rejected,
    // while equals, min and max may be given together.
    Rig::Condition Visible(Rig& rig, const Rig::Node& node, const json& v) const {
        const std::string where = "node \"" + node.id + "\" visible";
        if (!v.is_object() || !v.contains("param")) Fail(where + " needs \"param\"");
        Rig::Condition c;
        for (const auto& [key, value] : v.items()) {
            if (key == "param") {
                c.parameter = Parameter(rig, value, where);
            } else if (key == "equals") {
                c.equals = Number(value, where + " equals");
            } else if (key == "min") {
                c.min = Number(value, where + " min");
            } else if (key == "max") {
                c.max = Number(value, where + " max");
            } else {
                Fail(where + " has unknown key \"" + key + "\"");
            }
        }
        if (!c.equals && !c.min && !c.max) Fail(where + " needs equals, min or max");
        return c;
    }

    // Names held back until the whole node list is read, so a node may name a parent or clip that
    // comes later in the file.
    struct PendingLinks {
        std::string parent, clip;
    };

    // Works in passes: read the nodes, resolve parent and clip names to indices, then check that
    // parent chains end. Nodes keep the file's order, and links[i] belongs to rig.nodes[i], so the
    // two vectors must grow together.
    void Nodes(Rig& rig, const json& root) const {
        if (!root.contains("nodes") || !root["nodes"].is_array()) Fail("\"nodes\" must be a list");
        std::vector<PendingLinks> links;
        size_t position = 0;
        for (const auto& j : root["nodes"]) {
            // Counts from 1 and identifies a node in messages until its id is known.
            ++position;
            const std::string at = "node " + std::to_string(position);
            if (!j.is_object()) Fail(at + " must be an object");
            if (!j.contains("id") || !j["id"].is_string() || j["id"].get<std::string>().empty()) {
                Fail(at + " has no \"id\"");
            }
            Rig::Node node;
            node.id = j["id"].get<std::string>();
            // The node is not in the rig yet, so a match can only be an earlier one with the same
            // id.
            if (rig.NodeIndex(node.id) >= 0) Fail("node \"" + node.id + "\" appears twice");
            PendingLinks link;
            const std::string where = "node \"" + node.id + "\"";
            for (const auto& [key, value] : j.items()) {
                if (key == "id") continue;
                if (key == "parent" || key == "clip" || key == "svgId") {
                    // The nested conditional below picks which string receives the value: the
                    // pending parent, the pending clip or the node's own svgId.
                    if (!value.is_string()) Fail(where + " " + key + " must be a string");
                    (key == "parent" ? link.parent
                     : key == "clip" ? link.clip
                                     : node.svgId) = value.get<std::string>();
                } else if (key == "draw") {
                    if (!value.is_boolean()) Fail(where + " draw must be true or false");
                    node.draw = value.get<bool>();
                } else if (key == "pivot") {
                    std::tie(node.pivotX, node.pivotY) = Pair(value, where + " pivot");
                } else if (key == "opacity") {
                    node.opacity = Number(value, where + " opacity");
                } else if (key == "bind") {
                    Binds(rig, node, value);
                } else if (key == "visible") {
                    node.visible = Visible(rig, node, value);
                } else {
                    Fail(where + " has unknown key \"" + key + "\"");
                }
            }
            // Has to wait until all keys are read, as it depends on both draw and svgId.
            // Afterwards svgId is non-empty exactly when the node is drawn: a drawn node without
            // one uses its id, and an undrawn node loses any it was given.
            if (node.draw && node.svgId.empty()) node.svgId = node.id;
            if (!node.draw) node.svgId.clear();
            rig.nodes.push_back(std::move(node));
            links.push_back(std::move(link));
        }
        for (size_t i = 0; i < rig.nodes.size(); ++i) {
            auto& node = rig.nodes[i];
            // An empty name counts as no link and leaves the node's default in place.
            if (!links[i].parent.empty()) {
                node.parent = rig.NodeIndex(links[i].parent);
                if (node.parent < 0) {
                    Fail("node \"" + node.id + "\" has unknown parent \"" + links[i].parent + "\"");
                }
            }
            if (!links[i].clip.empty()) {
                node.clip = rig.NodeIndex(links[i].clip);
                // Existence is not enough for a clip: an undrawn node has had its svgId cleared,
                // so it names no shape to clip by.
                if (node.clip < 0 || !rig.nodes[size_t(node.clip)].draw) {
                    Fail("node \"" + node.id + "\" clips by \"" + links[i].clip +
                         "\", which is not a drawn node");
                }
            }
        }
        // A parent chain must end: at most one step per node.
        for (size_t i = 0; i < rig.nodes.size(); ++i) {
            int p = rig.nodes[i].parent;
            // Without a loop, a chain among n nodes takes fewer than n steps, so exceeding n
            // proves a cycle. With two nodes that are each other's parent, steps 0, 1 and 2 pass
            // and step 3 fails.
            for (size_t steps = 0; p >= 0; ++steps) {
                if (steps > rig.nodes.size()) {
                    Fail("node \"" + rig.nodes[i].id + "\" is its own ancestor");
                }
                p = rig.nodes[size_t(p)].parent;
            }
        }
    }

    // The section is optional. Areas keep the list's order, and their node may be one that isn't
    // drawn, since only its existence is checked.
    void HitAreas(Rig& rig, const json& root) const {
        if (!root.contains("hitAreas")) return;
        if (!root["hitAreas"].is_array()) Fail("\"hitAreas\" must be a list");
        for (const auto& j : root["hitAreas"]) {
            Rig::HitArea area;
            if (!j.is_object() || !j.contains("name") || !j["name"].is_string()) {
                Fail("a hit area has no \"name\"");
            }
            area.name = j["name"].get<std::string>();
            const std::string where = "hit area \"" + area.name + "\"";
            if (!j.contains("node") || !j["node"].is_string()) Fail(where + " has no \"node\"");
            area.node = rig.NodeIndex(j["node"].get<std::string>());
            if (area.node < 0) {
                Fail(where + " names unknown node \"" + j["node"].get<std::string>() + "\"");
            }
            if (!j.contains("ellipse") || !j["ellipse"].is_array() || j["ellipse"].size() != 4) {
                Fail(where + " needs \"ellipse\": [cx, cy, rx, ry]");
            }
            const json& e = j["ellipse"];
            area.cx = Number(e[0], where + " ellipse");
            area.cy = Number(e[1], where + " ellipse");
            area.rx = Number(e[2], where + " ellipse");
            area.ry = Number(e[3], where + " ellipse");
            // Tested after the conversion to float, so a radius too small for a float, such as
            // 1e-60, has become 0 and is rejected as well.
            if (area.rx <= 0 || area.ry <= 0) Fail(where + " ellipse radii must be positive");
            rig.hitAreas.push_back(std::move(area));
        }
    }

    // Unlike a node's settings, a follower's have no defaults: leaving one out is an error. Gain
    // may be zero or negative, whereas frequency, damping and limit must be above zero.
    void Followers(Rig& rig, const json& root) const {
        if (!root.contains("followers")) return;
        if (!root["followers"].is_array()) Fail("\"followers\" must be a list");
        for (const auto& j : root["followers"]) {
            if (!j.is_object() || !j.contains("output")) Fail("a follower has no \"output\"");
            Rig::Follower f;
            // Also proves that output is a string, which the next line relies on.
            f.output = Parameter(rig, j["output"], "a follower");
            const std::string where = "follower \"" + j["output"].get<std::string>() + "\"";
            // Checks presence before indexing, because operator[] on a const JSON object is
            // undefined for an absent key. The reference it returns points into the parsed
            // document, not to a copy.
            const auto need = [&](const char* key) -> const json& {
                if (!j.contains(key)) Fail(where + " needs \"" + key + "\"");
                return j[key];
            };
            for (const auto& [key, value] : j.items()) {
                static const std::set<std::string> known{"output", "node",  "point", "frequency",
                                                         "damping", "gain", "limit"};
                if (!known.count(key)) Fail(where + " has unknown key \"" + key + "\"");
            }
            const json& node = need("node");
            // A value that isn't a string becomes -1 too, so it shares the error for an unknown
            // node.
            f.node = node.is_string() ? rig.NodeIndex(node.get<std::string>()) : -1;
            if (f.node < 0) Fail(where + " names no known node");
            std::tie(f.x, f.y) = Pair(need("point"), where + " point");
            f.frequency = Number(need("frequency"), where + " frequency");
            f.damping = Number(need("damping"), where + " damping");
            std::tie(f.gainX, f.gainY) = Pair(need("gain"), where + " gain");
            f.limit = Number(need("limit"), where + " limit");
            if (f.frequency <= 0 || f.damping <= 0 || f.limit <= 0) {
                Fail(where + " wants a positive frequency, damping and limit");
            }
            rig.followers.push_back(f);
        }
    }

  private:
    // Refers to the string given to the constructor; in Parse that is the caller's label, which
    // lasts for the whole call.
    const std::string& _label;
};

}  // namespace

// The order here fixes the indices of these parameters in every parsed rig, so inserting a name in
// the middle renumbers those after it.
const std::vector<std::string>& Rig::RuntimeParameters() {
    // Idle breathing and sway, look-at, blink, the voice's mouth and the secondary motion.
    static const std::vector<std::string> names{
        "BodyX",    "BodyY",    "BodyAngle", "Breath",     "HeadAngle", "HeadX",     "HeadY",
        "EyeBallX", "EyeBallY", "EyeClose",  "MouthShape", "HairSway",  "RibbonSway"};
    return names;
}

// Reads in binary so the bytes reach the parser unchanged. The path doubles as the label in error
// messages. An empty file gets past the open check and fails in Parse as invalid JSON.
Rig Rig::Load(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error(file.string() + ": cannot be read");
    std::stringstream text;
    text << in.rdbuf();
    return Parse(text.str(), file.string());
}

Rig Rig::Parse(std::string_view text, const std::string& label) {
    RigParser parser(label);
    json root;
    // Only the parsing itself is wrapped, turning the library's exceptions into the labelled
    // runtime_error. Later steps check types themselves before converting.
    try {
        root = json::parse(text);
    } catch (const json::exception& e) {  // a syntax error, or a number past a double
        parser.Fail(std::string("not valid JSON (") + e.what() + ")");
    }
    if (!root.is_object()) parser.Fail("the top level must be an object");

    Rig rig;
    if (!root.contains("svg") || !root["svg"].is_string()) parser.Fail("\"svg\" names no file");
    // Stored as written; it is not resolved against the rig file's folder here.
    rig.svg = root["svg"].get<std::string>();
    if (!root.contains("size")) parser.Fail("\"size\" is missing");
    std::tie(rig.width, rig.height) = parser.Pair(root["size"], "\"size\"");
    if (rig.width <= 0 || rig.height <= 0) parser.Fail("\"size\" must be positive");
    parser.Parameters(rig, root);
    parser.Nodes(rig, root);
    parser.Followers(rig, root);
    parser.HitAreas(rig, root);
    return rig;
}

// An exact, case-sensitive linear search that returns -1 when nothing matches. Callers must test
// for that before casting to size_t, where -1 would become a huge index.
int Rig::ParameterIndex(std::string_view name) const {
    for (size_t i = 0; i < parameters.size(); ++i) {
        if (parameters[i].name == name) return int(i);
    }
    return -1;
}

// Also called while the node list is still growing, when it sees only the nodes added so far.
int Rig::NodeIndex(std::string_view id) const {
    for (size_t i = 0; i < nodes.size(); ++i) {
        if (nodes[i].id == id) return int(i);
    }
    return -1;
}

// The result lines up with `parameters`, so an index from ParameterIndex works on both. Parameters
// without a declared rest give 0.
std::vector<float> Rig::RestValues() const {
    std::vector<float> values;
    values.reserve(parameters.size());
    for (const auto& p : parameters) values.push_back(p.rest);
    return values;
}

}  // namespace engine::puppet
