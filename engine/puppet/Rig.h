#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine::puppet {

// A rigged model as rig.json describes it: parameters, nodes in draw order (back to front) and
// named hit areas. Model units are the SVG's user units, x right, y down.
class Rig {
  public:
    struct Parameter {
        std::string name;
        float rest = 0;
        bool discrete = false;
    };
    // value * vector summed over one bind list.
    struct VectorBind {
        int parameter = -1;
        float x = 0, y = 0;
    };
    struct ScalarBind {
        int parameter = -1;
        float k = 0;
    };
    // Shown only while the parameter satisfies every given bound.
    struct Condition {
        int parameter = -1;
        std::optional<float> equals, min, max;
    };
    struct Node {
        std::string id;
        std::string svgId;  // the SVG element drawn (without '#'); empty for bones
        int parent = -1;
        bool draw = true;
        float pivotX = 0, pivotY = 0;
        float opacity = 1;
        std::vector<VectorBind> translate, scale;
        std::vector<ScalarBind> rotate, opacityBind;
        std::optional<Condition> visible;
        int clip = -1;  // node whose alpha masks this one
    };
    // A point hung from a node that trails it on a damped spring, each axis alone; the lag
    // (where the spring is minus where the node puts the point, model units) times the gains,
    // clamped to the limit, is added to the output parameter.
    struct Follower {
        int output = -1;
        int node = -1;
        float x = 0, y = 0;  // in the node's frame
        float frequency = 0, damping = 0;
        float gainX = 0, gainY = 0;
        float limit = 0;
    };
    struct HitArea {
        std::string name;
        int node = -1;
        float cx = 0, cy = 0, rx = 0, ry = 0;
    };

    // Reads rig.json; throws std::runtime_error naming the file and what is wrong.
    static Rig Load(const std::filesystem::path& file);
    // `label` names the source in error messages.
    static Rig Parse(std::string_view json, const std::string& label);

    // Parameters the runtime itself drives: always known, whether rig.json declares them or not.
    static const std::vector<std::string>& RuntimeParameters();

    std::string svg;  // the SVG file, relative to rig.json's folder
    float width = 0, height = 0;
    std::vector<Parameter> parameters;
    std::vector<Node> nodes;
    std::vector<Follower> followers;
    std::vector<HitArea> hitAreas;

    // Index of a parameter or node by name, -1 when there is none.
    int ParameterIndex(std::string_view name) const;
    int NodeIndex(std::string_view id) const;
    // Rest values of every parameter, by index.
    std::vector<float> RestValues() const;
};

}  // namespace engine::puppet
