#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Built-in resources by path without extension: "Json/version" is resources/Json/version.json,
// "voice/4001" is resources/voice/4001.wav. The root is $KELTO_RESOURCES when set, else the
// resources folder the build was made from. What the build generates (the voice clips) lives in
// a second root, looked in after the first: $KELTO_GENERATED_RESOURCES when set, else the build
// tree's resources-gen folder.
class Resources {
public:
    static std::filesystem::path Root();
    // An empty path goes back to the environment or the built-in default.
    static void SetRoot(std::filesystem::path root);
    static std::filesystem::path GeneratedRoot();
    static void SetGeneratedRoot(std::filesystem::path root);

    // The file of a resource path, whatever its extension.
    static std::optional<std::filesystem::path> Find(std::string_view name);
    static std::optional<std::string> LoadText(std::string_view name);
    static std::optional<std::string> LoadBytes(std::string_view name) { return LoadText(name); }
};

}  // namespace engine
