#pragma once
// RankStore in one SQLite file (":memory:" for tests). Every statement binds its values.
#include <mutex>
#include <string>

#include "tools/devserver/RankStore.h"

struct sqlite3;

class SqliteRankStore : public RankStore {
public:
    /// Opens or creates the file; throws std::runtime_error naming it when it cannot.
    explicit SqliteRankStore(const std::string& path);
    ~SqliteRankStore() override;
    SqliteRankStore(const SqliteRankStore&) = delete;
    SqliteRankStore& operator=(const SqliteRankStore&) = delete;

    void AddPlayer(const std::string& openid) override;
    bool HasPlayer(const std::string& openid) override;
    void SetName(const std::string& openid, const std::string& name, const std::string& avatarUrl) override;
    void SetProvince(const std::string& openid, const std::string& province) override;
    std::string Province(const std::string& openid) override;
    void Upload(const std::string& openid, const std::string& day, int dataVersion,
                const std::string& gameData, int score) override;
    std::optional<std::string> GameData(const std::string& openid) override;
    RankData Ranks(Board board, const std::string& openid, const std::string& day, int limit) override;

private:
    class Statement;
    void Exec(const char* sql);

    // The server's worker threads share the one connection.
    std::mutex mutex_;
    sqlite3* db_ = nullptr;
    std::string path_;
};
