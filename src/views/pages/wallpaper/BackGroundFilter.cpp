/*
 * Shows one of several background pictures behind the pages on two stacked layers with a tint
 * above them. Start adds the aspect fitters that the layout code uses, then shows the stored
 * background, so it has to run before any picture is set. ChangeBG steps through the list: the new
 * picture goes on the back layer, the front one fades out, and then the front takes the new
 * picture and turns opaque again. One list index ties together the picture, tint, text colour and
 * figure light. Rasterised pictures are kept by index, so coming back to one costs no redraw.
 */
#include "src/views/pages/wallpaper/BackGroundFilter.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/base/Preferences.h"
#include "engine/base/Resources.h"
#include "engine/base/Screen.h"
#include "engine/base/Texture.h"
#include "engine/render/SvgRaster.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/AspectRatioFitter.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Gradient.h"
#include "engine/ui/Image.h"
#include "engine/ui/Node.h"
#include "src/views/pages/global/Look.h"

namespace ui = engine::ui;
namespace tw = engine::tween;
using Mode = ui::AspectRatioFitter::Mode;

namespace {

constexpr const char* kKey = "BG";

// An opaque colour as one of a texture's pixels.
uint32_t Pixel(ui::Color c) {
    // Clamps before scaling so that an out-of-range channel cannot spill into its neighbour's
    // bits. For example 0.5 gives 127.5, which rounds to 128 and lands in its own byte. Alpha sits
    // in the top byte, then red, green and blue.
    const auto channel = [](float v, int shift) {
        return uint32_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)) << shift;
    };
    return channel(1, 24) | channel(c.r, 16) | channel(c.g, 8) | channel(c.b, 0);
}

// Stands in for a background that cannot be drawn, in the backgrounds' own 1080:2340 ratio.
BackGroundFilter::Picture PlainPicture() {
    // 54 by 117 is 1080 by 2340 divided by 20; a flat colour loses nothing when such a small
    // texture is stretched.
    auto texture = std::make_shared<engine::Texture>(54, 117);
    std::fill_n(texture->Pixels(), size_t(54) * 117, Pixel(KeltoProject::Look::PageBackground));
    return texture;
}

// Width over height, so a larger value means a wider picture: 1080 by 2340 gives about 0.46. Cover
// compares it with the same ratio of the screen.
float RateOf(const engine::Texture& picture) {
    return float(picture.Width()) / float(std::max(picture.Height(), 1));
}

}  // namespace

BackGroundFilter::BackGroundFilter(ui::Node& parent, std::vector<std::filesystem::path> backgrounds)
    : BGs(backgrounds.empty() ? BuiltInBackgrounds() : std::move(backgrounds)) {
    // One empty slot per background. PictureAt checks an index against BGs and then uses it on
    // _pictures, so the two must stay the same length.
    _pictures.resize(BGs.size());
    Build(parent);
}

std::vector<std::filesystem::path> BackGroundFilter::BuiltInBackgrounds() {
    // The order matters: the stored number is a position in this list, and the tint, text colour
    // and light tables are read with the same position.
    const auto dir = engine::Resources::Root() / "backgrounds";
    return {dir / "dawn.svg", dir / "day.svg", dir / "dusk.svg", dir / "night.svg"};
}

void BackGroundFilter::Build(ui::Node& parent) {
    // Nothing here catches a touch: taps go through to the character and the pages.
    root = &parent.Add("BackGroundFilter").Stretch();
    // A covering picture is usually larger than the screen in one direction; the clip cuts off
    // what hangs over.
    root->Clip(true);
    BackIMG = &root->Add("BackIMG").Image(ui::Color::White()).Raycast(false);
    FrontIMG = &root->Add("FrontIMG").Image(ui::Color::White()).Raycast(false);
    auto& tint = root->Add("mask").Stretch().Image(ui::Color::Clear()).Raycast(false);
    mask = &tint.Ensure<ui::Gradient>();
}

