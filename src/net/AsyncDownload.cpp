/*
 * Fetches a picture for a WebTextureTask, asking TextureCache first when the task allows it. The
 * joined url is both the request address and the cache key. The GetImage forms pick a root and
 * hand over to GetTexture, which reports through the shared task.
 */
#include "src/net/AsyncDownload.h"

#include <filesystem>

#include "engine/http/HttpAbortGuard.h"
#include "engine/http/HttpClient.h"
#include "src/core/GameInfo.h"
#include "src/net/HttpApi.h"
#include "src/net/TextureCache.h"

namespace KeltoProject::Models::Net {

std::string AsyncDownload::CachePath() {
    const std::string root = GameInfo::CACHE_PATH();
    // With the error_code form a directory that can't be made doesn't throw; the path is returned
    // either way.
    std::error_code ec;
    std::filesystem::create_directories(root, ec);
    return root;
}

std::string AsyncDownload::ImageRootUrl() {
    return GameInfo::STATIC_ROOT_URL() + GameInfo::STATIC_IMG_PATH;
}

engine::Routine AsyncDownload::GetTexture(std::string rootUrl, std::shared_ptr<WebTextureTask> task,
                                          std::function<void()> callback) {
    const std::string url = rootUrl + task->filename;
    if (task->useCache) {
        if (auto cached = TextureCache::GetTexture(url)) {
            task->Texture = std::move(cached);
            if (callback) callback();
            co_return;
        }
    }
    auto op = engine::HttpClient::Shared().GetTexture(url, HttpApi::ReqTimeout);
    const engine::HttpAbortGuard guard(op);
    co_await engine::UntilDone(op);
    // Stored before the failure check, so a failed reply's body still reaches task->result; a
    // cache hit leaves result untouched.
    task->result = Commons::ToBytes(op->Body());
    if (op->Failed()) {
        task->error = op->Error();
        task->isError = true;
        co_return;
    }
    task->Texture = op->GetTexture();
    if (callback) callback();
    if (task->useCache) TextureCache::AddTexture(url, task->Texture);
}

engine::Routine AsyncDownload::GetImage(std::shared_ptr<WebTextureTask> task,
                                        std::function<void()> callback) {
    return GetTexture(ImageRootUrl(), std::move(task), std::move(callback));
}

// Here url is a root, not the whole address: GetTexture still appends task->filename, so "r/" and
// "a.png" request "r/a.png".
engine::Routine AsyncDownload::GetImage(std::shared_ptr<WebTextureTask> task, std::string url,
                                        std::function<void()> callback) {
    return GetTexture(std::move(url), std::move(task), std::move(callback));
}

}  // namespace KeltoProject::Models::Net
