/*
 * Stores players and daily scores in two SQLite tables and computes the boards with queries. Each
 * public method locks mutex_, prepares a Statement, binds its values in placeholder order and
 * steps it; the statement is finalized before the lock is released. Any SQLite error while
 * preparing or stepping is thrown as std::runtime_error with the database path in front. A
 * player's best score stays NULL until the first upload, which keeps them off the world and
 * province boards.
 */
#include "tools/devserver/SqliteRankStore.h"

#include <sqlite3.h>

#include <stdexcept>

// Owns one prepared statement for the length of a call. It keeps a reference to the path, so it
// must not outlive the store, and it is used with the store's mutex held.
class SqliteRankStore::Statement {
public:
    // If this throws, the destructor does not run, but a failed prepare leaves st_ null and
    // nothing is left to finalize.
    Statement(sqlite3* db, const std::string& path, const char* sql) : db_(db), path_(path) {
        if (sqlite3_prepare_v2(db, sql, -1, &st_, nullptr) != SQLITE_OK) Fail();
    }
    ~Statement() { sqlite3_finalize(st_); }
    Statement& Bind(const std::string& v) {
        // SQLite numbers parameters from 1, hence the increment first. SQLITE_TRANSIENT makes it
        // copy the text, so a temporary string may be bound.
        sqlite3_bind_text(st_, ++n_, v.c_str(), int(v.size()), SQLITE_TRANSIENT);
        return *this;
    }
    Statement& Bind(int v) {
        sqlite3_bind_int(st_, ++n_, v);
        return *this;
    }
    /// True while a row is there.
    bool Step() {
        int rc = sqlite3_step(st_);
        if (rc == SQLITE_ROW) return true;
        if (rc != SQLITE_DONE) Fail();
        return false;
    }
    // A NULL column reads as empty. The text is copied because SQLite's pointer lasts only until
    // the next step or finalize.
    std::string Text(int col) const {
        auto* p = sqlite3_column_text(st_, col);
        return p ? reinterpret_cast<const char*>(p) : "";
    }
    int Int(int col) const { return sqlite3_column_int(st_, col); }

private:
    [[noreturn]] void Fail() { throw std::runtime_error(path_ + ": " + sqlite3_errmsg(db_)); }
    sqlite3* db_;
    const std::string& path_;
    sqlite3_stmt* st_ = nullptr;
    int n_ = 0;
};

SqliteRankStore::SqliteRankStore(const std::string& path) : path_(path) {
    // A failed open usually still yields a handle, which holds the message and must be closed
    // here, since the destructor does not run after a throwing constructor.
    if (sqlite3_open(path.c_str(), &db_) != SQLITE_OK) {
        std::string why = db_ ? sqlite3_errmsg(db_) : "out of memory";
        sqlite3_close(db_);
        throw std::runtime_error(path + ": " + why);
    }
    Exec("PRAGMA journal_mode=WAL");
    Exec(
        "CREATE TABLE IF NOT EXISTS players (openid TEXT PRIMARY KEY, name TEXT NOT NULL DEFAULT '', "
        "avatar TEXT NOT NULL DEFAULT '', province TEXT NOT NULL DEFAULT '', score INTEGER, "
        "data_version INTEGER NOT NULL DEFAULT 0, game_data TEXT)");
    // The primary key allows one row per player and day, and is the conflict target Upload relies
    // on.
    Exec(
        "CREATE TABLE IF NOT EXISTS daily (day TEXT NOT NULL, openid TEXT NOT NULL, score INTEGER NOT NULL, "
        "PRIMARY KEY (day, openid))");
}

SqliteRankStore::~SqliteRankStore() {
    sqlite3_close(db_);
}

void SqliteRankStore::Exec(const char* sql) {
    char* error = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        // The message is copied before SQLite's buffer is freed.
        std::string why = error ? error : "failed";
        sqlite3_free(error);
        throw std::runtime_error(path_ + ": " + why);
    }
}

void SqliteRankStore::AddPlayer(const std::string& openid) {
    std::lock_guard lock(mutex_);
    Statement(db_, path_, "INSERT OR IGNORE INTO players (openid) VALUES (?)").Bind(openid).Step();
}

bool SqliteRankStore::HasPlayer(const std::string& openid) {
    std::lock_guard lock(mutex_);
    // The row's content does not matter; Step is true exactly when the player exists.
    return Statement(db_, path_, "SELECT 1 FROM players WHERE openid = ?").Bind(openid).Step();
}

