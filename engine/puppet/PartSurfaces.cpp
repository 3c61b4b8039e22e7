/*
 * Caches pictures of a rig's parts and paints the posed figure from them. Several neighbouring
 * parts that turn with the same node are composed into one surface in that node's frame, so a turn
 * only changes the matrix the surface is painted with. A new scale goes through Advance, which
 * queues jobs and collects pictures, then TakeReady, which hands them over, then Draw, which puts
 * them in place. Draw first finds what each run covers fully, then paints the runs back to front.
 */
#include "engine/puppet/PartSurfaces.h"

#include <librsvg/rsvg.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <thread>

#include "engine/base/Files.h"
#include "engine/puppet/AffineBlit.h"

namespace engine::puppet {

namespace {

constexpr int kMargin = 2;  // pixels around a run's ink, as PartRasterizer leaves round a part's

// The tolerance is relative: 2 and 2.0001 are the same scale, 2 and 2.001 are not. Zero stands for
// no scale and as `a` matches nothing, not even zero.
bool SameScale(double a, double b) {
    return a > 0 && std::abs(a - b) <= a * 1e-4;
}

// Device-space bounding box of a box under a matrix.
void DeviceBounds(const cairo_matrix_t& m, double x, double y, double w, double h, double out[4]) {
    double xs[4] = {x, x + w, x, x + w}, ys[4] = {y, y, y + h, y + h};
    out[0] = out[1] = INFINITY;
    out[2] = out[3] = -INFINITY;
    for (int i = 0; i < 4; ++i) {
        cairo_matrix_transform_point(&m, &xs[i], &ys[i]);
        out[0] = std::min(out[0], xs[i]);
        out[1] = std::min(out[1], ys[i]);
        out[2] = std::max(out[2], xs[i]);
        out[3] = std::max(out[3], ys[i]);
    }
}

// Device pixels surely inside the bands once mapped by `m` (a turn under 45 degrees, any
// positive scale): for each band, the upright box inside its turned outline.
void CoveredPixels(const std::vector<PixelRect>& bands, const cairo_matrix_t& m,
                   std::vector<PixelRect>& out) {
    // The corner names below hold only while left stays left and top stays top, so a mirrored or
    // steeper matrix yields no boxes and nothing is skipped on its account.
    if (m.xx <= 0 || m.yy <= 0 || std::abs(m.yx) >= m.xx || std::abs(m.xy) >= m.yy) return;
    for (const PixelRect& b : bands) {
        double x[4] = {double(b.x0), double(b.x1), double(b.x0), double(b.x1)};
        double y[4] = {double(b.y0), double(b.y0), double(b.y1), double(b.y1)};
        // With xx and yy 1, yx 0.1 and xy -0.1, a band from (0, 0) to (100, 20) has its corners at
        // (0, 0), (100, 10), (-2, 20) and (98, 30), and the box inside is (0, 10) to (98, 20).
        // Rounding goes inwards so that a partly covered pixel is left out.
        for (int k = 0; k < 4; ++k) cairo_matrix_transform_point(&m, &x[k], &y[k]);
        // 0 top-left, 1 top-right, 2 bottom-left, 3 bottom-right.
        const PixelRect r{
            int(std::ceil(std::max(x[0], x[2]))), int(std::ceil(std::max(y[0], y[1]))),
            int(std::floor(std::min(x[1], x[3]))), int(std::floor(std::min(y[2], y[3])))};
        if (r.x1 > r.x0 && r.y1 > r.y0) out.push_back(r);
    }
}

}  // namespace

PartSurfaces::PartSurfaces(const std::filesystem::path& svgFile, const Rig& rig)
    : _svgWidth(rig.width), _svgHeight(rig.height) {
    try {
        _svgBytes = ReadFileBytes(svgFile);
    } catch (const std::exception& e) {
        throw std::runtime_error(svgFile.string() + ": " + e.what());
    }
    ErrorPtr error;
    _handle.reset(rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(_svgBytes.data()),
                                            _svgBytes.size(), ErrorOut(error)));
    if (!_handle)
        throw std::runtime_error(svgFile.string() + ": " + MessageOf(error, "unknown error"));
    _parts.resize(rig.nodes.size());
    _runOf.assign(rig.nodes.size(), -1);
    // RasterPart renders with the same viewport, so ink boxes and pictures share one coordinate
    // system.
    const RsvgRectangle viewport{0, 0, _svgWidth, _svgHeight};
    for (size_t i = 0; i < rig.nodes.size(); ++i) {
        const auto& node = rig.nodes[i];
        if (!node.draw) continue;
        const std::string id = "#" + node.svgId;
        if (!rsvg_handle_has_sub(_handle.get(), id.c_str())) {
            throw std::runtime_error(svgFile.string() + ": no element \"" + node.svgId +
                                     "\" for node \"" + node.id + "\"");
        }
        RsvgRectangle ink{}, logical{};
        if (!rsvg_handle_get_geometry_for_layer(_handle.get(), id.c_str(), &viewport, &ink,
                                                &logical, ErrorOut(error))) {
            throw std::runtime_error(svgFile.string() + ": element \"" + node.svgId +
                                     "\": " + MessageOf(error, "unknown error"));
        }
        _parts[i].ink = {ink.x, ink.y, ink.width, ink.height};
    }
    // Runs: drawn nodes in draw order, split where the node they turn with changes (the
    // nearest node, themselves included, that binds a rotation). Within a run parts only
    // shift and scale against each other, which composes cheaply; the turn is done once.
    for (size_t i = 0; i < rig.nodes.size(); ++i) {
        if (!rig.nodes[i].draw) continue;
        int bone = int(i);
        // Walks up from the node itself; -1 means no node on the way to the root binds a rotation.
        while (bone >= 0 && rig.nodes[size_t(bone)].rotate.empty()) {
            bone = rig.nodes[size_t(bone)].parent;
        }
        // Only neighbours join: bones 3, 3, 5, 3 give three runs, since merging the last part with
        // the first two would move it behind the part on bone 5.
        if (_runs.empty() || _runs.back().bone != bone) {
            _runs.emplace_back();
            _runs.back().bone = bone;
        }
        _runs.back().nodes.push_back(i);
        _runOf[i] = int(_runs.size()) - 1;
    }
}

