#include "platform/player_prefs.h"

#include <sqlite3.h>

#include <map>
#include <optional>

#include "platform/application.h"
#include "platform/engine_context.h"
#include "platform/log.h"
#include "platform/move_aside.h"
#include "platform/persistent_storage.h"

namespace pondara {

namespace {

// Stored kind of a value; reading a key as another kind gives the caller's default.
enum Kind : int { kInt = 0, kFloat = 1, kText = 2 };

struct Value {
    int kind = kInt;
    int i = 0;
    double f = 0;
    std::string text;
};

// How long a write waits for another program's lock before the values stay in memory. Short: it
// runs on the main thread, and once the file is known to be locked it does not wait at all.
constexpr int kBusyWaitMs = 20;

// Every value lives in memory, read once from the database; each change is written at once. When
// the database is locked by another program the changes wait here and go in with the next write
// (or at close) once the lock is gone.
struct Store {
    sqlite3* db = nullptr;
    bool inMemory = false;  // no database: the values are all there is
    std::string path;
    bool implicit = false;        // opened by first use, not by Open()
    bool implicitFailed = false;  // do not retry (and re-log) on every call
    std::string failedPath;
    bool loaded = false;  // the rows are in `values` (false while locked since the start)
    bool locked = false;  // the last attempt found the database locked
    bool lockReported = false;
    std::map<std::string, Value> values;
    std::map<std::string, std::optional<Value>> unwritten;  // nothing = deleted
    bool unwrittenDeleteAll = false;
};
Store& S() { return ContextState<Store>(); }

bool IsBusy(int rc) {
    rc &= 0xFF;
    return rc == SQLITE_BUSY || rc == SQLITE_LOCKED;
}

bool IsDamaged(int rc) {
    rc &= 0xFF;
    return rc == SQLITE_NOTADB || rc == SQLITE_CORRUPT;
}

void NoteLocked() {
    auto& s = S();
    if (s.locked) return;
    s.locked = true;
    sqlite3_busy_timeout(s.db, 0);
    if (s.lockReported) return;
    s.lockReported = true;
    Debug::LogWarning(
        Format("PlayerPrefs: %s is locked by another program; settings are kept in memory and "
               "written when it is free",
               s.path.c_str()));
}

void NoteUnlocked() {
    auto& s = S();
    if (!s.locked) return;
    s.locked = false;
    sqlite3_busy_timeout(s.db, kBusyWaitMs);
    Debug::Log(Format("PlayerPrefs: %s is free again; the settings kept in memory are written", s.path.c_str()));
}

// Makes sure the table is there and reads every row; the SQLite result code.
int ReadRows(sqlite3* db, std::map<std::string, Value>& rows, std::string& message) {
    const char* schema =
        "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value)";
    int rc = sqlite3_exec(db, schema, nullptr, nullptr, nullptr);
    sqlite3_stmt* st = nullptr;
    if (rc == SQLITE_OK) rc = sqlite3_prepare_v2(db, "SELECT key, kind, value FROM prefs", -1, &st, nullptr);
    while (rc == SQLITE_OK || rc == SQLITE_ROW) {
        rc = sqlite3_step(st);
        if (rc != SQLITE_ROW) break;
        const auto* k = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        std::string key = k ? std::string(k, static_cast<size_t>(sqlite3_column_bytes(st, 0))) : "";
        Value v;
        v.kind = sqlite3_column_int(st, 1);
        switch (v.kind) {
            case kInt: v.i = sqlite3_column_int(st, 2); break;
            case kFloat: v.f = sqlite3_column_double(st, 2); break;
            default: {
                const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(st, 2));
                v.text = t ? std::string(t, static_cast<size_t>(sqlite3_column_bytes(st, 2))) : "";
            }
        }
        rows[key] = std::move(v);
    }
    if (rc == SQLITE_DONE) rc = SQLITE_OK;
    if (rc != SQLITE_OK) message = sqlite3_errmsg(db);
    sqlite3_finalize(st);
    return rc;
}

// Reads the rows into memory; the changes made meanwhile stay on top of them.
int Load(std::string& message) {
    auto& s = S();
    std::map<std::string, Value> rows;
    int rc = ReadRows(s.db, rows, message);
    if (rc != SQLITE_OK) return rc;
    if (s.unwrittenDeleteAll) rows.clear();
    for (auto& [key, value] : s.unwritten) {
        if (value)
            rows[key] = *value;
        else
            rows.erase(key);
    }
    s.values = std::move(rows);
    s.loaded = true;
    return SQLITE_OK;
}

int Exec(const char* sql) { return sqlite3_exec(S().db, sql, nullptr, nullptr, nullptr); }

// Writes one change inside the open transaction.
int WriteRow(const std::string& key, const std::optional<Value>& value) {
    auto& s = S();
    const char* sql = value ? "INSERT INTO prefs (key, kind, value) VALUES (?1, ?2, ?3) "
                              "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value"
                            : "DELETE FROM prefs WHERE key = ?1";
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(s.db, sql, -1, &st, nullptr);
    if (rc != SQLITE_OK) return rc;
    sqlite3_bind_text(st, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    if (value) {
        sqlite3_bind_int(st, 2, value->kind);
        switch (value->kind) {
            case kInt: sqlite3_bind_int(st, 3, value->i); break;
            case kFloat: sqlite3_bind_double(st, 3, value->f); break;
            default:
                sqlite3_bind_text(st, 3, value->text.data(), static_cast<int>(value->text.size()), SQLITE_TRANSIENT);
        }
    }
    rc = sqlite3_step(st);
    sqlite3_finalize(st);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// Writes every change not yet in the database in one transaction. True when nothing is left.
bool WriteBack() {
    auto& s = S();
    if (s.inMemory) {
        // Nothing is written, so nothing is reported as saved.
        s.unwritten.clear();
        s.unwrittenDeleteAll = false;
        return true;
    }
    if (!s.db) return false;
    if (s.unwritten.empty() && !s.unwrittenDeleteAll) return true;
    std::string message;
    if (!s.loaded) {
        int rc = Load(message);
        if (rc != SQLITE_OK) {
            if (IsBusy(rc))
                NoteLocked();
            else
                Debug::LogError(Format("PlayerPrefs: reading %s failed: %s", s.path.c_str(), message.c_str()));
            return false;
        }
    }
    int rc = Exec("BEGIN IMMEDIATE");
    if (rc == SQLITE_OK && s.unwrittenDeleteAll) rc = Exec("DELETE FROM prefs");
    for (auto it = s.unwritten.begin(); rc == SQLITE_OK && it != s.unwritten.end(); ++it)
        rc = WriteRow(it->first, it->second);
    if (rc == SQLITE_OK) rc = Exec("COMMIT");
    if (rc != SQLITE_OK) {
        message = sqlite3_errmsg(s.db);
        if (!sqlite3_get_autocommit(s.db)) Exec("ROLLBACK");
        if (IsBusy(rc))
            NoteLocked();
        else
            Debug::LogError(Format("PlayerPrefs: write failed: %s", message.c_str()));
        return false;
    }
    NoteUnlocked();
    s.unwritten.clear();
    s.unwrittenDeleteAll = false;
    PersistentStorage::Saved();
    return true;
}

// Opens the database; the SQLite result code. A database locked by another program opens with
// its values unread: they are read once it is free.
int TryOpen(const std::string& path, std::string& message) {
    auto& s = S();
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        message = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
        sqlite3_close(db);
        return rc;
    }
    sqlite3_busy_timeout(db, kBusyWaitMs);
    s.db = db;
    s.path = path;
    s.loaded = false;
    s.locked = false;
    s.lockReported = false;
    s.values.clear();
    rc = Load(message);
    if (IsBusy(rc)) {
        NoteLocked();
        return SQLITE_OK;
    }
    if (rc != SQLITE_OK) {
        sqlite3_close(db);
        s.db = nullptr;
        s.path.clear();
    }
    return rc;
}

bool OpenAt(const std::string& path) {
    std::string message;
    int rc = TryOpen(path, message);
    if (IsDamaged(rc)) {
        // A damaged file would leave every setting unsaved for good: keep it aside, start afresh.
        std::string error;
        if (auto aside = MoveFileAside(path, error)) {
            Debug::LogError(
                Format("PlayerPrefs: %s is damaged (%s); moved to %s", path.c_str(), message.c_str(), aside->c_str()));
            rc = TryOpen(path, message);
        } else {
            Debug::LogError(
                Format("PlayerPrefs: %s is damaged (%s); %s", path.c_str(), message.c_str(), error.c_str()));
        }
    }
    if (rc != SQLITE_OK) {
        Debug::LogError(Format("PlayerPrefs: can not open %s: %s", path.c_str(), message.c_str()));
        return false;
    }
    return true;
}

bool Ready() {
    auto& s = S();
    if (s.db || s.inMemory) return true;
    std::string path = Application::persistentDataPath() + "/prefs.sqlite";
    if (s.implicitFailed && s.failedPath == path) return false;
    if (OpenAt(path)) {
        s.implicit = true;
        s.implicitFailed = false;
        return true;
    }
    s.implicitFailed = true;
    s.failedPath = path;
    return false;
}

// Whether the values can be used, reading the database first if it was locked until now.
bool Usable() {
    if (!Ready()) return false;
    auto& s = S();
    std::string message;
    if (!s.loaded && Load(message) == SQLITE_OK) WriteBack();
    return true;
}

const Value* Find(const std::string& key) {
    if (!Usable()) return nullptr;
    auto& s = S();
    auto it = s.values.find(key);
    return it == s.values.end() ? nullptr : &it->second;
}

const Value* Find(const std::string& key, Kind kind) {
    const Value* v = Find(key);
    return v && v->kind == kind ? v : nullptr;
}

void Change(const std::string& key, std::optional<Value> value) {
    if (!Ready()) return;
    auto& s = S();
    if (value)
        s.values[key] = *value;
    else
        s.values.erase(key);
    s.unwritten[key] = std::move(value);
    WriteBack();
}

}  // namespace

bool PlayerPrefs::Open(const std::string& databasePath) {
    Close();
    auto& s = S();
    s.implicitFailed = false;
    if (databasePath == ":memory:") {
        // What SQLite would keep in memory, without SQLite: the values are read from memory anyway.
        s.inMemory = true;
        s.path = databasePath;
        s.loaded = true;
        return true;
    }
    if (!OpenAt(databasePath)) return false;
    s.implicit = false;
    return true;
}

void PlayerPrefs::Close() {
    auto& s = S();
    if (s.db && !WriteBack())
        Debug::LogError(
            Format("PlayerPrefs: %zu changed settings could not be written to %s", s.unwritten.size(), s.path.c_str()));
    if (s.db) sqlite3_close(s.db);
    s.db = nullptr;
    s.inMemory = false;
    s.path.clear();
    s.implicit = false;
    s.loaded = false;
    s.locked = false;
    s.lockReported = false;
    s.values.clear();
    s.unwritten.clear();
    s.unwrittenDeleteAll = false;
}

void PlayerPrefs::ForgetImplicitDatabase() {
    auto& s = S();
    s.implicitFailed = false;
    if (s.db && s.implicit) Close();
}

std::string PlayerPrefs::OpenPath() { return S().path; }

bool PlayerPrefs::HasKey(const std::string& key) { return Find(key) != nullptr; }

int PlayerPrefs::GetInt(const std::string& key, int defaultValue) {
    const Value* v = Find(key, kInt);
    return v ? v->i : defaultValue;
}

float PlayerPrefs::GetFloat(const std::string& key, float defaultValue) {
    const Value* v = Find(key, kFloat);
    return v ? static_cast<float>(v->f) : defaultValue;
}

std::string PlayerPrefs::GetString(const std::string& key, const std::string& defaultValue) {
    const Value* v = Find(key, kText);
    return v ? v->text : defaultValue;
}

void PlayerPrefs::SetInt(const std::string& key, int value) {
    Value v;
    v.kind = kInt;
    v.i = value;
    Change(key, std::move(v));
}

void PlayerPrefs::SetFloat(const std::string& key, float value) {
    Value v;
    v.kind = kFloat;
    v.f = static_cast<double>(value);
    Change(key, std::move(v));
}

void PlayerPrefs::SetString(const std::string& key, const std::string& value) {
    Value v;
    v.kind = kText;
    v.text = value;
    Change(key, std::move(v));
}

void PlayerPrefs::DeleteKey(const std::string& key) { Change(key, std::nullopt); }

void PlayerPrefs::DeleteAll() {
    if (!Ready()) return;
    auto& s = S();
    s.values.clear();
    s.unwritten.clear();
    s.unwrittenDeleteAll = true;
    WriteBack();
}

nlohmann::json PlayerPrefs::All() {
    nlohmann::json all = nlohmann::json::object();
    if (!Usable()) return all;
    for (const auto& [key, v] : S().values) {
        switch (v.kind) {
            case kInt: all[key] = v.i; break;
            case kFloat: all[key] = static_cast<float>(v.f); break;
            default: all[key] = v.text;
        }
    }
    return all;
}

}  // namespace pondara