void SqliteRankStore::SetName(const std::string& openid, const std::string& name,
                              const std::string& avatarUrl) {
    std::lock_guard lock(mutex_);
    // An unknown openid matches no row and changes nothing, without an error.
    Statement(db_, path_, "UPDATE players SET name = ?, avatar = ? WHERE openid = ?")
        .Bind(name)
        .Bind(avatarUrl)
        .Bind(openid)
        .Step();
}

void SqliteRankStore::SetProvince(const std::string& openid, const std::string& province) {
    std::lock_guard lock(mutex_);
    Statement(db_, path_, "UPDATE players SET province = ? WHERE openid = ?")
        .Bind(province)
        .Bind(openid)
        .Step();
}

std::string SqliteRankStore::Province(const std::string& openid) {
    std::lock_guard lock(mutex_);
    Statement st(db_, path_, "SELECT province FROM players WHERE openid = ?");
    st.Bind(openid);
    return st.Step() ? st.Text(0) : std::string();
}

void SqliteRankStore::Upload(const std::string& openid, const std::string& day, int dataVersion,
                             const std::string& gameData, int score) {
    std::lock_guard lock(mutex_);
    // The snapshot is replaced even when the score is lower. SQLite's two-argument MAX gives NULL
    // if either side is NULL, so COALESCE puts the new score in for a first upload: NULL and 120
    // give 120, then 90 leaves 120.
    Statement(db_, path_,
              "UPDATE players SET data_version = ?, game_data = ?, score = MAX(COALESCE(score, ?), ?) "
              "WHERE openid = ?")
        .Bind(dataVersion)
        .Bind(gameData)
        .Bind(score)
        .Bind(score)
        .Bind(openid)
        .Step();
    Statement(db_, path_,
              "INSERT INTO daily (day, openid, score) VALUES (?, ?, ?) "
              "ON CONFLICT (day, openid) DO UPDATE SET score = MAX(score, excluded.score)")
        .Bind(day)
        .Bind(openid)
        .Bind(score)
        .Step();
}

std::optional<std::string> SqliteRankStore::GameData(const std::string& openid) {
    std::lock_guard lock(mutex_);
    // A player who never uploaded gives no row, and so nullopt instead of an empty snapshot.
    Statement st(db_, path_, "SELECT game_data FROM players WHERE openid = ? AND game_data IS NOT NULL");
    st.Bind(openid);
    if (!st.Step()) return std::nullopt;
    return st.Text(0);
}

RankData SqliteRankStore::Ranks(Board board, const std::string& openid, const std::string& day, int limit) {
    std::lock_guard lock(mutex_);
    // One ordered view of the board; the caller's rank is its place in the same order.
    std::string from;
    switch (board) {
        case Board::Daily:
            from =
                "SELECT p.openid, p.name, p.avatar, d.score FROM daily d JOIN players p USING (openid) "
                "WHERE d.day = ?1";
            break;
        case Board::World:
            // The day does not filter here; the always-true ?1 = ?1 keeps the parameter numbering
            // the same for all three boards.
            from = "SELECT openid, name, avatar, score FROM players WHERE score IS NOT NULL AND ?1 = ?1";
            break;
        case Board::Province:
            // Players without a province are left out, so a caller who has none gets an empty
            // board, not one shared by everybody without a province.
            from =
                "SELECT openid, name, avatar, score FROM players WHERE score IS NOT NULL AND province <> '' "
                "AND province = (SELECT province FROM players WHERE openid = ?2) AND ?1 = ?1";
            break;
    }
    // Ties are broken by openid, so ranks are distinct and stable: scores 90, 90, 70 rank 1, 2, 3.
    const std::string ordered =
        "SELECT openid, name, avatar, score, ROW_NUMBER() OVER (ORDER BY score DESC, "
        "openid) AS rank FROM (" +
        from + ")";
    RankData data;
    {
        Statement st(db_, path_, (ordered + " ORDER BY rank LIMIT ?3").c_str());
        st.Bind(day).Bind(openid).Bind(limit);
        while (st.Step()) data.rankList.emplace_back(st.Text(2), st.Text(1), st.Int(4), st.Int(3));
    }
    // The openid filter sits outside the numbered query; inside, it would leave one row and always
    // give rank 1. The limit does not apply, so a caller at 250 learns that rank though the list
    // stops at 100.
    Statement me(
        db_, path_,
        ("SELECT openid, name, avatar, score, rank FROM (" + ordered + ") WHERE openid = ?2").c_str());
    me.Bind(day).Bind(openid);
    if (me.Step())
        data.myRankItemData = RankItemData(me.Text(2), me.Text(1), me.Int(4), me.Int(3));
    else
        data.myRankItemData = RankItemData("", "", -1, 0);
    return data;
}
