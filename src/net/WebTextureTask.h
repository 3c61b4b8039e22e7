/*
 * Extends a download task with a shared texture, null until one is assigned.
 */
#pragma once

#include <memory>

#include "engine/base/Texture.h"
#include "src/net/WebTask.h"

namespace KeltoProject::Models::Net {

struct WebTextureTask : WebTask {
    std::shared_ptr<engine::Texture> Texture;
};

}  // namespace KeltoProject::Models::Net
