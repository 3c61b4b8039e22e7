/*
 * Checks AffineBlitOver against cairo's own bilinear painting. The comparison tests draw one
 * picture through one matrix onto two equal targets and compare the pixels: either our blit
 * against cairo, within a small tolerance, or our blit with covered rectangles against the same
 * blit without them, exactly. Clips and groups are set up alike on both sides, so only the paint
 * call differs. The last test checks that the blit returns false for a clip or an operator it does
 * not handle.
 */
#include "engine/puppet/AffineBlit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <utility>

#include "engine/render/Handles.h"

namespace engine::puppet {
namespace {

// A source with soft and hard edges, partly transparent.
SurfacePtr Source() {
    SurfacePtr s(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 120, 90));
    const ContextPtr context(cairo_create(s.get()));
    cairo_t* cr = context.get();
    cairo_arc(cr, 60, 45, 40, 0, 2 * M_PI);
    cairo_set_source_rgba(cr, 0.9, 0.6, 0.4, 0.8);
    cairo_fill(cr);
    // Lies on whole pixels, so its edges are hard, and it fills the picture's own corner, where
    // sampling runs over the border into nothing.
    cairo_rectangle(cr, 0, 0, 30, 20);
    cairo_set_source_rgb(cr, 0.1, 0.3, 0.9);
    cairo_fill(cr);
    return s;
}

// An opaque, light 300 x 240 canvas, so that missing or doubled ink shows. The members initialise
// each other in order: the surface, then its context, then the bare pointer.
struct Target {
    SurfacePtr owner{cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 300, 240)};
    ContextPtr context{cairo_create(owner.get())};
    cairo_t* cr = context.get();
    Target() {
        cairo_set_source_rgb(cr, 0.95, 0.97, 0.98);
        cairo_paint(cr);
    }
    const uint32_t* Pixels() {
        // Cairo may hold back drawing, so it must be flushed before the memory is read. A row is
        // 300 x 4 = 1200 bytes without padding, so pixel (x, y) is at index y * 300 + x.
        cairo_surface_flush(owner.get());
        return reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(owner.get()));
    }
};

// Returns the largest difference in a single colour or alpha byte over the whole target, 0 if they
// are identical: 0xff3040aa against 0xff3042aa gives 2. The bytes become int before the
// subtraction, as an unsigned one would wrap.
int MaxChannelDifference(Target& a, Target& b) {
    int most = 0;
    for (int i = 0; i < 300 * 240; ++i) {
        for (int shift = 0; shift < 32; shift += 8) {
            most = std::max(most, std::abs(int(a.Pixels()[i] >> shift & 0xff) -
                                           int(b.Pixels()[i] >> shift & 0xff)));
        }
    }
    return most;
}

