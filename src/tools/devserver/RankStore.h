#pragma once
// What the development server keeps: players, their latest upload and their scores. Behind this interface
// so that a shared store can stand in for the local file (see docs/online.md).
#include <optional>
#include <string>
#include <vector>

#include "game/online/RankData.h"

class RankStore {
public:
    enum class Board { Daily, World, Province };

    virtual ~RankStore() = default;
    /// Makes the player known; nothing changes when it is already.
    virtual void AddPlayer(const std::string& openid) = 0;
    virtual bool HasPlayer(const std::string& openid) = 0;
    virtual void SetName(const std::string& openid, const std::string& name,
                         const std::string& avatarUrl) = 0;
    virtual void SetProvince(const std::string& openid, const std::string& province) = 0;
    virtual std::string Province(const std::string& openid) = 0;
    /// Keeps the snapshot and raises the player's world and daily score to `score` when higher.
    virtual void Upload(const std::string& openid, const std::string& day, int dataVersion,
                        const std::string& gameData, int score) = 0;
    virtual std::optional<std::string> GameData(const std::string& openid) = 0;
    /// The best `limit` entries in rank order and the player's own (rank -1 when not on the board).
    virtual RankData Ranks(Board board, const std::string& openid, const std::string& day, int limit) = 0;
};
