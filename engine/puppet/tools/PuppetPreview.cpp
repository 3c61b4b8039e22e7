// puppet-preview: renders a rigged character to a PNG, to look at the art and the motions
// without running the app.

#include <cairo.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <functional>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/base/Texture.h"
#include "engine/puppet/Character.h"
#include "engine/render/Handles.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/SvgRaster.h"

namespace {

using engine::puppet::Character;
using engine::puppet::Rig;

// Printed to stdout by --help and to stderr after an error message. ParseArgs does its own
// matching and holds the defaults, so an option or a default has to be changed in both places.
constexpr const char* kUsage =
    R"(usage: puppet-preview DIR OUT.png [options]

Renders the character in DIR (rig.json, its SVG, motions/) on a light background.

  --width PX              picture width (a sheet: the width of one cell); default 600, sheet 240
  --param Name=Value      hold a parameter at a value (repeatable)
  --motion Trigger        play that motion ...
  --at SECONDS            ... and show it at that time (default 0.5)
  --look X,Y              look-at target, -1..1 each (+y up), settled
  --hit                   outline the hit areas
  --sheet                 contact sheet: rest, every motion at a few times, blink shut, each
                          mouth shape, hit areas
  --strip Trigger         that motion from start to end, a frame every --step seconds (0.1),
                          --columns frames a row (10); default cell width 160
  --background FILE.svg   her at rest standing on that background as on the home page (a
                          phone-shaped cell each; repeatable: one cell per background)
  --faces                 expression sheet of her face: every eye state under every brow, every
                          mouth, and the moods made of them; default cell width 220
  --help                  this text

rig.json declares under "parameters" every parameter its nodes bind or test, except the
runtime's own (BodyX BodyY BodyAngle Breath HeadAngle HeadX HeadY EyeBallX EyeBallY EyeClose
MouthShape HairSway RibbonSway); pose switches want "discrete": true, e.g.
  "parameters": {"Bow": {"rest": 0}, "Blush": {"rest": 0}, "ArmRPose": {"rest": 0, "discrete": true}}
An undeclared one is a load error naming the node.
)";

// Filled once by ParseArgs and then read-only. The set-ups made by StripShots and SingleShot keep
// a reference to it, so it must outlive the shots. A width of 0 means not given, and ParseArgs
// replaces it by the mode's default. motion, at, look and hit are read by SingleShot alone, while
// params apply to the shots of all modes.
struct Options {
    std::filesystem::path dir;
    std::filesystem::path out;
    int width = 0;
    std::vector<std::pair<std::string, float>> params;
    std::string motion;
    float at = 0.5f;
    bool look = false;
    float lookX = 0, lookY = 0;
    bool hit = false;
    bool sheet = false;
    std::string strip;
    float step = 0.1f;
    int columns = 10;
    std::vector<std::filesystem::path> backgrounds;
    bool faces = false;
};

// Ends the process with status 2, which tells a bad command line from a failed render, where main
// returns 1.
[[noreturn]] void Usage(const std::string& error) {
    std::cerr << "puppet-preview: " << error << "\n\n" << kUsage;
    std::exit(2);
}