void BackGroundFilter::Start() {
    // init lays out both layers through these fitters, so they have to exist before it is called.
    backARF = &BackIMG->Ensure<ui::AspectRatioFitter>();
    frontARF = &FrontIMG->Ensure<ui::AspectRatioFitter>();
    backRec = BackIMG;
    frontRec = FrontIMG;
    init();
}

// An index past the list gets a plain picture that is not kept. A file that fails to load has its
// plain picture stored in the slot, so it is logged once and not tried again.
BackGroundFilter::Picture BackGroundFilter::PictureAt(size_t index) {
    if (index >= BGs.size()) return PlainPicture();
    if (_pictures[index]) return _pictures[index];
    try {
        // Drawn once, at the pixel size it covers the screen with: no scaling when shown.
        const auto size = engine::SvgRaster::IntrinsicSize(BGs[index]);
        const double screenW = std::max(engine::Screen::Width(), 1);
        const double screenH = std::max(engine::Screen::Height(), 1);
        // The larger of the two scales covers both directions. A 1080 by 2340 drawing on a 1080 by
        // 2400 screen has scales 1 and about 1.026, so it is drawn at 1108 by 2400.
        const double scale = std::max(screenW / size.width, screenH / size.height);
        const int w = std::max(1, int(std::lround(size.width * scale)));
        const int h = std::max(1, int(std::lround(size.height * scale)));
        _pictures[index] = engine::SvgRaster::Rasterise(BGs[index], w, h);
    } catch (const std::exception& e) {
        engine::Log::Warning(fmt::format("background {}: {}", index, e.what()));
        _pictures[index] = PlainPicture();
    }
    return _pictures[index];
}

int32_t BackGroundFilter::GetBGData() {
    if (!engine::Preferences::HasKey(kKey)) {
        engine::Preferences::SetInt(kKey, 0);
        return 0;
    }
    return engine::Preferences::GetInt(kKey, 0);
}

void BackGroundFilter::SaveBGData(int32_t Tar) {
    engine::Preferences::SetInt(kKey, Tar);
}

void BackGroundFilter::init() {
    int32_t index = GetBGData();
    // A stored index the list no longer has (it got shorter) starts over at the default picture.
    if (index < 0 || size_t(index) >= BGs.size()) index = 0;
    // The listeners are told during this call, so OnTextColor and OnLight must be set before Start
    // to hear of the first background. The zero duration asks for the colour without a transition.
    SetDefaultBG(PictureAt(size_t(index)), index);
    TellTextColor(index, 0);
    Tar = index + 1;
}

// Tar holds the next background, not the one on show. With four pictures it runs to 4 and wraps to
// 0. The gradient moves by 0.01 on three changes and by -0.03 on the wrap, so a full round brings
// its offset back to where it began.
void BackGroundFilter::ChangeBG() {
    float step = 0.01f;
    if (Tar < 0 || size_t(Tar) >= BGs.size()) {
        Tar = 0;
        step = -0.03f;
    }
    SetBG(PictureAt(size_t(Tar)), true);
    SaveBGData(Tar);
    SetGradient(Tar, mask->Offset() + step);
    TellTextColor(Tar, FadeDuration);
    Tar += 1;
}

void BackGroundFilter::SetGradient(int32_t index, float offset) {
    const ui::Color color =
        size_t(index) < MaskColor.size() ? MaskColor[size_t(index)] : ui::Color::Clear();
    // The colour is the same at both ends and fully opaque; only the alpha keys fall from 1 to 0.
    // An index with no tint gets a clear colour, whose zero alpha hides the mask.
    mask->SetKeys({{0, color.WithAlpha(1)}, {1, color.WithAlpha(1)}}, {{0, 1}, {1, 0}});
    mask->SetOffset(offset);
    // The gradient multiplies the mask's picture: its alpha sets the tint's strength.
    mask->Owner().Get<ui::Image>()->SetColor(ui::Color::White().WithAlpha(color.a));
}

void BackGroundFilter::TellTextColor(int32_t index, float duration) {
    if (OnTextColor && size_t(index) < TextColor.size())
        OnTextColor(TextColor[size_t(index)], duration);
    if (OnLight && size_t(index) < FigureLight.size()) OnLight(FigureLight[size_t(index)]);
}

