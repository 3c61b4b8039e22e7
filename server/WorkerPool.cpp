/*
 * Jobs run on threads that are started on demand and then kept until shutdown. enqueue and Work
 * share the queue, the idle count and the stop flag under one mutex, while the jobs themselves run
 * outside it.
 */
#include "server/WorkerPool.h"

namespace KeltoProject::DevServer {

WorkerPool::WorkerPool(size_t most) : _most(most) {}

WorkerPool::~WorkerPool() {
    shutdown();
}

void WorkerPool::enqueue(std::function<void()> fn) {
    {
        std::lock_guard lock(_lock);
        _jobs.push_back(std::move(fn));
        // A job more than there are idle workers to take it.
        if (_jobs.size() > _idle && _threads.size() < _most)
            _threads.emplace_back([this] { Work(); });
    }
    _ready.notify_one();
}

void WorkerPool::shutdown() {
    std::vector<std::thread> threads;
    {
        std::lock_guard lock(_lock);
        _stopping = true;
        // Taken out under the lock but joined without it, because workers need the lock to end. A
        // second call finds no threads left to join.
        threads.swap(_threads);
    }
    _ready.notify_all();
    for (auto& t : threads) t.join();
}

void WorkerPool::Work() {
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock lock(_lock);
            ++_idle;
            _ready.wait(lock, [this] { return !_jobs.empty() || _stopping; });
            --_idle;
            // Looks at the queue, not at _stopping, so jobs still queued at shutdown are run
            // before the workers end.
            if (_jobs.empty()) return;
            job = std::move(_jobs.front());
            _jobs.pop_front();
        }
        job();
    }
}

}  // namespace KeltoProject::DevServer