// The root of the area factor: a turn leaves it alone, a stretch of 2 by 8 gives 4, and a matrix
// squashed flat gives 0.
double PartSurfaces::ScaleOf(const cairo_matrix_t& m) {
    return std::sqrt(std::abs(m.xx * m.yy - m.xy * m.yx));
}

// Rasterises on the calling thread if the part has no picture, or if its scale is off and no
// settling time is set. A part without ink can come back without a picture, so callers rule that
// out beforehand.
PartSurfaces::Part& PartSurfaces::Ensure(const Rig& rig, size_t node, double scale) {
    Part& part = _parts[node];
    if (part.ink.Empty() || (part.shown.surface && SameScale(part.shown.scale, scale))) return part;
    // After a rescale the old picture stands in, stretched, while Advance rasterises the new.
    if (part.shown.surface && _settleSeconds > 0) return part;
    Raster(rig, node, scale);
    Swap(part);
    return part;
}

PartJob PartSurfaces::JobFor(const Rig& rig, size_t node, double scale) const {
    const Box& ink = _parts[node].ink;
    return {node, rig.nodes[node].svgId, ink.x, ink.y, ink.width, ink.height, scale};
}

void PartSurfaces::Raster(const Rig& rig, size_t node, double scale) {
    Part& part = _parts[node];
    part.next = RasterPart(_handle.get(), _svgWidth, _svgHeight, JobFor(rig, node, scale));
    part.ready = false;
}

// Clearing both flags with the move keeps a later Draw from swapping the now empty `next` in over
// a good picture.
void PartSurfaces::Swap(Part& part) {
    part.shown = std::move(part.next);
    part.next = {};
    part.ready = part.swap = false;
    ++_renders;
}

// Asking comes first: it stamps parts with the newest scale, by which CollectWorkers then tells a
// late picture of an older scale and drops it.
void PartSurfaces::Advance(const Rig& rig, const RigPose& pose, double deviceScale, double now) {
    const double scale = RenderScale(deviceScale, now);
    AskWorkers(rig, pose, scale);
    CollectWorkers(scale);
}