TEST(AffineBlit, MatchesCairosBilinearPaint) {
    const SurfacePtr source = Source();
    struct Case {
        const char* what;
        // The angle is in radians, x and y are where the picture's origin lands in target pixels,
        // and alpha fades the whole picture.
        double angle, scale, x, y, alpha;
        bool clip, group;
    };
    const Case cases[] = {
        {"small turn", 0.026, 1, 80.37, 60.21, 1, false, false},
        // Its sine is tiny but not zero: the row ends land far outside any int.
        {"barely turned", 1e-10, 1, 80.5, 60.5, 1, false, false},
        {"turn and scale", -0.3, 1.3, 120.5, 20.25, 1, false, false},
        {"faded", 0.2, 0.8, 60, 70, 0.5, false, false},
        {"clipped", 0.1, 1, 70.4, 40.8, 1, true, false},
        {"inside a group", 0.15, 1.1, 90.6, 30.3, 0.7, true, true},
        {"partly off the target", 0.4, 1, -40.2, 190.7, 1, false, false},
    };
    for (const auto& c : cases) {
        Target ours, theirs;
        for (Target* t : {&ours, &theirs}) {
            if (c.clip) {
                // A whole-pixel rectangle, the kind of clip the blit handles itself.
                cairo_rectangle(t->cr, 100, 50, 90, 110);
                cairo_clip(t->cr);
            }
            // The group comes after the clip, so its surface covers only the clipped area and
            // starts at (100, 50): the blit has to allow for that offset.
            if (c.group) cairo_push_group(t->cr);
            cairo_matrix_t m;
            // The later calls act on a point first: it is scaled, then turned, then moved. In
            // "turn and scale" the source point (10, 0) becomes (13, 0), then about (12.4, -3.8),
            // and lands near (132.9, 16.4).
            cairo_matrix_init_translate(&m, c.x, c.y);
            cairo_matrix_rotate(&m, c.angle);
            cairo_matrix_scale(&m, c.scale, c.scale);
            if (t == &ours) {
                // The matrix is an argument and the context keeps its own. A refusal ends the
                // test, since there would be no picture to compare.
                ASSERT_TRUE(AffineBlitOver(t->cr, source.get(), m, c.alpha)) << c.what;
            } else {
                cairo_set_matrix(t->cr, &m);
                cairo_set_source_surface(t->cr, source.get(), 0, 0);
                // The filter belongs to the source pattern, so it has to be set after the source,
                // which brings its own default.
                cairo_pattern_set_filter(cairo_get_source(t->cr), CAIRO_FILTER_BILINEAR);
                cairo_paint_with_alpha(t->cr, c.alpha);
                cairo_identity_matrix(t->cr);
            }
            if (c.group) {
                cairo_pop_group_to_source(t->cr);
                cairo_paint(t->cr);
            }
        }
        // Rounding differs by a few levels at most; a misplaced or unclipped picture would not.
        EXPECT_LE(MaxChannelDifference(ours, theirs), 5) << c.what;
    }
}

// Mostly transparent, like a lock of hair in its box: lone pixels at the corners and edges
// and a hairline, which the transparent stretches must not swallow.
SurfacePtr SparseSource() {
    SurfacePtr s(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 100, 70));
    const ContextPtr context(cairo_create(s.get()));
    cairo_t* cr = context.get();
    cairo_set_source_rgb(cr, 0.8, 0.1, 0.2);
    // Columns 0 and 99 and rows 0 and 69 are the outermost of the 100 x 70 picture.
    for (const auto& [x, y] :
         {std::pair{0, 0}, {99, 0}, {0, 69}, {99, 69}, {50, 0}, {0, 35}, {77, 41}}) {
        cairo_rectangle(cr, x, y, 1, 1);
    }
    cairo_fill(cr);
    cairo_move_to(cr, 10, 60);
    cairo_line_to(cr, 90, 12);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    return s;
}

TEST(AffineBlit, SparseInkSurvivesEveryTurn) {
    const SurfacePtr source = SparseSource();
    // Either way round, shallow (long stretches on the same rows) and steep (pixel by pixel).
    for (const double angle : {0.004, -0.004, 0.05, -0.07, 0.11, -0.12, 0.6, -1.2, 2.9}) {
        // At 0.6 neighbouring target pixels lie about 1.67 source pixels apart, so a lone pixel
        // can fall between samples; it must then fade just as in cairo.
        for (const double scale : {1.0, 1.7, 0.6}) {
            Target ours, theirs;
            cairo_matrix_t m;
            // Large turns also leave the target: at 2.9 radians and scale 1.7 the picture's top
            // right corner lands at x = 110.3 - 165.1 = -54.8.
            cairo_matrix_init_translate(&m, 110.3, 80.6);
            cairo_matrix_rotate(&m, angle);
            cairo_matrix_scale(&m, scale, scale);
            ASSERT_TRUE(AffineBlitOver(ours.cr, source.get(), m, 1));
            cairo_set_matrix(theirs.cr, &m);
            cairo_set_source_surface(theirs.cr, source.get(), 0, 0);
            cairo_pattern_set_filter(cairo_get_source(theirs.cr), CAIRO_FILTER_BILINEAR);
            cairo_paint(theirs.cr);
            EXPECT_LE(MaxChannelDifference(ours, theirs), 5) << angle << " x" << scale;
        }
    }
}

