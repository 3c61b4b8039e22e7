/*
 * Turns a press into one log line: the hit count, then each name after two spaces, as in "2  head
 * hand". Without a hit test it logs nothing.
 */
#include "src/character/Touch.h"

#include "engine/base/Log.h"

namespace KeltoProject::Controllers::Character {

std::string Touch::OnPress(engine::ui::Vec2 canvasPoint) const {
    if (!HitTest) return {};
    const std::vector<std::string> hits = HitTest(canvasPoint);
    std::string line = std::to_string(hits.size());
    for (const auto& name : hits) line += "  " + name;
    engine::Log::Info(line);
    return line;
}

}  // namespace KeltoProject::Controllers::Character