Options ParseArgs(int argc, char** argv) {
    Options o;
    std::vector<std::string> positional;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Takes the next argument and moves i past it, so the loop does not see it again. Since it
        // is taken as it stands, a value may begin with a minus: "--look -1,0" works.
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) Usage(arg + " needs a value");
            return argv[++i];
        };
        if (arg == "--help" || arg == "-h") {
            std::cout << kUsage;
            std::exit(0);
        } else if (arg == "--width") {
            o.width = std::stoi(value());
        } else if (arg == "--param") {
            const std::string v = value();
            // Splits at the first '=': "Blush=0.5" gives the name "Blush" and the value 0.5.
            const size_t eq = v.find('=');
            if (eq == std::string::npos) Usage("--param wants Name=Value");
            o.params.emplace_back(v.substr(0, eq), std::stof(v.substr(eq + 1)));
        } else if (arg == "--motion") {
            o.motion = value();
        } else if (arg == "--at") {
            o.at = std::stof(value());
        } else if (arg == "--look") {
            const std::string v = value();
            if (std::sscanf(v.c_str(), "%f,%f", &o.lookX, &o.lookY) != 2) {
                Usage("--look wants X,Y");
            }
            o.look = true;
        } else if (arg == "--hit") {
            o.hit = true;
        } else if (arg == "--sheet") {
            o.sheet = true;
        } else if (arg == "--strip") {
            o.strip = value();
        } else if (arg == "--step") {
            o.step = std::stof(value());
            // Written as a negated test so that NaN is turned away along with zero and negatives;
            // StripShots divides the duration by this step.
            if (!(o.step > 0)) Usage("--step wants a positive number of seconds");
        } else if (arg == "--columns") {
            // At least one column, because Run divides and takes remainders by this number.
            o.columns = std::max(1, std::stoi(value()));
        } else if (arg == "--background") {
            o.backgrounds.emplace_back(value());
        } else if (arg == "--faces") {
            o.faces = true;
        } else if (!arg.empty() && arg[0] == '-') {
            Usage("unknown option " + arg);
        } else {
            positional.push_back(arg);
        }
    }
    if (positional.size() != 2) Usage("wants DIR and OUT.png");
    o.dir = positional[0];
    o.out = positional[1];
    // Run picks the mode from an if chain, so without this check a second mode would be dropped
    // silently.
    if (int(o.sheet) + int(!o.strip.empty()) + int(!o.backgrounds.empty()) + int(o.faces) > 1) {
        Usage("--sheet, --strip, --background and --faces each make their own picture; give one");
    }
    // Zero and negative widths count as not given. A single picture and the background cells share
    // the last default, 600.
    if (o.width <= 0) o.width = o.sheet ? 240 : !o.strip.empty() ? 160 : o.faces ? 220 : 600;
    return o;
}

// One picture of her: what to set up before it is drawn. A strip's shots share one character,
// each set-up moving her on from the last; other shots load her afresh.
struct Shot {
    // Drawn in the cell's top-left corner; an empty one draws nothing, plate included.
    std::string label;
    // Run by DrawShot just before drawing, not when the list of shots is built, so whatever it
    // captures must still be alive then.
    std::function<void(Character&)> setUp;
    bool hit = false;
};

constexpr float kFrame = 1.0f / 60;

// Moves her on in whole 1/60 s frames, so springs and motions see the frame times of a running app
// rather than one big jump. A time between two frames rounds up: 0.1 s is 6 updates, 0.11 s is 7.
// The small tolerance stops rounding in the summed t from adding a frame, and zero seconds makes
// no update.
void Advance(Character& c, float seconds) {
    for (float t = 0; t < seconds - 1e-4f; t += kFrame) c.Update(kFrame);
}

// Expects the context to be in model units, as DrawShot leaves it after its scaling, and her pose
// to be resolved already. Outlines and names are sized in pixels, so they look the same at any
// picture width.
void DrawHitAreas(cairo_t* cr, const Character& c) {
    const auto& rig = c.GetRig();
    cairo_matrix_t device;
    // Kept because the label is placed under the identity matrix, where this mapping from model
    // units to pixels is no longer at hand.
    cairo_get_matrix(cr, &device);
    for (const auto& area : rig.hitAreas) {
        const auto& state = c.Pose().Node(size_t(area.node));
        // With a current point left over, cairo_arc would first draw a line from it to the start
        // of the ellipse.
        cairo_new_path(cr);
        cairo_save(cr);
        cairo_transform(cr, &state.world);
        cairo_translate(cr, area.cx, area.cy);
        // The unit circle below becomes an ellipse with radii rx and ry, in the node's own frame,
        // so it turns and stretches with the node.
        cairo_scale(cr, area.rx, area.ry);
        cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
        cairo_restore(cr);
        cairo_save(cr);
        // cairo keeps the path through the restore above, already in device space. Stroking under
        // the identity matrix gives a line of even width, where the ellipse's own scale would make
        // it thick on one axis and thin on the other.
        cairo_identity_matrix(cr);
        if (state.visible) {
            cairo_set_source_rgba(cr, 0.9, 0.2, 0.3, 0.9);
            cairo_set_dash(cr, nullptr, 0, 0);
        } else {
            // Areas on a hidden node are still drawn, but grey and dashed, 4 pixels on and 4 off.
            const double dash[] = {4, 4};
            cairo_set_source_rgba(cr, 0.5, 0.5, 0.5, 0.6);
            cairo_set_dash(cr, dash, 2, 0);
        }
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
        cairo_restore(cr);
        double x = area.cx, y = area.cy;
        // Takes the centre from the node's frame to model units, then with the saved matrix to
        // pixels. The order matters: the device matrix expects model units.
        cairo_matrix_transform_point(&state.world, &x, &y);
        cairo_matrix_transform_point(&device, &x, &y);
        cairo_save(cr);
        cairo_identity_matrix(cr);
        cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
        cairo_set_font_size(cr, 11);
        cairo_set_source_rgba(cr, 0.6, 0.1, 0.2, state.visible ? 1 : 0.5);
        cairo_move_to(cr, x - 12, y + 4);
        cairo_show_text(cr, area.name.c_str());
        // Showing text leaves a current point at its end, and cairo_restore does not undo that, so
        // it is cleared before anything else is drawn.
        cairo_new_path(cr);
        cairo_restore(cr);
    }
}

