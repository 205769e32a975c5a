#include "platform/player_prefs.h"

#include <sqlite3.h>

#include <cstdio>
#include <ctime>

#include "platform/application.h"
#include "platform/log.h"
#include "platform/persistent_storage.h"

namespace pondara {

namespace {

// Stored kind of a value; reading a key as another kind gives the caller's default.
enum Kind : int { kInt = 0, kFloat = 1, kText = 2 };

struct Store {
    sqlite3* db = nullptr;
    std::string path;
    bool implicit = false;        // opened by first use, not by Open()
    bool implicitFailed = false;  // do not retry (and re-log) on every call
    std::string failedPath;
    sqlite3_stmt* select = nullptr;  // the read statement, prepared once per open database
};
Store& S() {
    static Store store;
    return store;
}

void LogSqlError(const char* what) {
    auto& s = S();
    Debug::LogError(Format("PlayerPrefs: %s failed: %s", what, s.db ? sqlite3_errmsg(s.db) : "no database"));
}

// Opens the database and makes sure the table is there; the SQLite result code otherwise.
int TryOpen(const std::string& path, sqlite3** out, std::string& message) {
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    const char* schema =
        "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value)";
    if (rc == SQLITE_OK) {
        sqlite3_busy_timeout(db, 2000);
        rc = sqlite3_exec(db, schema, nullptr, nullptr, nullptr);
    }
    if (rc != SQLITE_OK) {
        message = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
        sqlite3_close(db);
        return rc;
    }
    *out = db;
    return SQLITE_OK;
}

bool OpenAt(const std::string& path) {
    auto& s = S();
    sqlite3* db = nullptr;
    std::string message;
    int rc = TryOpen(path, &db, message);
    if (rc == SQLITE_NOTADB || rc == SQLITE_CORRUPT) {
        // A damaged file would leave every setting unsaved for good: keep it aside, start afresh.
        std::time_t now = std::time(nullptr);
        std::tm local{};
        localtime_r(&now, &local);
        char stamp[32];
        std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
        std::string aside = path + ".unreadable-" + stamp;
        if (std::rename(path.c_str(), aside.c_str()) == 0) {
            Debug::LogError(
                Format("PlayerPrefs: %s is damaged (%s); moved to %s", path.c_str(), message.c_str(), aside.c_str()));
            rc = TryOpen(path, &db, message);
        }
    }
    if (rc != SQLITE_OK) {
        Debug::LogError(Format("PlayerPrefs: can not open %s: %s", path.c_str(), message.c_str()));
        return false;
    }
    s.db = db;
    s.path = path;
    return true;
}

sqlite3* Db() {
    auto& s = S();
    if (s.db) return s.db;
    std::string path = Application::persistentDataPath() + "/prefs.sqlite";
    if (s.implicitFailed && s.failedPath == path) return nullptr;
    if (OpenAt(path)) {
        s.implicit = true;
        s.implicitFailed = false;
        return s.db;
    }
    s.implicitFailed = true;
    s.failedPath = path;
    return nullptr;
}

// A prepared statement that finalises itself.
class Stmt {
public:
    Stmt(sqlite3* db, const char* sql) {
        if (db && sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr) != SQLITE_OK) {
            LogSqlError("prepare");
            stmt_ = nullptr;
        }
    }
    ~Stmt() { sqlite3_finalize(stmt_); }
    Stmt(const Stmt&) = delete;
    Stmt& operator=(const Stmt&) = delete;
    explicit operator bool() const { return stmt_ != nullptr; }
    sqlite3_stmt* get() { return stmt_; }
    void BindText(int index, const std::string& text) {
        sqlite3_bind_text(stmt_, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    }

private:
    sqlite3_stmt* stmt_ = nullptr;
};

// Reads a row of the given kind; false when absent or of another kind.
template <typename Read>
bool Lookup(const std::string& key, Kind kind, Read read) {
    // Reads are frequent (every sound asks whether sound is on): the statement is kept.
    sqlite3* db = Db();
    if (!db) return false;
    auto& s = S();
    if (!s.select &&
        sqlite3_prepare_v2(db, "SELECT kind, value FROM prefs WHERE key = ?1", -1, &s.select, nullptr) != SQLITE_OK) {
        LogSqlError("prepare");
        s.select = nullptr;
        return false;
    }
    sqlite3_stmt* st = s.select;
    sqlite3_reset(st);
    sqlite3_bind_text(st, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    bool found = sqlite3_step(st) == SQLITE_ROW && sqlite3_column_int(st, 0) == kind;
    if (found) read(st);
    sqlite3_reset(st);
    return found;
}

void Write(const std::string& key, Kind kind, auto bindValue) {
    Stmt st(Db(),
            "INSERT INTO prefs (key, kind, value) VALUES (?1, ?2, ?3) "
            "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value");
    if (!st) return;
    st.BindText(1, key);
    sqlite3_bind_int(st.get(), 2, kind);
    bindValue(st.get());
    if (sqlite3_step(st.get()) != SQLITE_DONE)
        LogSqlError("write");
    else
        PersistentStorage::Saved();
}

}  // namespace

bool PlayerPrefs::Open(const std::string& databasePath) {
    Close();
    auto& s = S();
    s.implicitFailed = false;
    if (!OpenAt(databasePath)) return false;
    s.implicit = false;
    return true;
}

void PlayerPrefs::Close() {
    auto& s = S();
    sqlite3_finalize(s.select);
    s.select = nullptr;
    if (s.db) sqlite3_close(s.db);
    s.db = nullptr;
    s.path.clear();
    s.implicit = false;
}

void PlayerPrefs::ForgetImplicitDatabase() {
    auto& s = S();
    s.implicitFailed = false;
    if (s.db && s.implicit) Close();
}

std::string PlayerPrefs::OpenPath() { return S().path; }

bool PlayerPrefs::HasKey(const std::string& key) {
    Stmt st(Db(), "SELECT 1 FROM prefs WHERE key = ?1");
    if (!st) return false;
    st.BindText(1, key);
    return sqlite3_step(st.get()) == SQLITE_ROW;
}

int PlayerPrefs::GetInt(const std::string& key, int defaultValue) {
    int out = defaultValue;
    Lookup(key, kInt, [&](sqlite3_stmt* st) { out = sqlite3_column_int(st, 1); });
    return out;
}

float PlayerPrefs::GetFloat(const std::string& key, float defaultValue) {
    float out = defaultValue;
    Lookup(key, kFloat, [&](sqlite3_stmt* st) { out = static_cast<float>(sqlite3_column_double(st, 1)); });
    return out;
}

std::string PlayerPrefs::GetString(const std::string& key, const std::string& defaultValue) {
    std::string out = defaultValue;
    Lookup(key, kText, [&](sqlite3_stmt* st) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
        int size = sqlite3_column_bytes(st, 1);
        out = text ? std::string(text, static_cast<size_t>(size)) : std::string();
    });
    return out;
}

void PlayerPrefs::SetInt(const std::string& key, int value) {
    Write(key, kInt, [&](sqlite3_stmt* st) { sqlite3_bind_int(st, 3, value); });
}

void PlayerPrefs::SetFloat(const std::string& key, float value) {
    Write(key, kFloat, [&](sqlite3_stmt* st) { sqlite3_bind_double(st, 3, static_cast<double>(value)); });
}

void PlayerPrefs::SetString(const std::string& key, const std::string& value) {
    Write(key, kText, [&](sqlite3_stmt* st) {
        sqlite3_bind_text(st, 3, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
    });
}

void PlayerPrefs::DeleteKey(const std::string& key) {
    Stmt st(Db(), "DELETE FROM prefs WHERE key = ?1");
    if (!st) return;
    st.BindText(1, key);
    if (sqlite3_step(st.get()) != SQLITE_DONE)
        LogSqlError("delete");
    else
        PersistentStorage::Saved();
}

void PlayerPrefs::DeleteAll() {
    Stmt st(Db(), "DELETE FROM prefs");
    if (!st) return;
    if (sqlite3_step(st.get()) != SQLITE_DONE)
        LogSqlError("delete all");
    else
        PersistentStorage::Saved();
}

nlohmann::json PlayerPrefs::All() {
    nlohmann::json all = nlohmann::json::object();
    Stmt st(Db(), "SELECT key, kind, value FROM prefs ORDER BY key");
    if (!st) return all;
    while (sqlite3_step(st.get()) == SQLITE_ROW) {
        const auto* k = reinterpret_cast<const char*>(sqlite3_column_text(st.get(), 0));
        std::string key = k ? std::string(k, static_cast<size_t>(sqlite3_column_bytes(st.get(), 0))) : "";
        switch (sqlite3_column_int(st.get(), 1)) {
            case kInt: all[key] = sqlite3_column_int(st.get(), 2); break;
            case kFloat: all[key] = static_cast<float>(sqlite3_column_double(st.get(), 2)); break;
            default: {
                const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(st.get(), 2));
                all[key] = t ? std::string(t, static_cast<size_t>(sqlite3_column_bytes(st.get(), 2))) : "";
            }
        }
    }
    return all;
}

}  // namespace pondara