// Queues jobs for visible parts whose picture has another scale, and keeps `_pending` set while
// there are such parts. A part that has no picture yet is passed over, since Ensure rasterises it
// when it is first drawn.
void PartSurfaces::AskWorkers(const Rig& rig, const RigPose& pose, double scale) {
    _pending = false;
    for (size_t i = 0; i < rig.nodes.size(); ++i) {
        Part& part = _parts[i];
        const auto& state = pose.Node(i);
        if (!rig.nodes[i].draw || !part.shown.surface || SameScale(part.shown.scale, scale)) continue;
        if (!state.visible || state.opacity <= 0) continue;  // when it shows
        _pending = true;
        if (SameScale(part.asked, scale)) continue;
        if ((part.ready || part.swap) && SameScale(part.next.scale, scale)) continue;
        if (!_workers) {
            // hardware_concurrency may return 0; the clamp turns the resulting -1 into one worker.
            const int cores = int(std::thread::hardware_concurrency());
            _workers = std::make_unique<PartRasterizer>(_svgBytes, _svgWidth, _svgHeight,
                                                        std::clamp(cores - 1, 1, kWorkers));
        }
        if (!SameScale(_askedScale, scale)) {
            // A newer scale: what was asked for the last one need not be done any more.
            _workers->DropQueued();
            _askedScale = scale;
        }
        // Withdraws a picture of an older scale that was about to be shown.
        part.ready = part.swap = false;
        part.asked = scale;
        _workers->Submit(JobFor(rig, i, scale));
    }
}

void PartSurfaces::CollectWorkers(double scale) {
    if (!_workers) return;
    for (auto& done : _workers->TakeDone()) {
        Part& part = _parts[done.node];
        if (!SameScale(part.asked, done.picture.scale)) continue;  // asked again since
        part.asked = 0;
        part.next = std::move(done.picture);
    }
    // A run's parts show together, so that it is composed anew once.
    for (const Run& run : _runs) {
        const bool waiting = std::any_of(run.nodes.begin(), run.nodes.end(),
                                         [this](size_t i) { return _parts[i].asked > 0; });
        if (waiting) continue;
        for (const size_t i : run.nodes) {
            Part& part = _parts[i];
            // `swap` means TakeReady has reported the picture already; marking it ready again
            // would report it twice.
            if (part.next.surface && !part.swap && SameScale(part.next.scale, scale)) {
                part.ready = true;
            }
        }
    }
}

void PartSurfaces::WaitForWorkers() {
    if (_workers) _workers->Wait();
}

// Moves pictures from `ready` to `swap` and names their nodes. The old pictures stay up until the
// next Draw, so the caller learns which nodes are about to change before they do.
std::vector<size_t> PartSurfaces::TakeReady() {
    std::vector<size_t> nodes;
    for (size_t i = 0; i < _parts.size(); ++i) {
        if (!_parts[i].ready) continue;
        _parts[i].ready = false;
        _parts[i].swap = true;
        nodes.push_back(i);
    }
    return nodes;
}

// Rasterises on the calling thread whatever the settling time, hidden parts included, so showing
// one later at this scale needs no rasterising.
void PartSurfaces::Prepare(const Rig& rig, double scale) {
    for (size_t i = 0; i < rig.nodes.size(); ++i) {
        Part& part = _parts[i];
        if (!rig.nodes[i].draw || part.ink.Empty()) continue;
        if (part.shown.surface && SameScale(part.shown.scale, scale)) continue;
        Raster(rig, i, scale);
        Swap(part);
    }
}

// Needs a part that has a picture, as it divides by the picture's scale.
cairo_matrix_t PartSurfaces::PartMatrix(const Part& part, const cairo_matrix_t& world,
                                        const cairo_matrix_t& device) const {
    cairo_matrix_t surfaceToSvg;
    cairo_matrix_init_scale(&surfaceToSvg, 1 / part.shown.scale, 1 / part.shown.scale);
    // Cairo applies the later call first: with x 18 and scale 2, pixel 5 becomes 23 and then 11.5
    // SVG units.
    cairo_matrix_translate(&surfaceToSvg, part.shown.x, part.shown.y);
    cairo_matrix_t toModel, out;
    cairo_matrix_multiply(&toModel, &surfaceToSvg, &world);
    cairo_matrix_multiply(&out, &toModel, &device);
    return out;
}