// Roughly where the home page stands her: feet a tenth of the screen above its bottom, the top
// of her box at four fifths.
constexpr double kHomeFeet = 0.10;
// Both fractions are measured up from the bottom of the cell, so DrawShot gives her 0.80 - 0.10 =
// 0.70 of its height.
constexpr double kHomeTop = 0.80;
// Height over width: a cell 600 wide becomes 1300 high.
constexpr double kPhoneAspect = 2340.0 / 1080.0;

// Fills the whole cell, from its top-left corner, so it has to run before DrawShot moves and
// scales the context for her. The surface draws from the texture's pixels, so the texture is held
// until the paint is done.
void DrawBackground(cairo_t* cr, const std::filesystem::path& file, int cellW, int cellH) {
    const auto texture =
        engine::SvgRaster::Rasterise(file, cellW, cellH, engine::SvgRaster::Fit::Cover);
    const engine::SurfacePtr surface = engine::SurfaceOver(*texture);
    cairo_set_source_surface(cr, surface.get(), 0, 0);
    cairo_paint(cr);
}

// Works in pixels from the cell's corner, so DrawShot calls it after undoing the model scale. The
// font is set before measuring, since the extents depend on it. Text starts at x 6 on a plate
// starting at x 2, and the 8 added to its width leaves 4 pixels on both sides.
void DrawLabel(cairo_t* cr, const std::string& label) {
    if (label.empty()) return;
    cairo_save(cr);
    cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, 13);
    cairo_text_extents_t extents;
    cairo_text_extents(cr, label.c_str(), &extents);
    // A pale plate keeps the label readable on the night sky.
    cairo_rectangle(cr, 2, 2, extents.x_advance + 8, 19);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.7);
    cairo_fill(cr);
    cairo_set_source_rgb(cr, 0.3, 0.3, 0.3);
    cairo_move_to(cr, 6, 16);
    cairo_show_text(cr, label.c_str());
    cairo_restore(cr);
}

// The part of the model a cell shows (model units).
struct ViewBox {
    double x = 0, y = 0, w = 0, h = 0;
};

// Her head and face, with room for raised brows and puffed cheeks.
constexpr ViewBox kFaceBox{280, 40, 440, 560};

// A strip leaves room beside her for a raised arm and above her for a hop.
constexpr double kStripSide = 250;
// Added above her but not below, so her feet stay on the bottom edge of the cell.
constexpr double kStripTop = 160;

// Run takes the cell's proportions from this box and DrawShot fits the same box into the cell, so
// both must ask here. A rig 1000 by 1500 shown in a strip gives a box from (-250, -160), 1500 wide
// and 1660 high.
ViewBox Shown(const Options& o, const Rig& rig) {
    if (o.faces) return kFaceBox;
    if (!o.strip.empty()) {
        return {-kStripSide, -kStripTop, rig.width + 2 * kStripSide, rig.height + kStripTop};
    }
    return {0, 0, rig.width, rig.height};
}

// Draws one shot into the context's current cell (origin at the cell's top-left).
// With a background she stands on it as on the home page, else she fills the cell.
void DrawShot(cairo_t* cr, const Options& o, Character& c, const Shot& shot, int cellW, int cellH,
              const std::filesystem::path* background) {
    // The set-up runs first, so the values from --param are put on after whatever motion or face
    // the shot asked for.
    shot.setUp(c);
    for (const auto& [name, value] : o.params) c.SetOverride(name, value);
    double boxTop = 0, boxHeight = cellH;
    if (background) {
        DrawBackground(cr, *background, cellW, cellH);
        // In a cell 1300 high her box starts at 260 and is 910 high, which puts her feet at 1170,
        // 130 above the bottom.
        boxTop = cellH * (1 - kHomeTop);
        boxHeight = cellH * (kHomeTop - kHomeFeet);
    }
    const ViewBox box = Shown(o, c.GetRig());
    // The smaller of the two ratios, so the whole box fits without distortion.
    const double scale = std::min(cellW / box.w, boxHeight / box.h);
    cairo_save(cr);
    // Spare width is split evenly, while spare height goes above her, so she stands on the bottom
    // of the space.
    cairo_translate(cr, (cellW - box.w * scale) / 2, boxTop + boxHeight - box.h * scale);
    cairo_scale(cr, scale, scale);
    // Brings the box's own corner to the origin. It comes after the scaling because the box is in
    // model units; without it the strip's side room and the face crop would be lost.
    cairo_translate(cr, -box.x, -box.y);
    c.Draw(cr, 1);
    if (shot.hit) DrawHitAreas(cr, c);
    cairo_restore(cr);
    DrawLabel(cr, shot.label);
}

