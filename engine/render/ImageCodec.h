#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "engine/base/Texture.h"

namespace engine {

// Decodes a PNG or JPEG file held in memory into a premultiplied ARGB32 texture. Returns nullptr
// when the bytes are neither or are damaged; `error`, when given, then says why.
std::shared_ptr<Texture> DecodeImage(std::string_view bytes, std::string* error = nullptr);

// Reads and decodes an image file; nullptr with `error` set when it cannot.
std::shared_ptr<Texture> LoadImageFile(const std::filesystem::path& path,
                                       std::string* error = nullptr);

// The texture as PNG bytes (alpha kept).
std::string EncodePng(const Texture& texture);

// Writes the texture as a PNG file, replacing any old one atomically. Throws std::runtime_error.
void WritePng(const Texture& texture, const std::filesystem::path& path);

}  // namespace engine