// Leaves the context's matrix changed when cairo does the painting, which is why callers reset it
// to identity afterwards. `covered` is used by the affine blit only; the cairo path paints
// everything.
void PartSurfaces::Paint(cairo_t* cr, cairo_surface_t* surface, const cairo_matrix_t& m,
                         double alpha, std::span<const PixelRect> covered) const {
    // At the cache's own scale with a whole-pixel offset the blit needs no filtering.
    const bool exact = std::abs(m.xx - 1) < 1e-6 && std::abs(m.yy - 1) < 1e-6 &&
                       std::abs(m.xy) < 1e-6 && std::abs(m.yx) < 1e-6 &&
                       std::abs(m.x0 - std::round(m.x0)) < 1e-3 &&
                       std::abs(m.y0 - std::round(m.y0)) < 1e-3;
    // Turned parts: pixman's general affine path is the slow one; ours is quicker.
    const bool turned = std::abs(m.xy) > 1e-9 || std::abs(m.yx) > 1e-9;
    if (turned && AffineBlitOver(cr, surface, m, alpha, covered)) return;
    cairo_set_matrix(cr, &m);
    cairo_set_source_surface(cr, surface, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr),
                             exact ? CAIRO_FILTER_NEAREST : CAIRO_FILTER_BILINEAR);
    if (alpha >= 1) {
        cairo_paint(cr);
    } else {
        cairo_paint_with_alpha(cr, alpha);
    }
}

// `world` and `clipWorld` must map into the same space, the model's or a bone's, from which
// `device` goes on to the pixels.
void PartSurfaces::DrawPart(cairo_t* cr, const Rig& rig, size_t node, const cairo_matrix_t& world,
                            const cairo_matrix_t* clipWorld, const cairo_matrix_t& device,
                            double opacity, double scale) {
    const Part& part = Ensure(rig, node, scale);
    const cairo_matrix_t m = PartMatrix(part, world, device);
    const int clip = rig.nodes[node].clip;
    if (clip < 0 || !clipWorld) {
        Paint(cr, part.shown.surface.get(), m, opacity);
        cairo_identity_matrix(cr);
        return;
    }
    // Clipped: compose in a small group, then mask it with the clip node's alpha.
    if (_parts[size_t(clip)].ink.Empty()) return;
    const Part& mask = Ensure(rig, size_t(clip), scale);
    const cairo_matrix_t maskMatrix = PartMatrix(mask, *clipWorld, device);
    double maskBox[4];
    cairo_matrix_t maskToDevice;
    cairo_matrix_multiply(&maskToDevice, clipWorld, &device);
    DeviceBounds(maskToDevice, mask.ink.x, mask.ink.y, mask.ink.width, mask.ink.height, maskBox);
    cairo_save(cr);
    cairo_identity_matrix(cr);
    // push_group makes surfaces the size of the clip, so this rectangle bounds the cost. Whole
    // pixels keep the clip's own edges from being antialiased.
    cairo_rectangle(cr, std::floor(maskBox[0]), std::floor(maskBox[1]),
                    std::ceil(maskBox[2]) - std::floor(maskBox[0]),
                    std::ceil(maskBox[3]) - std::floor(maskBox[1]));
    cairo_clip(cr);
    if (opacity < 1) cairo_push_group(cr);  // the fade applies to the masked result
    cairo_push_group(cr);
    Paint(cr, part.shown.surface.get(), m, 1);
    cairo_identity_matrix(cr);
    cairo_pop_group_to_source(cr);
    // The source was fixed under the identity matrix, so setting a matrix now moves only the mask.
    cairo_set_matrix(cr, &maskMatrix);
    cairo_mask_surface(cr, mask.shown.surface.get(), 0, 0);
    if (opacity < 1) {
        cairo_identity_matrix(cr);
        cairo_pop_group_to_source(cr);
        cairo_paint_with_alpha(cr, opacity);
    }
    cairo_restore(cr);
}

