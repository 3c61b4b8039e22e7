#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include "engine/base/Component.h"
#include "engine/base/SingleInstance.h"
#include "engine/ui/Color.h"
#include "engine/ui/Geometry.h"
#include "src/views/pages/global/Look.h"

namespace engine {
class Texture;
namespace ui {
class AspectRatioFitter;
class Gradient;
class Node;
}  // namespace ui
}  // namespace engine

// The picture behind the companion: one of the backgrounds, scaled to cover the screen,
// cross-faded when it changes, a tint fading down from the top over it, remembered across starts.
class BackGroundFilter : public engine::Component, public engine::SingleInstance<BackGroundFilter> {
  public:
    using Picture = std::shared_ptr<const engine::Texture>;

    // Builds the full-screen node "BackGroundFilter" under `parent` (make it first: it lies
    // behind everything). `backgrounds` are SVG files; none: the four built-in ones.
    explicit BackGroundFilter(engine::ui::Node& parent,
                              std::vector<std::filesystem::path> backgrounds = {});

    void Start() override;
    // The debug keys.
    void Update() override;

    void init();
    void ChangeBG();
    static int32_t GetBGData();
    static void SaveBGData(int32_t Tar);
    void SetBG(const Picture& spt, bool is_effect);
    void SetDefaultBG(const Picture& spt, int32_t SavedTar);
    void SetBG2(const Picture& spt);
    void SetDefaultBG2(const Picture& spt, int32_t SavedTar);
    void UpdateBgRec();

    // Background i drawn at the size it covers the screen with; made on first use.
    Picture PictureAt(size_t index);
    static std::vector<std::filesystem::path> BuiltInBackgrounds();

    engine::ui::Node* root = nullptr;
    engine::ui::Node* FrontIMG = nullptr;
    engine::ui::Node* BackIMG = nullptr;
    engine::ui::Gradient* mask = nullptr;
    std::vector<std::filesystem::path> BGs;
    // The tint by background; its alpha is how strong the tint is at the top.
    std::vector<engine::ui::Color> MaskColor{
        KeltoProject::Look::DawnTint,
        KeltoProject::Look::DayTint,
        KeltoProject::Look::DuskTint,
        KeltoProject::Look::NightTint,
    };
    // What the clock over each background is written in: dark on the light skies (the dusk sky
    // is light at the top), white at night, so it stays legible.
    std::vector<engine::ui::Color> TextColor{
        KeltoProject::Look::TextMain,
        KeltoProject::Look::TextMain,
        KeltoProject::Look::TextMain,
        KeltoProject::Look::OnNight,
    };
    // The light each one casts on her.
    std::vector<KeltoProject::Look::FigureLight> FigureLight{
        KeltoProject::Look::DawnLight,
        KeltoProject::Look::DayLight,
        KeltoProject::Look::DuskLight,
        KeltoProject::Look::NightLight,
    };
    // Told the text colour of the background being shown, with the seconds to turn to it.
    std::function<void(engine::ui::Color, float)> OnTextColor;
    // Told the light of the background being shown, as it starts to show.
    std::function<void(const KeltoProject::Look::FigureLight&)> OnLight;
    int32_t Tar = 0;
    engine::ui::AspectRatioFitter* frontARF = nullptr;
    engine::ui::AspectRatioFitter* backARF = nullptr;
    engine::ui::Node* frontRec = nullptr;
    engine::ui::Node* backRec = nullptr;

    static constexpr float FadeDuration = 0.75f;

  private:
    void Build(engine::ui::Node& parent);
    // Lays a layer out covering the screen; `settle` also puts a narrower picture on the vertical
    // centre line (the cover fit's last step).
    void Cover(engine::ui::Node& layer, engine::ui::AspectRatioFitter& fitter, float textureRate,
               bool settle);
    void Settle(engine::ui::Node& layer, engine::ui::AspectRatioFitter& fitter, float textureRate);
    void SetGradient(int32_t index, float offset);
    // Tells the text colour and her light of that background.
    void TellTextColor(int32_t index, float duration);
    engine::ui::Vec2 ScreenSize() const;
    // A layer's size for a picture by pixel sizes, in canvas units.
    engine::ui::Vec2 PixelCoverSize(const engine::Texture& picture) const;
    void DebugKeys();

    std::vector<Picture> _pictures;
};
