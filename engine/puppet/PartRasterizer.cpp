/*
 * Draws single SVG elements into pixel surfaces, on the calling thread through RasterPart or on
 * worker threads through PartRasterizer. A job goes from the queue to a worker, which draws it
 * without holding the lock and puts the picture on the done list for TakeDone to collect. One
 * mutex guards the queue, the done list and the count of busy workers; the SVG bytes are constant
 * and read without it.
 */
#include "engine/puppet/PartRasterizer.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace engine::puppet {

namespace {

constexpr int kMargin = 2;  // pixels around the ink, so bilinear edges fade instead of clipping

}  // namespace

// Takes the longest opaque run of each row and keeps the stretch common to a band's rows. Runs of
// 10 to 50 and 14 to 60 share 14 to 50, which shrinks to 15 to 49. A row with no opaque pixel
// rules out its band. The pixels are read directly, so flush the surface first.
std::vector<PixelRect> OpaqueBands(cairo_surface_t* surface) {
    constexpr int kBand = 8, kNarrowest = 16;
    std::vector<PixelRect> bands;
    const int w = cairo_image_surface_get_width(surface);
    const int h = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const uint8_t* data = cairo_image_surface_get_data(surface);
    for (int y0 = 0; y0 < h; y0 += kBand) {
        const int y1 = std::min(h, y0 + kBand);
        int left = 0, right = w;  // common stretch of the longest opaque runs
        for (int y = y0; y < y1 && left < right; ++y) {
            const auto* row = reinterpret_cast<const uint32_t*>(data + size_t(y) * size_t(stride));
            int bestStart = 0, bestEnd = 0;
            for (int x = 0; x < w;) {
                if (row[x] >> 24 != 0xff) {
                    ++x;
                    continue;
                }
                const int start = x;
                while (x < w && row[x] >> 24 == 0xff) ++x;
                if (x - start > bestEnd - bestStart) bestStart = start, bestEnd = x;
            }
            left = std::max(left, bestStart);
            right = std::min(right, bestEnd);
        }
        const PixelRect band{left + 1, y0 + 1, right - 1, y1 - 1};
        // A bottom band of one or two rows has nothing left after the shrink and is dropped.
        if (band.x1 - band.x0 >= kNarrowest && band.y1 > band.y0) bands.push_back(band);
    }
    return bands;
}

PartPicture RasterPart(RsvgHandle* handle, double svgWidth, double svgHeight, const PartJob& job) {
    PartPicture p;
    const double s = job.scale;
    p.scale = s;
    // Rounding outwards keeps partly inked edge pixels: ink from 10.3, 20 wide, at scale 2 spans
    // 20.6 to 60.6, so x is 18 and the width 45.
    p.x = int(std::floor(job.inkX * s)) - kMargin;
    p.y = int(std::floor(job.inkY * s)) - kMargin;
    const int w = int(std::ceil((job.inkX + job.inkWidth) * s)) + kMargin - p.x;
    const int h = int(std::ceil((job.inkY + job.inkHeight) * s)) + kMargin - p.y;
    p.surface.reset(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, std::max(w, 1), std::max(h, 1)));
    // Whole parts: librsvg walks all of a part's shapes whatever the clip, so rasterising one
    // in bands of rows costs about as much again per band.
    {
        const ContextPtr cr(cairo_create(p.surface.get()));
        // The scale applies to the drawing first and the shift second, so p.x and p.y are in
        // scaled pixels.
        cairo_translate(cr.get(), -p.x, -p.y);
        cairo_scale(cr.get(), s, s);
        const RsvgRectangle viewport{0, 0, svgWidth, svgHeight};
        const std::string id = "#" + job.svgId;
        // A part that fails to draw stays blank rather than taking the frame down.
        ErrorPtr ignored;
        rsvg_handle_render_layer(handle, cr.get(), id.c_str(), &viewport, ErrorOut(ignored));
    }
    cairo_surface_flush(p.surface.get());
    p.opaque = OpaqueBands(p.surface.get());
    return p;
}

PartRasterizer::PartRasterizer(std::string svgBytes, double svgWidth, double svgHeight,
                               int workers)
    : _svg(std::move(svgBytes)), _svgWidth(svgWidth), _svgHeight(svgHeight) {
    for (int i = 0; i < std::max(workers, 1); ++i) {
        _workers.emplace_back([this](std::stop_token stop) { Work(stop); });
    }
}

PartRasterizer::~PartRasterizer() {
    // With the queue emptied, a worker has at most its current job to finish before the join.
    DropQueued();
    for (auto& worker : _workers) worker.request_stop();
    _wake.notify_all();
    _workers.clear();  // joins
}

void PartRasterizer::Submit(PartJob job) {
    {
        const std::lock_guard lock(_mutex);
        _queue.push_back(std::move(job));
    }
    _wake.notify_one();
}

void PartRasterizer::DropQueued() {
    const std::lock_guard lock(_mutex);
    _queue.clear();
    _idle.notify_all();
}

std::vector<PartRasterizer::Done> PartRasterizer::TakeDone() {
    const std::lock_guard lock(_mutex);
    return std::exchange(_done, {});
}

void PartRasterizer::Wait() {
    std::unique_lock lock(_mutex);
    _idle.wait(lock, [this] { return _queue.empty() && _busy == 0; });
}

void PartRasterizer::Work(std::stop_token stop) {
    // Its own handle: librsvg handles are not to be shared between threads.
    ErrorPtr error;
    const SvgHandlePtr handle(rsvg_handle_new_from_data(
        reinterpret_cast<const guint8*>(_svg.data()), _svg.size(), ErrorOut(error)));
    std::unique_lock lock(_mutex);
    while (true) {
        _wake.wait(lock, stop, [this] { return !_queue.empty(); });
        if (stop.stop_requested()) return;
        PartJob job = std::move(_queue.front());
        _queue.pop_front();
        // Counted under the same lock that took the job, so Wait cannot see an empty queue and no
        // busy worker while a job is in hand.
        ++_busy;
        lock.unlock();
        PartPicture picture;
        if (handle) picture = RasterPart(handle.get(), _svgWidth, _svgHeight, job);
        lock.lock();
        --_busy;
        // Unreadable bytes give no pictures: the old ones stay, stretched.
        if (picture.surface) _done.push_back({job.node, std::move(picture)});
        if (_queue.empty() && _busy == 0) _idle.notify_all();
    }
}

}  // namespace engine::puppet