namespace {

// Node frame -> bone frame.
cairo_matrix_t OnBone(const cairo_matrix_t& world, const cairo_matrix_t* boneInverse) {
    if (!boneInverse) return world;
    cairo_matrix_t m;
    // Undoing the bone's own transform leaves how the node sits relative to it, which stays the
    // same while the bone turns or moves and carries the node along.
    cairo_matrix_multiply(&m, &world, boneInverse);
    return m;
}

// shown, opacity, 4 corners, 4 corners of the clip, the scales the part and its clip have
constexpr size_t kKeySlots = 20;

}  // namespace

// Describes how the run looks in its bone's frame, in pixels at `scale`, so that keys match while
// the bone carries its parts rigidly. An empty key means the bone's matrix has no inverse.
std::vector<double> PartSurfaces::RunKey(const Rig& rig, const RigPose& pose, const Run& run,
                                         double scale) const {
    cairo_matrix_t boneInverse{1, 0, 0, 1, 0, 0};
    const bool hasBone = run.bone >= 0;
    if (hasBone) {
        boneInverse = pose.Node(size_t(run.bone)).world;
        if (cairo_matrix_invert(&boneInverse) != CAIRO_STATUS_SUCCESS) return {};
    }
    std::vector<double> key(run.nodes.size() * kKeySlots, 0);
    auto corners = [&](size_t node, const cairo_matrix_t& onBone, double* out) {
        const Box& b = _parts[node].ink;
        const double xs[4] = {b.x, b.x + b.width, b.x, b.x + b.width};
        const double ys[4] = {b.y, b.y, b.y + b.height, b.y + b.height};
        for (int k = 0; k < 4; ++k) {
            double x = xs[k], y = ys[k];
            cairo_matrix_transform_point(&onBone, &x, &y);
            out[2 * k] = x * scale;
            out[2 * k + 1] = y * scale;
        }
    };
    for (size_t n = 0; n < run.nodes.size(); ++n) {
        const size_t i = run.nodes[n];
        const auto& state = pose.Node(i);
        double* slot = &key[n * kKeySlots];
        // The slots stay zero, so a hidden part can move about without causing a recomposition.
        if (!state.visible || state.opacity <= 0 || _parts[i].ink.Empty()) continue;
        slot[0] = 1;
        slot[1] = state.opacity;
        corners(i, OnBone(state.world, hasBone ? &boneInverse : nullptr), slot + 2);
        slot[18] = _parts[i].shown.scale;
        if (const int c = rig.nodes[i].clip; c >= 0) {
            corners(size_t(c), OnBone(pose.Node(size_t(c)).world, hasBone ? &boneInverse : nullptr),
                    slot + 10);
            slot[19] = _parts[size_t(c)].shown.scale;
        }
    }
    return key;
}

namespace {

// Whether every part still sits where it was composed, within a quarter pixel.
bool SameKey(const std::vector<double>& a, const std::vector<double>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        const size_t slot = i % kKeySlots;
        // Shown flags and scales must match exactly, opacity to half a step of 8 bits and corners
        // to 0.25 pixel. At scale 2 a shift of 0.1 units is 0.2 pixels and passes, one of 0.2 is
        // 0.4 and fails. The stored key dates from the last composition, not the last frame, so
        // slow drift adds up until it counts.
        const double tolerance = slot == 0 || slot >= 18 ? 0 : slot == 1 ? 0.5 / 255 : 0.25;
        if (std::abs(a[i] - b[i]) > tolerance) return false;
    }
    return true;
}

}  // namespace

