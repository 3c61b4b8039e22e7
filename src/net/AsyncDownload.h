#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/base/Routine.h"
#include "src/net/WebTextureTask.h"

namespace KeltoProject::Models::Net {

// Image downloads into the texture cache. Each operation is a routine like those of HttpApi.
class AsyncDownload {
  public:
    // The file cache's root; created when missing.
    static std::string CachePath();
    // STATIC_ROOT_URL + "/images/".
    static std::string ImageRootUrl();

    // Fills task->Texture from the cache or from rootUrl + task->filename and then calls
    // `callback`. A failed download sets task->isError and task->error and skips the callback.
    static engine::Routine GetTexture(std::string rootUrl, std::shared_ptr<WebTextureTask> task,
                                      std::function<void()> callback);
    static engine::Routine GetImage(std::shared_ptr<WebTextureTask> task,
                                    std::function<void()> callback);
    static engine::Routine GetImage(std::shared_ptr<WebTextureTask> task, std::string url,
                                    std::function<void()> callback);
};

}  // namespace KeltoProject::Models::Net
