#pragma once

#include <librsvg/rsvg.h>

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/puppet/AffineBlit.h"
#include "engine/render/Handles.h"

namespace engine::puppet {

// One part's picture at one scale: an ARGB32 surface of its ink plus a margin, where its pixel
// (0, 0) sits in scaled SVG pixels, and the bands of it that are fully opaque.
struct PartPicture {
    SurfacePtr surface;
    double scale = 0;
    int x = 0, y = 0;
    std::vector<PixelRect> opaque;
};

// Bands of rows of an ARGB32 surface in which every pixel is opaque, shrunk by the pixel a
// bilinear tap reaches past them: whatever samples inside paints fully opaque.
std::vector<PixelRect> OpaqueBands(cairo_surface_t* surface);

// What to rasterise: an SVG element whose ink box (SVG units) is known, at a scale.
struct PartJob {
    size_t node = 0;
    std::string svgId;
    double inkX = 0, inkY = 0, inkWidth = 0, inkHeight = 0;
    double scale = 0;
};

// Rasterises a part with `handle` (an SVG of that viewport size). Touches nothing else, so it
// may run on any thread that owns the handle.
PartPicture RasterPart(RsvgHandle* handle, double svgWidth, double svgHeight, const PartJob& job);

// Rasterises parts on worker threads of its own: each parses the SVG bytes once into a handle
// only it uses, takes jobs in the order given and hands back the pictures. Pure work: no engine
// state is read or written off the main thread.
class PartRasterizer {
  public:
    struct Done {
        size_t node = 0;
        PartPicture picture;
    };

    PartRasterizer(std::string svgBytes, double svgWidth, double svgHeight, int workers);
    PartRasterizer(const PartRasterizer&) = delete;
    PartRasterizer& operator=(const PartRasterizer&) = delete;
    // Drops the jobs not started and waits for the ones under way.
    ~PartRasterizer();

    void Submit(PartJob job);
    // Drops the jobs not started yet (a newer scale supersedes them).
    void DropQueued();
    // The pictures finished since the last call, in the order they finished.
    std::vector<Done> TakeDone();
    // Blocks until nothing is queued or under way (tests, benchmarks).
    void Wait();

  private:
    void Work(std::stop_token stop);

    const std::string _svg;
    const double _svgWidth, _svgHeight;
    std::mutex _mutex;
    std::condition_variable_any _wake;
    std::condition_variable _idle;
    std::deque<PartJob> _queue;
    std::vector<Done> _done;
    int _busy = 0;
    std::vector<std::jthread> _workers;  // last: they stop and join before the rest goes
};

}  // namespace engine::puppet