ui::Vec2 BackGroundFilter::ScreenSize() const {
    return root->RectSize();
}

void BackGroundFilter::Cover(ui::Node& layer, ui::AspectRatioFitter& fitter, float textureRate,
                             bool settle) {
    // On a 1080 by 1920 area (ratio 0.5625) a 1080:2340 picture is narrower, so it takes the full
    // width and becomes 2340 high. On 1080 by 2400 (0.45) the same picture is wider, so it takes
    // the full height and about 14 units hang over on each side.
    const ui::Vec2 screen = ScreenSize();
    const float screenRate = screen.x / std::max(screen.y, 1.0f);
    if (textureRate > screenRate) {
        // Wider than the screen: it fills the height and reaches out at the sides.
        layer.Anchor({0.5f, 0}, {0.5f, 1}).Offsets({0, 0}, {0, 0});
        fitter.SetRatio(textureRate);
        fitter.SetMode(Mode::HeightControlsWidth);
        return;
    }
    layer.Anchor({0, 0.5f}, {1, 0.5f}).Offsets({0, 0}, {0, 0});
    fitter.SetRatio(textureRate);
    fitter.SetMode(Mode::WidthControlsHeight);
    if (settle) Settle(layer, fitter, textureRate);
}

void BackGroundFilter::Settle(ui::Node& layer, ui::AspectRatioFitter& fitter, float textureRate) {
    const float screenH = ScreenSize().y;
    // Read before the anchors change, because they alter the rectangle. With a screen height of
    // 1920 and a size of 1080 by 2340, the vertical offsets become -210 and 210, which keeps the
    // height at 2340 and centres it. The fitter then derives the width from that height.
    const ui::Vec2 size = layer.RectSize();
    fitter.SetMode(Mode::None);
    layer.Anchor({0.5f, 0}, {0.5f, 1})
        .Offsets({-size.x / 2, (screenH - size.y) / 2}, {size.x / 2, -(screenH - size.y) / 2});
    fitter.SetRatio(textureRate);
    fitter.SetMode(Mode::HeightControlsWidth);
}

void BackGroundFilter::SetBG(const Picture& spt, bool is_effect) {
    frontARF->SetMode(Mode::None);
    backARF->SetMode(Mode::None);
    const float textureRate = RateOf(*spt);
    BackIMG->Get<ui::Image>()->SetTexture(spt);
    auto& front = *FrontIMG->Get<ui::Image>();
    // A fade left running would later put its older picture on the front layer, over the one being
    // set now.
    tw::Kill(&front);
    if (!is_effect) {
        Cover(*BackIMG, *backARF, textureRate, true);
        front.SetTexture(spt);
        front.SetColor(ui::Color::White());
        Cover(*FrontIMG, *frontARF, textureRate, true);
        return;
    }
    // The new picture is already behind; the old one fades off the top of it.
    Cover(*BackIMG, *backARF, textureRate, false);
    // The lambda holds its own share of the picture until the fade ends. The front layer changes
    // texture and layout while still transparent and turns opaque last, so the swap over an
    // identical back layer does not show.
    tw::Fade(front, 0, FadeDuration)->OnComplete([this, spt, textureRate] {
        Settle(*BackIMG, *backARF, textureRate);
        auto& image = *FrontIMG->Get<ui::Image>();
        image.SetTexture(spt);
        Cover(*FrontIMG, *frontARF, textureRate, true);
        image.SetColor(ui::Color::White());
    });
}

void BackGroundFilter::SetDefaultBG(const Picture& spt, int32_t SavedTar) {
    SetBG(spt, false);
    SetGradient(SavedTar, -0.01f);
}

// Fits the width first and switches to the height if that leaves a gap. A 1080 by 2340 picture on
// a 1080 by 2400 screen first gets height 2340, then becomes 2400 high and 1107 wide, the fraction
// being dropped.
ui::Vec2 BackGroundFilter::PixelCoverSize(const engine::Texture& picture) const {
    const int screenW = std::max(engine::Screen::Width(), 1);
    const int screenH = engine::Screen::Height();
    const int pw = std::max(picture.Width(), 1), ph = std::max(picture.Height(), 1);
    int w = screenW;
    int h = screenW * ph / pw;
    if (h < screenH) {
        h = screenH;
        w = screenH * pw / ph;
    }
    // Pixels to canvas units: the canvas is as wide as the screen.
    const float units = ScreenSize().x / float(screenW);
    return {float(w) * units, float(h) * units};
}