// The motion from its trigger to its end, a shot every `step` seconds.
std::vector<Shot> StripShots(const Options& o, const Character& probe) {
    // The probe is only asked for the motion and is not moved on; the shots play on the character
    // Run loads.
    const auto* motion = probe.GetAnimator().FindMotion(o.strip);
    if (!motion) throw std::runtime_error("no motion \"" + o.strip + "\"");
    std::vector<Shot> shots;
    // Counts both ends. A motion of 1 s at 0.1 s steps gives 11 shots, 0.0 to 1.0, and one of 0.75
    // s gives 8, the last at 0.7. The tolerance saves the last frame when the float division lands
    // just under a whole number.
    const int frames = int(std::floor(motion->duration / o.step + 1e-3)) + 1;
    for (int i = 0; i < frames; ++i) {
        char label[32];
        // Steps finer than a tenth need the hundredths to tell the frames apart.
        std::snprintf(label, sizeof label, o.step < 0.1f - 1e-6f ? "%.2fs" : "%.1fs",
                      double(i * o.step));
        // The first shot sets the trigger and updates by no time, to show the start. Later ones
        // add one step to where the shot before left her, so they hold good only when drawn in
        // order on one character.
        shots.push_back({label, [&o, i](Character& c) {
                             if (i == 0) {
                                 c.GetAnimator().SetTrigger(o.strip);
                                 c.Update(0);
                             } else {
                                 Advance(c, o.step);
                             }
                         }});
    }
    return shots;
}

std::vector<Shot> BackgroundShots(const Options& o) {
    std::vector<Shot> shots;
    for (const auto& file : o.backgrounds) {
        // One shot per file in the order given, because Run uses the shot's index to find its
        // background.
        shots.push_back({file.stem().string(), [](Character& c) { Advance(c, 1); }});
    }
    return shots;
}

// The largest MouthShape value a drawing shows for; -1 without mouths.
int LargestMouthShape(const Rig& rig) {
    // Looks at visibility conditions with an exact value; shapes shown through min or max bounds
    // are not counted. Drawings for 0, 1 and 5 give 5.
    const int mouth = rig.ParameterIndex("MouthShape");
    int largest = -1;
    for (const auto& node : rig.nodes) {
        if (node.visible && node.visible->parameter == mouth && node.visible->equals) {
            largest = std::max(largest, int(*node.visible->equals));
        }
    }
    return largest;
}

// Shots here don't build on one another: Run loads her afresh for each, so a motion is played from
// its trigger up to the time shown.
std::vector<Shot> SheetShots(const Options& o) {
    std::vector<Shot> shots;
    shots.push_back({"rest", [](Character&) {}});
    auto probe = Character::Load(o.dir);
    for (const auto& name : probe->GetAnimator().MotionNames()) {
        const float duration = probe->GetAnimator().FindMotion(name)->duration;
        // Fractions of the motion's length, so long and short ones get the same four cells: 2 s is
        // shown at 0.4, 0.8, 1.2 and 1.6. The ends are left out.
        for (float f : {0.2f, 0.4f, 0.6f, 0.8f}) {
            const float at = duration * f;
            char label[96];
            std::snprintf(label, sizeof label, "%s %.2fs", name.c_str(), at);
            // Name and time are captured by copy, as both are gone from this scope by the time the
            // shot is drawn.
            shots.push_back({label, [name, at](Character& c) {
                                 c.GetAnimator().SetTrigger(name);
                                 Advance(c, at);
                             }});
        }
    }
    shots.push_back({"blink shut", [](Character& c) {
                         c.SetBlink(1);
                         c.Update(0);
                     }});
    // Goes through the whole range, gaps included, and makes no cells when the largest is -1.
    for (int shape = 0; shape <= LargestMouthShape(probe->GetRig()); ++shape) {
        shots.push_back({"MouthShape " + std::to_string(shape),
                         [shape](Character& c) { c.SetOverride("MouthShape", float(shape)); }});
    }
    shots.push_back({"look right-up", [](Character& c) {
                         c.SetLookTarget(1, 1);
                         Advance(c, 1);
                     }});
    // The trailing true sets the shot's hit flag, which has DrawShot outline the areas.
    shots.push_back({"hit areas", [](Character&) {}, true});
    return shots;
}