TEST(AffineBlit, CoveredPixelsAreLeftAloneAndNoOtherChanges) {
    const SurfacePtr source = Source();
    cairo_matrix_t m;
    cairo_matrix_init_translate(&m, 80.37, 60.21);
    cairo_matrix_rotate(&m, 0.03);
    // A hole in the middle of a row, one at the left edge of the picture, one past its end.
    const PixelRect covered[] = {{120, 70, 150, 90}, {60, 100, 100, 104}, {180, 120, 400, 130}};
    struct Case {
        const char* what;
        bool clip, group;
    };
    for (const Case c : {Case{"plain", false, false}, Case{"clipped", true, false},
                         Case{"inside a group", true, true}}) {
        Target skipped, whole;
        for (Target* t : {&skipped, &whole}) {
            if (c.clip) {
                cairo_rectangle(t->cr, 70, 50, 150, 110);
                cairo_clip(t->cr);
            }
            if (c.group) cairo_push_group(t->cr);
            // An empty span leaves nothing out. The rectangles count from the target's corner even
            // inside a group, whose surface starts at the clip's corner.
            ASSERT_TRUE(AffineBlitOver(t->cr, source.get(), m, 1,
                                       t == &skipped ? covered : std::span<const PixelRect>{}));
            if (c.group) {
                cairo_pop_group_to_source(t->cr);
                cairo_paint(t->cr);
            }
        }
        // A fresh target holds nothing but the background, so any of its pixels will do for
        // comparison.
        const uint32_t background = Target().Pixels()[0];
        int inside = 0, wrong = 0;
        for (int y = 0; y < 240; ++y) {
            for (int x = 0; x < 300; ++x) {
                const bool under =
                    std::any_of(std::begin(covered), std::end(covered), [&](const PixelRect& r) {
                        // The right and bottom edges are exclusive: the first rectangle covers 30
                        // x 20 = 600 pixels. The third runs to x = 400, past the 300-pixel target,
                        // so the blit has to cut it off.
                        return x >= r.x0 && x < r.x1 && y >= r.y0 && y < r.y1;
                    });
                const uint32_t a = skipped.Pixels()[y * 300 + x], b = whole.Pixels()[y * 300 + x];
                if (under) {
                    inside += b != background;  // the picture reaches there ...
                    wrong += a != background;   // ... but nothing was painted
                } else {
                    wrong += a != b;  // exactly as without holes, to the bit
                }
            }
        }
        // Guards against an empty success: if the picture hardly reached under the rectangles,
        // leaving them alone would prove nothing.
        EXPECT_GT(inside, 500) << c.what;
        EXPECT_EQ(wrong, 0) << c.what;
    }
}

TEST(AffineBlit, LeavesWhatItCannotDoToCairo) {
    const SurfacePtr source = Source();
    Target t;
    cairo_matrix_t m;
    cairo_matrix_init_rotate(&m, 0.1);
    // A clip that is not one whole-pixel rectangle.
    cairo_arc(t.cr, 150, 120, 50, 0, 2 * M_PI);
    cairo_clip(t.cr);
    EXPECT_FALSE(AffineBlitOver(t.cr, source.get(), m, 1));
    // Without the reset the round clip would still cause the refusal, and the operator would go
    // untested.
    cairo_reset_clip(t.cr);
    cairo_set_operator(t.cr, CAIRO_OPERATOR_SOURCE);
    EXPECT_FALSE(AffineBlitOver(t.cr, source.get(), m, 1));
}

}  // namespace
}  // namespace engine::puppet
