#pragma once

#include <httplib.h>

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace KeltoProject::DevServer {

// The server's workers, one a connection: a thread is added whenever every worker is busy, up to
// `most`, so a connection does not wait behind slow ones while there is room. The cap per client
// address is what keeps one client from taking them all.
class WorkerPool : public httplib::TaskQueue {
  public:
    explicit WorkerPool(size_t most);
    ~WorkerPool() override;

    void enqueue(std::function<void()> fn) override;
    void shutdown() override;

  private:
    void Work();

    size_t _most = 0;
    std::mutex _lock;
    std::condition_variable _ready;
    std::deque<std::function<void()>> _jobs;
    std::vector<std::thread> _threads;
    size_t _idle = 0;
    bool _stopping = false;
};

}  // namespace KeltoProject::DevServer
