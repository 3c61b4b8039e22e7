#pragma once

#include <cmath>
#include <cstddef>
#include <memory>

#include "engine/base/Texture.h"

namespace bench {

// An opaque full-screen picture: a soft sky gradient with some texture so it is not flat.
inline std::shared_ptr<engine::Texture> Backdrop(int width, int height) {
    auto t = std::make_shared<engine::Texture>(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const double v = double(y) / height;
            const int r = int(250 - 60 * v + 5 * std::sin(x * 0.01));
            const int g = int(220 - 20 * v);
            const int b = int(200 + 50 * v);
            t->Pixels()[size_t(y) * size_t(width) + size_t(x)] = 0xff000000u | r << 16 | g << 8 | b;
        }
    }
    return t;
}

}  // namespace bench
