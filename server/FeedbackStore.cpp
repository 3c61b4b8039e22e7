/*
 * Keeps feedback in one SQLite table over a single connection. The constructor opens the file and
 * creates the table if needed; Add and Count then each prepare, run and finalize their own
 * statement under _lock. SQLite errors in opening, preparing and inserting become
 * std::runtime_error.
 */
#include "server/FeedbackStore.h"

#include <sqlite3.h>

#include <memory>
#include <stdexcept>

namespace KeltoProject::DevServer {
namespace {

using Statement = std::unique_ptr<sqlite3_stmt, decltype(&sqlite3_finalize)>;

// The returned pointer finalizes the statement on every way out of the caller, exceptions
// included.
Statement Prepare(sqlite3* db, const char* sql) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) != SQLITE_OK) {
        throw std::runtime_error(std::string("sqlite: ") + sqlite3_errmsg(db));
    }
    return Statement(stmt, sqlite3_finalize);
}

void BindText(sqlite3_stmt* stmt, int index, const std::optional<std::string>& text) {
    if (text) {
        // SQLITE_TRANSIENT makes SQLite copy the text. Add passes plain strings, which become
        // temporary optionals that are gone before the statement is stepped.
        sqlite3_bind_text(stmt, index, text->data(), static_cast<int>(text->size()),
                          SQLITE_TRANSIENT);
    } else {
        sqlite3_bind_null(stmt, index);
    }
}

}  // namespace

FeedbackStore::FeedbackStore(const std::filesystem::path& file) {
    if (sqlite3_open(file.c_str(), &_db) != SQLITE_OK) {
        // A failed open usually still yields a handle, which holds the message and must be closed.
        // The text is copied first because closing frees it.
        const std::string why = _db ? sqlite3_errmsg(_db) : "out of memory";
        sqlite3_close(_db);
        _db = nullptr;
        throw std::runtime_error("sqlite: cannot open " + file.string() + ": " + why);
    }
    // Waits up to 2000 ms for another process's lock on the database before an operation fails.
    sqlite3_busy_timeout(_db, 2000);
    Exec(
        "CREATE TABLE IF NOT EXISTS feedback ("
        " id INTEGER PRIMARY KEY AUTOINCREMENT,"
        " feedback_type INTEGER, title TEXT, content TEXT NOT NULL, version TEXT NOT NULL,"
        " phone_info TEXT NOT NULL, system_info TEXT NOT NULL, extra_info TEXT NOT NULL,"
        " received_at INTEGER NOT NULL)");
}

FeedbackStore::~FeedbackStore() {
    sqlite3_close(_db);
}

void FeedbackStore::Exec(const char* sql) {
    char* error = nullptr;
    if (sqlite3_exec(_db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        const std::string why = error ? error : "unknown error";
        sqlite3_free(error);
        throw std::runtime_error("sqlite: " + why);
    }
}

void FeedbackStore::Add(const FeedbackRow& row) {
    // Held until the error text is read, as that text belongs to the shared connection. Declared
    // before stmt, so the statement is finalized before the lock is released.
    std::lock_guard lock(_lock);
    auto stmt = Prepare(_db,
                        "INSERT INTO feedback (feedback_type, title, content, version, phone_info,"
                        " system_info, extra_info, received_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
    sqlite3_stmt* s = stmt.get();
    if (row.feedbackType) {
        sqlite3_bind_int(s, 1, *row.feedbackType);
    } else {
        sqlite3_bind_null(s, 1);
    }
    // Indexes start at 1 and follow the column list above. An empty string is stored as '' and so
    // satisfies NOT NULL.
    BindText(s, 2, row.title);
    BindText(s, 3, row.content);
    BindText(s, 4, row.version);
    BindText(s, 5, row.phoneInfo);
    BindText(s, 6, row.systemInfo);
    BindText(s, 7, row.extraInfo);
    sqlite3_bind_int64(s, 8, row.receivedAt);
    if (sqlite3_step(s) != SQLITE_DONE) {
        throw std::runtime_error(std::string("sqlite: ") + sqlite3_errmsg(_db));
    }
}

int FeedbackStore::Count() {
    std::lock_guard lock(_lock);
    auto stmt = Prepare(_db, "SELECT COUNT(*) FROM feedback");
    return sqlite3_step(stmt.get()) == SQLITE_ROW ? sqlite3_column_int(stmt.get(), 0) : 0;
}

}  // namespace KeltoProject::DevServer
