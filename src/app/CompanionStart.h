#pragma once

#include "engine/base/Component.h"

namespace KeltoProject::App {

// `kelto --desktop-companion`: once the first run is done and the home page stands bare (no
// note of the day, no tips over it), asks the host for the wallpaper, which on a desktop is 青岚
// on the desktop. Asks once.
class CompanionStart : public engine::Component {
  public:
    void Update() override;
    bool Asked() const { return _asked; }

  private:
    bool _asked = false;
};

}  // namespace KeltoProject::App