// Parameters held for one picture of her face.
struct Face {
    std::string label;
    std::vector<std::pair<std::string, float>> params;
};

// The parameters are copied into the set-up, since the Face passed in may be a local of FaceShots
// that ends before drawing.
Shot FaceShot(const Face& face) {
    return {face.label, [params = face.params](Character& c) {
                for (const auto& [name, value] : params) c.SetOverride(name, value);
            }};
}

// The order of the shots makes the layout. Seven eye states under four brows fill four rows of 7,
// one row per brow; 9 mouths and 8 moods follow on, 45 cells in 7 rows. Adding an eye state means
// changing the column count in Run too, or the rows no longer line up.
std::vector<Shot> FaceShots() {
    const std::vector<Face> eyes = {{"open", {}},
                                    {"wide", {{"EyeWide", 1}}},
                                    {"teary", {{"EyeTeary", 1}}},
                                    {"^ ^", {{"EyeSmile", 1}}},
                                    {"half-lidded", {{"EyeClose", 0.45f}}},
                                    {"shut", {{"EyeClose", 1}}},
                                    {"> <", {{"EyeXX", 1}}}};
    const std::vector<Face> brows = {{"", {}},
                                     {"surprise", {{"BrowSurprise", 1}}},
                                     {"worry", {{"BrowWorry", 1}}},
                                     {"mock anger", {{"BrowAngry", 1}}}};
    const std::vector<Face> mouths = {
        {"smile", {{"MouthShape", 0}}},     {"a", {{"MouthShape", 1}}},
        {"o", {{"MouthShape", 2}}},         {"laugh", {{"MouthShape", 3}}},
        {"half-open", {{"MouthShape", 4}}}, {"i/e", {{"MouthShape", 5}}},
        {"pout", {{"MouthShape", 6}}},      {"wavy", {{"MouthShape", 7}}},
        {"sulk", {{"MouthShape", 8}, {"CheekPuff", 1}}}};
    // The moods her motions and lines put together.
    const std::vector<Face> moods = {
        {"surprised", {{"EyeWide", 1}, {"BrowSurprise", 1}, {"MouthShape", 2}}},
        {"worried", {{"EyeTeary", 0.6f}, {"BrowWorry", 1}, {"MouthShape", 7}}},
        {"teary smile", {{"EyeTeary", 1}, {"BrowWorry", 0.6f}, {"MouthShape", 0}}},
        {"shy", {{"EyeClose", 0.25f}, {"BrowWorry", 0.5f}, {"MouthShape", 7}, {"Blush", 1}}},
        {"pout", {{"EyeClose", 0.2f}, {"BrowAngry", 0.6f}, {"MouthShape", 6}}},
        {"cross", {{"EyeClose", 0.3f}, {"BrowAngry", 1}, {"MouthShape", 8}, {"CheekPuff", 1}}},
        {"flustered", {{"EyeXX", 1}, {"BrowWorry", 1}, {"MouthShape", 7}, {"Blush", 1}}},
        {"happy", {{"EyeSmile", 1}, {"MouthShape", 3}}}};
    std::vector<Shot> shots;
    for (const auto& brow : brows) {
        for (const auto& eye : eyes) {
            // The plain brow has an empty label, so its row reads "open", "wide" and so on, where
            // the next reads "open, surprise".
            Face face{eye.label + (brow.label.empty() ? "" : ", " + brow.label), eye.params};
            face.params.insert(face.params.end(), brow.params.begin(), brow.params.end());
            shots.push_back(FaceShot(face));
        }
    }
    for (const auto& mouth : mouths) shots.push_back(FaceShot(mouth));
    for (const auto& mood : moods) shots.push_back(FaceShot(mood));
    return shots;
}

// The look is given a second to settle before the motion is triggered, so --at counts from the
// trigger and not from the load. An unknown motion is noticed when the shot is drawn, and the
// exception ends up in main.
Shot SingleShot(const Options& o) {
    return {"",
            [&o](Character& c) {
                if (o.look) {
                    c.SetLookTarget(o.lookX, o.lookY);
                    Advance(c, 1);
                }
                if (!o.motion.empty()) {
                    if (!c.GetAnimator().FindMotion(o.motion)) {
                        throw std::runtime_error("no motion \"" + o.motion + "\"");
                    }
                    c.GetAnimator().SetTrigger(o.motion);
                    Advance(c, o.at);
                }
            },
            o.hit};
}

