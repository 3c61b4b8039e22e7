#pragma once

#include <cstdint>
#include <vector>

namespace engine {

// Pixels of an image in memory: premultiplied ARGB, 32 bits a pixel in native byte order, rows
// packed without padding (the layout Cairo's ARGB32 surfaces use, so drawing needs no copy
// conversion). Decoding PNG or JPEG into a texture is the renderer's business.
class Texture {
public:
    Texture() = default;
    Texture(int width, int height) : _width(width), _height(height), _pixels(size_t(width) * height) {}

    int Width() const { return _width; }
    int Height() const { return _height; }
    int Stride() const { return _width * 4; }  // bytes a row
    uint32_t* Pixels() { return _pixels.data(); }
    const uint32_t* Pixels() const { return _pixels.data(); }
    size_t ByteSize() const { return _pixels.size() * sizeof(uint32_t); }

private:
    int _width = 0;
    int _height = 0;
    std::vector<uint32_t> _pixels;
};

}  // namespace engine
