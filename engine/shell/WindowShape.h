#pragma once

#include <cstdint>
#include <vector>

namespace engine {

class Texture;

// The outline of a drawn frame as rectangles, for a shaped window: the pixels whose alpha
// reaches a threshold, in runs along each row, rows with the same runs merged into one taller
// rectangle. Sorted by y, then x, so the X server can take them as banded.
class WindowShape {
  public:
    struct Box {
        int x = 0, y = 0, width = 0, height = 0;
        bool operator==(const Box&) const = default;
    };

    // Half-covered edge pixels belong to her; fainter ones (shadows, soft glow) do not.
    static constexpr uint32_t kAlphaThreshold = 128;

    // Traces a premultiplied ARGB frame; true when the outline differs from the last one.
    bool Trace(const Texture& frame);

    const std::vector<Box>& Boxes() const { return _boxes; }
    bool Empty() const { return _boxes.empty(); }
    // The smallest box around everything traced (all zero when empty).
    Box Bounds() const;

  private:
    std::vector<Box> _boxes;
    std::vector<Box> _scratch;
    std::vector<int> _open;  // indices into _scratch of the runs the previous row ended with
    std::vector<int> _runs;  // this row's runs as x0, x1 pairs
};

}  // namespace engine