void PartSurfaces::Compose(const Rig& rig, const RigPose& pose, Run& run, double scale) {
    ++_recompositions;
    run.key = RunKey(rig, pose, run, scale);
    run.scale = scale;
    run.surface.reset();
    run.empty = true;
    if (run.key.empty()) return;  // the bone is squashed flat: nothing shows
    // Bounds on the bone, in scaled pixels: the key holds every shown part's corners.
    double box[4] = {INFINITY, INFINITY, -INFINITY, -INFINITY};
    for (size_t n = 0; n < run.nodes.size(); ++n) {
        const double* slot = &run.key[n * kKeySlots];
        if (slot[0] == 0) continue;
        // The clip's corners are left out, since a clip can only make a part smaller.
        for (int k = 0; k < 4; ++k) {
            box[0] = std::min(box[0], slot[2 + 2 * k]);
            box[1] = std::min(box[1], slot[3 + 2 * k]);
            box[2] = std::max(box[2], slot[2 + 2 * k]);
            box[3] = std::max(box[3], slot[3 + 2 * k]);
        }
    }
    // With every part hidden the box is still inside out, infinity to minus infinity, and the run
    // counts as empty.
    run.empty = !(box[2] > box[0] && box[3] > box[1]);
    if (run.empty) return;
    run.originX = int(std::floor(box[0])) - kMargin;
    run.originY = int(std::floor(box[1])) - kMargin;
    // A box from 10.3 to 50.6 gives origin 8 and width 51 + 2 - 8 = 45.
    const int w = int(std::ceil(box[2])) + kMargin - run.originX;
    const int h = int(std::ceil(box[3])) + kMargin - run.originY;
    run.surface.reset(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h));
    ContextPtr context(cairo_create(run.surface.get()));
    cairo_t* cr = context.get();
    cairo_matrix_t boneToSurface;
    cairo_matrix_init_translate(&boneToSurface, -run.originX, -run.originY);
    cairo_matrix_scale(&boneToSurface, scale, scale);
    cairo_matrix_t boneInverse{1, 0, 0, 1, 0, 0};
    const bool hasBone = run.bone >= 0;
    if (hasBone) {
        boneInverse = pose.Node(size_t(run.bone)).world;
        // Needs no check: RunKey inverted the same matrix, and a failure there would have left the
        // key empty.
        cairo_matrix_invert(&boneInverse);
    }
    for (size_t n = 0; n < run.nodes.size(); ++n) {
        if (run.key[n * kKeySlots] == 0) continue;
        const size_t i = run.nodes[n];
        const auto& state = pose.Node(i);
        const cairo_matrix_t world = OnBone(state.world, hasBone ? &boneInverse : nullptr);
        const int c = rig.nodes[i].clip;
        cairo_matrix_t clipWorld{1, 0, 0, 1, 0, 0};
        if (c >= 0)
            clipWorld = OnBone(pose.Node(size_t(c)).world, hasBone ? &boneInverse : nullptr);
        DrawPart(cr, rig, i, world, c >= 0 ? &clipWorld : nullptr, boneToSurface, state.opacity,
                 scale);
    }
    // The context goes first and the flush second, so all drawing is in memory when OpaqueBands
    // reads it.
    context.reset();
    cairo_surface_flush(run.surface.get());
    run.opaque = OpaqueBands(run.surface.get());
    // Ensure may have rasterised parts while they were drawn. Scale slots compare exactly, so the
    // key from before would trigger another composition on the next draw.
    run.key = RunKey(rig, pose, run, scale);  // with the scales the parts have now
}

// The scale the run's pictures share, hidden parts included. Pictures at 2 with `scale` 3 give 2,
// so the run is kept and stretched; pictures at 2 and 3 mixed give 3.
double PartSurfaces::PictureScale(const Run& run, double scale) const {
    double common = 0;
    for (const size_t i : run.nodes) {
        const double s = _parts[i].shown.scale;
        if (s <= 0) continue;  // not rasterised yet: it will be at `scale`
        if (common > 0 && !SameScale(common, s)) return scale;
        common = s;
    }
    return common > 0 ? common : scale;
}