// Builds the list of shots for the chosen mode, sizes one picture to hold them as a grid, draws
// them in list order and writes the PNG. The probe serves for looking things up; the characters
// drawn are loaded in the loop.
int Run(const Options& o) {
    const auto probe = Character::Load(o.dir);  // fails early with the loader's message
    const auto& rig = probe->GetRig();
    std::vector<Shot> shots;
    int columns = 1;
    if (o.sheet) {
        shots = SheetShots(o);
        columns = 6;
    } else if (!o.strip.empty()) {
        shots = StripShots(o, *probe);
        columns = o.columns;
    } else if (!o.backgrounds.empty()) {
        shots = BackgroundShots(o);
        columns = int(shots.size());
    } else if (o.faces) {
        shots = FaceShots();
        columns = 7;
    } else {
        shots.push_back(SingleShot(o));
    }
    const int cellW = o.width;
    const ViewBox box = Shown(o, rig);
    // Follows the shape of the box shown: a face cell 220 wide is 220 * 560 / 440 = 280 high. With
    // backgrounds the phone's shape decides instead.
    const int cellH = int(std::lround(o.backgrounds.empty() ? cellW * box.h / box.w
                                                            : cellW * kPhoneAspect));
    // Avoids empty columns: a strip of 4 frames with 10 columns is 4 cells wide.
    columns = std::min(columns, int(shots.size()));
    // Rounds up, so 11 shots in 10 columns take 2 rows.
    const int rows = int((shots.size() + size_t(columns) - 1) / size_t(columns));
    engine::Texture picture(cellW * columns, cellH * rows);
    // Draws straight into the picture's pixels, so the picture must outlive both the surface and
    // the context.
    const engine::SurfacePtr surface = engine::SurfaceOver(picture);
    engine::ContextPtr context(cairo_create(surface.get()));
    cairo_t* cr = context.get();
    cairo_set_source_rgb(cr, 0xF6 / 255.0, 0xF8 / 255.0, 0xF9 / 255.0);
    cairo_paint(cr);
    const bool shared = !o.strip.empty();
    std::unique_ptr<Character> character;
    for (size_t i = 0; i < shots.size(); ++i) {
        // A strip loads her once and carries her state from cell to cell; otherwise nothing of one
        // shot leaks into the next.
        if (!shared || !character) character = Character::Load(o.dir);
        const int x = int(i % size_t(columns)) * cellW, y = int(i / size_t(columns)) * cellH;
        cairo_save(cr);
        cairo_translate(cr, x, y);
        if (columns > 1) {
            // The half-pixel inset centres the 1-pixel line on the cell's outermost pixels, which
            // keeps it sharp and inside the cell.
            cairo_rectangle(cr, 0.5, 0.5, cellW - 1, cellH - 1);
            cairo_set_source_rgb(cr, 0.85, 0.87, 0.88);
            cairo_set_line_width(cr, 1);
            cairo_stroke(cr);
        }
        // Keeps wide poses and long labels out of the neighbouring cells; the restore at the end
        // of the loop lifts the clip.
        cairo_rectangle(cr, 0, 0, cellW, cellH);
        cairo_clip(cr);
        DrawShot(cr, o, *character, shots[i], cellW, cellH,
                 o.backgrounds.empty() ? nullptr : &o.backgrounds[i]);
        cairo_restore(cr);
    }
    // WritePng reads the picture's memory, not the surface, so drawing is ended and flushed first.
    context.reset();
    cairo_surface_flush(surface.get());
    engine::WritePng(picture, o.out);
    std::cout << "puppet-preview: wrote " << o.out.string() << " (" << picture.Width() << "x"
              << picture.Height() << ", " << shots.size() << " picture"
              << (shots.size() == 1 ? "" : "s") << ")\n";
    return 0;
}

}  // namespace

// The options live here until Run returns, which the set-ups that refer to them rely on. A failed
// load, an unknown motion or another exception from Run becomes a message and status 1.
int main(int argc, char** argv) {
    const Options options = ParseArgs(argc, argv);
    try {
        return Run(options);
    } catch (const std::exception& e) {
        std::cerr << "puppet-preview: " << e.what() << "\n";
        return 1;
    }
}
