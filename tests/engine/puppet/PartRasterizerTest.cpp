/*
 * Paints parts of the doll on worker threads and compares them, byte for byte, with the same jobs
 * painted on the calling thread. Jobs go in through Submit, Wait blocks until the queue has been
 * worked off, and TakeDone hands over the finished pictures. Wait has to come before TakeDone, or
 * pictures still being painted would be missing.
 */
#include "engine/puppet/PartRasterizer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/base/Files.h"

namespace engine::puppet {
namespace {

const std::filesystem::path kSvg = std::filesystem::path(KELTO_PUPPET_FIXTURE) / "doll.svg";
constexpr double kWidth = 200, kHeight = 400;  // the doll's viewport

PartJob Job(size_t node, const char* id, double scale) {
    // Boxes a little wider than the shapes: the margin is the job's, not the ink's.
    if (std::string(id) == "Body") return {node, id, 60, 180, 80, 200, scale};
    return {node, id, 28.5, 38.5, 143, 143, scale};  // Head, with its stroke
}

// The sizes are compared first because one byte count, from a's stride and height, serves for both
// buffers. Equal widths give equal strides only if both surfaces have the same pixel format.
bool SamePixels(cairo_surface_t* a, cairo_surface_t* b) {
    const int h = cairo_image_surface_get_height(a);
    if (cairo_image_surface_get_width(a) != cairo_image_surface_get_width(b) ||
        h != cairo_image_surface_get_height(b)) {
        return false;
    }
    const size_t bytes = size_t(cairo_image_surface_get_stride(a)) * size_t(h);
    return std::memcmp(cairo_image_surface_get_data(a), cairo_image_surface_get_data(b), bytes) == 0;
}

TEST(PartRasterizer, WorkersPaintWhatTheMainThreadWouldAtEveryScale) {
    const std::string bytes = ReadFileBytes(kSvg);
    ErrorPtr error;
    const SvgHandlePtr here(rsvg_handle_new_from_data(
        reinterpret_cast<const guint8*>(bytes.data()), bytes.size(), ErrorOut(error)));
    ASSERT_TRUE(here);
    std::vector<PartJob> jobs;
    // At 2.37 the box edges fall between pixels (60 * 2.37 = 142.2), so rounding has to agree as
    // well.
    for (double scale : {0.5, 1.0, 2.37}) {
        jobs.push_back(Job(jobs.size(), "Body", scale));
        jobs.push_back(Job(jobs.size(), "Head", scale));
    }
    PartRasterizer workers(bytes, kWidth, kHeight, 2);
    for (const auto& job : jobs) workers.Submit(job);
    workers.Wait();
    const auto done = workers.TakeDone();
    ASSERT_EQ(done.size(), jobs.size());
    std::vector<bool> seen(jobs.size());
    for (const auto& d : done) {
        // Two workers may finish out of order. Each job's node is its index in jobs, which leads
        // back from a picture to its job.
        const PartJob& job = jobs.at(d.node);
        seen[d.node] = true;
        const PartPicture mine = RasterPart(here.get(), kWidth, kHeight, job);
        EXPECT_EQ(d.picture.scale, job.scale);
        EXPECT_EQ(d.picture.x, mine.x);
        EXPECT_EQ(d.picture.y, mine.y);
        EXPECT_TRUE(SamePixels(d.picture.surface.get(), mine.surface.get()))
            << job.svgId << " at " << job.scale;
        EXPECT_EQ(d.picture.opaque.size(), mine.opaque.size());
    }
    // With the count already equal, a job done twice would leave another one's flag false.
    EXPECT_EQ(seen, std::vector<bool>(jobs.size(), true));
    EXPECT_TRUE(workers.TakeDone().empty());  // each picture handed over once
}

TEST(PartRasterizer, DroppedJobsAreNotDoneAndUnreadableBytesGiveNothing) {
    {
        PartRasterizer workers(ReadFileBytes(kSvg), kWidth, kHeight, 1);
        // Big enough that the worker is still on the first when the rest are dropped.
        for (size_t i = 0; i < 20; ++i) workers.Submit(Job(i, "Body", 12));
        workers.DropQueued();
        workers.Wait();
        // How many were finished before the drop depends on timing, so only an upper bound can be
        // checked.
        EXPECT_LT(workers.TakeDone().size(), 20u);
        workers.Submit(Job(0, "Head", 1));  // the queue works on after a drop
        workers.Wait();
        EXPECT_EQ(workers.TakeDone().size(), 1u);
    }
    PartRasterizer broken("<svg", kWidth, kHeight, 1);
    broken.Submit(Job(0, "Body", 1));
    // Has to return even though the job yields no picture.
    broken.Wait();
    EXPECT_TRUE(broken.TakeDone().empty());
}

}  // namespace
}  // namespace engine::puppet