// Finds what to paint for a run and where: the surface, its matrix to the device, its opaque bands
// and its opacity. On the way it rasterises and composes what is out of date. On false nothing is
// to be painted and the outputs must not be used.
bool PartSurfaces::PlaceRun(const Rig& rig, const RigPose& pose, Run& run,
                            const cairo_matrix_t& device, double alpha, double scale,
                            const double clip[4], cairo_matrix_t& m, cairo_surface_t*& surface,
                            const std::vector<PixelRect>*& opaque, double& opacity) {
    auto outside = [&](const cairo_matrix_t& toDevice, double x, double y, double w, double h) {
        double box[4];
        DeviceBounds(toDevice, x, y, w, h, box);
        return box[2] < clip[0] || box[0] > clip[2] || box[3] < clip[1] || box[1] > clip[3];
    };
    if (run.nodes.size() == 1) {
        const size_t i = run.nodes[0];
        const auto& state = pose.Node(i);
        const Box& ink = _parts[i].ink;
        if (!state.visible || state.opacity <= 0 || ink.Empty()) return false;
        cairo_matrix_t toDevice;
        cairo_matrix_multiply(&toDevice, &state.world, &device);
        // Tested before Ensure so that a part outside the clip is not rasterised.
        if (outside(toDevice, ink.x, ink.y, ink.width, ink.height)) return false;
        const Part& part = Ensure(rig, i, scale);
        m = PartMatrix(part, state.world, device);
        surface = part.shown.surface.get();
        opaque = &part.shown.opaque;
        opacity = state.opacity * alpha;
        return true;
    }
    // Composed at the scale its pictures have: a new scale recomposes it once, when they all
    // have come from the workers; until then it is drawn stretched. (Without a wait to settle
    // its parts are rasterised at once.)
    const double at = _settleSeconds > 0 ? PictureScale(run, scale) : scale;
    if (run.scale == 0 || !SameScale(run.scale, at) ||
        !SameKey(run.key, RunKey(rig, pose, run, at))) {
        Compose(rig, pose, run, at);
    }
    if (run.empty) return false;
    cairo_matrix_t surfaceToBone;
    cairo_matrix_init_scale(&surfaceToBone, 1 / run.scale, 1 / run.scale);
    cairo_matrix_translate(&surfaceToBone, run.originX, run.originY);
    cairo_matrix_t boneToDevice = device;
    if (run.bone >= 0)
        cairo_matrix_multiply(&boneToDevice, &pose.Node(size_t(run.bone)).world, &device);
    cairo_matrix_multiply(&m, &surfaceToBone, &boneToDevice);
    // Tested only after composing, because the surface's size comes out of that.
    if (outside(m, 0, 0, cairo_image_surface_get_width(run.surface.get()),
                cairo_image_surface_get_height(run.surface.get()))) {
        return false;
    }
    surface = run.surface.get();
    opaque = &run.opaque;
    // The parts' own opacities are already in the composed surface.
    opacity = alpha;
    return true;
}

void PartSurfaces::DrawRun(cairo_t* cr, const Rig& rig, const RigPose& pose, Run& run,
                           const cairo_matrix_t& device, double alpha, double scale,
                           const double clip[4], std::span<const PixelRect> covered) {
    if (run.nodes.size() == 1) {
        const size_t i = run.nodes[0];
        const auto& state = pose.Node(i);
        cairo_matrix_t m;
        cairo_surface_t* surface = nullptr;
        const std::vector<PixelRect>* opaque = nullptr;
        double opacity = 0;
        if (!PlaceRun(rig, pose, run, device, alpha, scale, clip, m, surface, opaque, opacity))
            return;
        const int c = rig.nodes[i].clip;
        // The cached picture is unclipped, so a clipped part goes through DrawPart, which masks
        // it; `covered` plays no role there.
        if (c >= 0) {
            DrawPart(cr, rig, i, state.world, &pose.Node(size_t(c)).world, device, opacity, scale);
            return;
        }
        Paint(cr, surface, m, opacity, covered);
        cairo_identity_matrix(cr);
        return;
    }
    cairo_matrix_t m;
    cairo_surface_t* surface = nullptr;
    const std::vector<PixelRect>* opaque = nullptr;
    double opacity = 0;
    if (!PlaceRun(rig, pose, run, device, alpha, scale, clip, m, surface, opaque, opacity)) return;
    Paint(cr, surface, m, opacity, covered);
    cairo_identity_matrix(cr);
}

