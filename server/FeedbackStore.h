#pragma once

#include <filesystem>
#include <mutex>
#include <optional>
#include <string>

typedef struct sqlite3 sqlite3;

namespace KeltoProject::DevServer {

// One feedback row: either typed (feedbackType) or titled (title).
struct FeedbackRow {
    std::optional<int> feedbackType;
    std::optional<std::string> title;
    std::string content;
    std::string version;
    std::string phoneInfo;
    std::string systemInfo;
    std::string extraInfo;
    int64_t receivedAt = 0;  // Unix seconds
};

// The feedback table in SQLite. Values only ever travel as bound parameters. Thread-safe.
class FeedbackStore {
  public:
    // Opens or creates the database and its table; throws std::runtime_error.
    explicit FeedbackStore(const std::filesystem::path& file);
    FeedbackStore(const FeedbackStore&) = delete;
    FeedbackStore& operator=(const FeedbackStore&) = delete;
    ~FeedbackStore();

    // Throws std::runtime_error.
    void Add(const FeedbackRow& row);
    int Count();

  private:
    void Exec(const char* sql);

    std::mutex _lock;
    sqlite3* _db = nullptr;
};

}  // namespace KeltoProject::DevServer
