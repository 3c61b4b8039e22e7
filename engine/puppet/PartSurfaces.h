#pragma once

#include <cairo.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/puppet/AffineBlit.h"
#include "engine/puppet/PartRasterizer.h"
#include "engine/puppet/Rig.h"
#include "engine/puppet/RigPose.h"
#include "engine/render/Handles.h"

namespace engine::puppet {

// The rig's SVG and one cached picture per drawn node. Each part is rasterised by librsvg once
// for an output scale (pixels per model unit) into a surface the size of its ink plus a margin;
// every frame only composes those surfaces with the pose's transforms. Consecutive parts that
// turn with the same node (the face with the head) are also kept composed together in that
// node's frame, so a sway resamples one picture, not every part; that picture is composed again
// only when a part shifts against it, changes opacity or shows or hides.
class PartSurfaces {
  public:
    // Throws std::runtime_error naming the file: unreadable SVG, or a drawn node whose element
    // the SVG lacks.
    PartSurfaces(const std::filesystem::path& svgFile, const Rig& rig);
    PartSurfaces(const PartSurfaces&) = delete;
    PartSurfaces& operator=(const PartSurfaces&) = delete;

    // Draws the visible nodes back to front. The context's matrix maps model units to the
    // device; `alpha` multiplies every part's opacity. Parts outside the clip are skipped.
    void Draw(cairo_t* cr, const Rig& rig, const RigPose& pose, double alpha, double now = 0);
    // Rasterises every drawn part for that scale now (else parts render when first drawn).
    void Prepare(const Rig& rig, double scale);

    // A node's ink box in model units (its own SVG frame, before the pose); empty for bones and
    // for elements that draw nothing.
    struct Box {
        double x = 0, y = 0, width = 0, height = 0;
        bool Empty() const { return width <= 0 || height <= 0; }
    };
    const Box& Ink(size_t node) const { return _parts[node].ink; }
    // How many part rasterisations happened so far (each costs a librsvg render).
    uint64_t Renders() const { return _renders; }
    // How many times a bone's parts were composed together anew.
    uint64_t Recompositions() const { return _recompositions; }

    // While the output scale keeps changing (a window being resized), draw the pictures of
    // the old scale stretched, and rasterise anew only once a scale has held this long (by the
    // `now` given to Draw). 0: rasterise at once.
    void SetSettleSeconds(double seconds) { _settleSeconds = seconds; }
    // Once a new scale has settled, hands the shown parts to worker threads to rasterise for
    // it, back to front, and takes the pictures they finished. Those of parts composed together
    // come out together, so each such picture is composed anew once. Finished pictures wait for
    // TakeReady; meanwhile the old ones are drawn stretched. Call it every frame while
    // WouldRerender.
    void Advance(const Rig& rig, const RigPose& pose, double deviceScale, double now);
    // Blocks until the workers have finished what they were given (tests, benchmarks).
    void WaitForWorkers();
    // At most this many worker threads (fewer on a machine with fewer cores to spare).
    static constexpr int kWorkers = 2;
    // Nodes whose new pictures are done: the next Draw shows them (damage their boxes).
    std::vector<size_t> TakeReady();
    // Whether the scale parts are rasterised at changes with the next Advance.
    bool SettlesNow(double deviceScale, double now) const;
    // That, or parts still to rasterise or to show anew.
    bool WouldRerender(double deviceScale, double now) const;

    // Turned pictures skip the pixels an opaque part in front of them paints over anyway (on
    // by default; off only to compare).
    void SetSkipCovered(bool skip) { _skipCovered = skip; }

    // Pixels per model unit for a model -> device matrix.
    static double ScaleOf(const cairo_matrix_t& m);

  private:
    // Parts and runs own their pictures: they move, never copy.
    struct Part {
        Box ink;
        PartPicture shown;  // what Draw uses
        PartPicture next;   // the picture for a new scale, once rasterised
        bool ready = false;  // `next` is done
        bool swap = false;   // the next Draw shows it
        double asked = 0;    // the scale a worker is rasterising it at; 0: none
    };

    // Drawn nodes next to each other in draw order that turn with the same node.
    struct Run {
        std::vector<size_t> nodes;
        int bone = -1;  // the node they turn with; -1: the model root
        SurfacePtr surface;
        double scale = 0;
        int originX = 0, originY = 0;  // surface pixel (0, 0) in scaled bone-frame pixels
        std::vector<double> key;       // where each part sat on the bone when composed
        bool empty = true;
        std::vector<PixelRect> opaque;
    };

    // The scale parts are rasterised at now, given the device's (which may wait to settle).
    double RenderScale(double deviceScale, double now);
    Part& Ensure(const Rig& rig, size_t node, double scale);
    PartJob JobFor(const Rig& rig, size_t node, double scale) const;
    // Rasterises the node's picture for `scale` into `next`, here and now.
    void Raster(const Rig& rig, size_t node, double scale);
    // Hands the parts shown at the new scale to the workers; takes what they finished.
    void AskWorkers(const Rig& rig, const RigPose& pose, double scale);
    void CollectWorkers(double scale);
    void Swap(Part& part);
    void DrawPart(cairo_t* cr, const Rig& rig, size_t node, const cairo_matrix_t& world,
                  const cairo_matrix_t* clipWorld, const cairo_matrix_t& device, double opacity,
                  double scale);
    // Readies the run's picture for this pose; false when it draws nothing here. `m`: surface
    // -> device; `surface`, `opaque`: the picture (a run's own when it composes several).
    bool PlaceRun(const Rig& rig, const RigPose& pose, Run& run, const cairo_matrix_t& device,
                  double alpha, double scale, const double clip[4], cairo_matrix_t& m,
                  cairo_surface_t*& surface, const std::vector<PixelRect>*& opaque,
                  double& opacity);
    // The one scale a run's pictures have, else `scale`.
    double PictureScale(const Run& run, double scale) const;
    void DrawRun(cairo_t* cr, const Rig& rig, const RigPose& pose, Run& run,
                 const cairo_matrix_t& device, double alpha, double scale, const double clip[4],
                 std::span<const PixelRect> covered);
    // The bone-frame transforms of a run's parts (and their clips) for this pose.
    std::vector<double> RunKey(const Rig& rig, const RigPose& pose, const Run& run,
                               double scale) const;
    void Compose(const Rig& rig, const RigPose& pose, Run& run, double scale);
    // Surface space -> device for a node: device . world . scale(1/s) . translate(origin).
    cairo_matrix_t PartMatrix(const Part& part, const cairo_matrix_t& world,
                              const cairo_matrix_t& device) const;
    void Paint(cairo_t* cr, cairo_surface_t* surface, const cairo_matrix_t& m, double alpha,
               std::span<const PixelRect> covered = {}) const;

    std::string _svgBytes;
    SvgHandlePtr _handle;
    std::unique_ptr<PartRasterizer> _workers;  // started with the first new scale
    double _svgWidth = 0, _svgHeight = 0;
    std::vector<Part> _parts;
    std::vector<Run> _runs;
    std::vector<int> _runOf;  // per node, its run; -1 for nodes that draw nothing
    uint64_t _renders = 0;
    uint64_t _recompositions = 0;
    double _settleSeconds = 0;
    double _renderScale = 0;
    double _askedScale = 0;  // the scale the workers were last asked for
    double _pendingScale = 0;
    double _pendingSince = 0;
    bool _pending = false;  // shown parts of an old scale, after the last Advance
    bool _skipCovered = true;
    std::vector<PixelRect> _covered;  // this frame's, run by run
    std::vector<size_t> _coveredFrom;
};

}  // namespace engine::puppet