// Holds on to the old scale until a new one has stood still for `_settleSeconds`, so a zoom does
// not rasterise at each step. With 0.25 s, a change from 1 to 2 at 5.0 still returns 1 at 5.1 and
// returns 2 at 5.25. A different target restarts the wait; the first call and a return to the old
// scale take effect at once.
double PartSurfaces::RenderScale(double deviceScale, double now) {
    if (_settleSeconds <= 0 || _renderScale <= 0 || SameScale(_renderScale, deviceScale)) {
        _renderScale = deviceScale;
        _pendingScale = 0;
        return _renderScale;
    }
    if (!SameScale(_pendingScale, deviceScale)) {
        _pendingScale = deviceScale;
        _pendingSince = now;
    }
    if (now - _pendingSince >= _settleSeconds) {
        _renderScale = deviceScale;
        _pendingScale = 0;
    }
    return _renderScale;
}

// Tells whether RenderScale would switch now, without touching its state, so keep the two
// conditions in step.
bool PartSurfaces::SettlesNow(double deviceScale, double now) const {
    if (_renderScale <= 0 || SameScale(_renderScale, deviceScale)) return false;
    return _settleSeconds <= 0 ||
           (SameScale(_pendingScale, deviceScale) && now - _pendingSince >= _settleSeconds);
}

bool PartSurfaces::WouldRerender(double deviceScale, double now) const {
    return _pending || SettlesNow(deviceScale, now);
}

void PartSurfaces::Draw(cairo_t* cr, const Rig& rig, const RigPose& pose, double alpha,
                        double now) {
    if (alpha <= 0) return;
    cairo_matrix_t device;
    cairo_get_matrix(cr, &device);
    if (ScaleOf(device) <= 0) return;
    // Waiting to settle, the scale changes in Advance only, whose caller damages for it.
    const double scale =
        _settleSeconds > 0 && _renderScale > 0 ? _renderScale : RenderScale(ScaleOf(device), now);
    // Done before any run is placed, because the keys compared there hold the scales of the shown
    // pictures.
    for (Part& part : _parts) {
        if (part.swap) Swap(part);
    }
    cairo_save(cr);
    // Clip extents come out in the current matrix's units; identity makes them the device pixels
    // PlaceRun compares with.
    cairo_identity_matrix(cr);
    double clip[4];
    cairo_clip_extents(cr, &clip[0], &clip[1], &clip[2], &clip[3]);
    // What each run paints fully opaque, so the turned pictures behind it can leave that be.
    _covered.clear();
    _coveredFrom.assign(_runs.size() + 1, 0);
    for (size_t r = 0; r < _runs.size(); ++r) {
        _coveredFrom[r] = _covered.size();
        if (!_skipCovered) continue;
        Run& run = _runs[r];
        // The opaque bands are those of the unclipped picture and would claim pixels the clip
        // removes.
        if (run.nodes.size() == 1 && rig.nodes[run.nodes[0]].clip >= 0) continue;
        cairo_matrix_t m;
        cairo_surface_t* surface = nullptr;
        const std::vector<PixelRect>* opaque = nullptr;
        double opacity = 0;
        // A faded run lets what is behind it show, so only full opacity counts. What PlaceRun
        // composes here is reused when DrawRun calls it again.
        if (PlaceRun(rig, pose, run, device, alpha, scale, clip, m, surface, opaque, opacity) &&
            opacity >= 1) {
            CoveredPixels(*opaque, m, _covered);
        }
    }
    _coveredFrom[_runs.size()] = _covered.size();
    for (size_t r = 0; r < _runs.size(); ++r) {
        // Run r skips what the runs after it cover, as those are painted over it. If three runs
        // add 3, 0 and 2 boxes, the starts are 0, 3, 3 and 5: the first two runs get the last 2
        // boxes, the third gets none.
        const std::span<const PixelRect> covered(_covered.data() + _coveredFrom[r + 1],
                                                 _covered.size() - _coveredFrom[r + 1]);
        DrawRun(cr, rig, pose, _runs[r], device, alpha, scale, clip, covered);
    }
    cairo_restore(cr);
}

}  // namespace engine::puppet
