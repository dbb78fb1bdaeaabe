#pragma once

#include "RedisPool.h"

#include <cstdint>
#include <optional>
#include <shared_mutex>
#include <unordered_map>
#include <string>
#include <vector>

namespace cdlb {

struct Row {
    std::int64_t rank = 0; // 1 at the top
    std::string id;
    std::string name;
    std::int64_t score = 0;
};

struct NewPlayer {
    std::string id, token, name;
};

// The boards in Redis: one sorted set per board ("cdlb:board:NAME", member the player id,
// score the best), and two hashes for every player, their name ("cdlb:names") and the
// SHA-256 of their token ("cdlb:tokens"; the token itself is never stored). Each operation
// is one round trip (two for a player's first report), so any number of server processes
// can share one Redis.
// nullopt (or Unavailable) means Redis could not be reached.
class BoardStore {
public:
    explicit BoardStore(RedisPool& redis) : redis_(redis) {}

    std::optional<NewPlayer> createPlayer(const std::string& name);

    enum class Check { valid, refused, unavailable };
    // Whether `token` is the one handed out for `playerId`, compared in constant time.
    Check checkToken(const std::string& playerId, const std::string& token);

    // Keeps the higher of the stored best and `score`; returns the best and its rank.
    std::optional<Row> report(const std::string& board, const std::string& playerId, std::int64_t score);
    std::optional<std::vector<Row>> top(const std::string& board, int count);
    // `span` rows either side of the player; an empty list when the player is not on the board.
    std::optional<std::vector<Row>> around(const std::string& board, const std::string& playerId, int span);

private:
    // Without `aroundPlayer`, rows first..last (0-based); with one, `first` rows above
    // the player and `last` below.
    std::optional<std::vector<Row>> rows(const std::string& board, std::int64_t first, std::int64_t last, const std::string& aroundPlayer);
    // The stored hash of a player's token: from this process's cache (a token never
    // changes once handed out), else from Redis. Empty for an unknown player.
    std::optional<std::string> storedTokenHash(const std::string& playerId);

    RedisPool& redis_;
    static constexpr std::size_t cachedHashes = 200000; // about 30 MB at most; cleared when full
    std::shared_mutex cacheMutex_;
    std::unordered_map<std::string, std::string> tokenHashes_;
};

// Lower-case hex of `bytes` bytes from OpenSSL's generator.
std::string secureRandomHex(int bytes);
std::string sha256Hex(const std::string& text);

} // namespace cdlb