void BackGroundFilter::SetDefaultBG2(const Picture& spt, int32_t SavedTar) {
    // The size is set directly here, so the fitter is switched off first. The back layer is left
    // as it was.
    frontARF->SetMode(Mode::None);
    auto& front = *FrontIMG->Get<ui::Image>();
    tw::Kill(&front);
    front.SetTexture(spt);
    front.SetColor(ui::Color::White());
    FrontIMG->Anchor({0.5f, 0.5f}).Pos({0, 0}).Size(PixelCoverSize(*spt));
    SetGradient(SavedTar, -0.01f);
}

void BackGroundFilter::SetBG2(const Picture& spt) {
    backARF->SetMode(Mode::None);
    BackIMG->Get<ui::Image>()->SetTexture(spt);
    BackIMG->Anchor({0.5f, 0.5f}).Pos({0, 0}).Size(PixelCoverSize(*spt));
    auto& front = *FrontIMG->Get<ui::Image>();
    tw::Kill(&front);
    // Same cross-fade as SetBG with pixel-based sizes. UpdateBgRec measures the texture on the
    // front image, so the new one must be set before it is called.
    tw::Fade(front, 0, FadeDuration)->OnComplete([this, spt] {
        auto& image = *FrontIMG->Get<ui::Image>();
        image.SetTexture(spt);
        UpdateBgRec();
        image.SetColor(ui::Color::White());
    });
}

void BackGroundFilter::UpdateBgRec() {
    const auto& texture = FrontIMG->Get<ui::Image>()->GetTexture();
    if (!texture) return;
    frontARF->SetMode(Mode::None);
    FrontIMG->Anchor({0.5f, 0.5f}).Pos({0, 0}).Size(PixelCoverSize(*texture));
}

void BackGroundFilter::Update() {
    DebugKeys();
}

// Test layouts of the front layer, for checking the cover fit by eye on a device.
void BackGroundFilter::DebugKeys() {
    ui::Canvas* canvas = root->GetCanvas();
    const auto& texture = FrontIMG->Get<ui::Image>()->GetTexture();
    if (!canvas || !texture) return;
    const auto& keys = canvas->Events();
    const ui::Vec2 screen = ScreenSize();
    const float textureRate = RateOf(*texture);
    if (keys.GetKeyDown(ui::Key::Y)) {
        const float screenRate = screen.x / std::max(screen.y, 1.0f);
        engine::Log::Info(
            fmt::format("background ratio {} screen ratio {}", textureRate, screenRate));
        Cover(*FrontIMG, *frontARF, textureRate, true);
    }
    if (keys.GetKeyDown(ui::Key::U)) {
        FrontIMG->Anchor({0.5f, 0}, {0.5f, 1}).Offsets({0, 0}, {0, 0});
        frontARF->SetRatio(textureRate);
        frontARF->SetMode(Mode::HeightControlsWidth);
    }
    if (keys.GetKeyDown(ui::Key::Q)) SetDefaultBG(PictureAt(0), 0);
    // Measured after the Y, U and Q branches, so W and E work from any layout those have just
    // made.
    const ui::Vec2 size = FrontIMG->RectSize();
    if (keys.GetKeyDown(ui::Key::W)) {
        FrontIMG->Offsets({-size.x / 2, (screen.y - size.y) / 2},
                          {size.x / 2, -(screen.y - size.y) / 2});
    }
    if (keys.GetKeyDown(ui::Key::E)) {
        FrontIMG->Offsets({-size.x / 2, -size.y / 2}, {size.x / 2, size.y / 2});
    }
    if (keys.GetKeyDown(ui::Key::R)) {
        frontARF->SetMode(Mode::None);
        backARF->SetMode(Mode::None);
    }
}
