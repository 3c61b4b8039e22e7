/*
 * Tests completion before size, so a finished request of unknown size reports 1.
 */
#include "engine/http/HttpOperation.h"

namespace engine {

float HttpOperation::DownloadProgress() const {
    if (_done) return 1.0f;
    if (_expected == 0) return 0.0f;
    return static_cast<float>(static_cast<double>(_received) / static_cast<double>(_expected));
}

}  // namespace engine
