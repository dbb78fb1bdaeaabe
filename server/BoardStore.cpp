/*
 * Creates players, checks their tokens, and writes and reads scores with commands run on a pooled
 * Redis connection. createPlayer stores the hash that checkToken later compares against; report
 * takes the player id as given, so the caller must have checked the token first. Redis counts
 * ranks from 0 and the rows built here count from 1. The token-hash cache is the state that
 * request threads share inside the store, guarded by cacheMutex_.
 */
#include "BoardStore.h"

#include <hiredis/hiredis.h>
#include <openssl/crypto.h>
#include <openssl/rand.h>
#include <openssl/sha.h>

#include <charconv>

namespace cdlb {

namespace {

const std::string namesKey = "cdlb:names";
const std::string tokensKey = "cdlb:tokens";

std::string boardKey(const std::string& board) { return "cdlb:board:" + board; }

std::string hex(const unsigned char* bytes, std::size_t count)
{
    static constexpr char digits[] = "0123456789abcdef";
    std::string out;
    for (std::size_t i = 0; i < count; ++i) {
        // High four bits first: 0x3f becomes "3" then "f", so n bytes always give 2n digits.
        out += digits[bytes[i] >> 4];
        out += digits[bytes[i] & 0xf];
    }
    return out;
}

// Nil, integer and error replies all read as an empty string. That is how a missing hash field
// shows up as an unknown player or a missing name.
std::string text(const redisReply* reply)
{
    if (reply && (reply->type == REDIS_REPLY_STRING || reply->type == REDIS_REPLY_STATUS)) return std::string(reply->str, reply->len);
    return {};
}

// Redis sends ranks as integers but sorted-set scores as text, so both forms are read here. Text
// that does not start with a number gives 0, which is why callers rule out error replies first.
std::int64_t number(const redisReply* reply)
{
    if (!reply) return 0;
    if (reply->type == REDIS_REPLY_INTEGER) return reply->integer;
    const std::string digits = text(reply);
    std::int64_t value = 0;
    std::from_chars(digits.data(), digits.data() + digits.size(), value);
    return value;
}

// A nil reply is not an error: it means that the key, field or member does not exist.
bool isError(const redisReply* reply) { return !reply || reply->type == REDIS_REPLY_ERROR; }

} // namespace

std::string secureRandomHex(int bytes)
{
    std::vector<unsigned char> buffer(static_cast<std::size_t>(bytes));
    // RAND_bytes returns 1 only on success; the empty result tells the caller that there is no
    // usable randomness.
    if (RAND_bytes(buffer.data(), bytes) != 1) return {};
    return hex(buffer.data(), buffer.size());
}

std::string sha256Hex(const std::string& input)
{
    unsigned char digest[SHA256_DIGEST_LENGTH];
    SHA256(reinterpret_cast<const unsigned char*>(input.data()), input.size(), digest);
    return hex(digest, sizeof digest);
}

std::optional<NewPlayer> BoardStore::createPlayer(const std::string& name)
{
    auto redis = redis_.connection();
    if (!redis) return std::nullopt;
    for (int attempt = 0; attempt < 4; ++attempt) {
        // 8 bytes make a 16-digit id, the length the server's player route matches; 32 bytes make
        // a 64-digit token.
        NewPlayer player{secureRandomHex(8), secureRandomHex(32), name};
        if (player.id.empty() || player.token.empty()) return std::nullopt;
        // HSETNX: an id already handed out (2^-64 odds) is never taken over.
        auto replies = redis->run({{"HSETNX", tokensKey, player.id, sha256Hex(player.token)}});
        if (!replies || isError((*replies)[0].get())) return std::nullopt;
        // HSETNX answers 0 when the id exists, so the next attempt draws a new id and token. After
        // four attempts the call gives up.
        if (number((*replies)[0].get()) != 1) continue;
        auto named = redis->run({{"HSET", namesKey, player.id, name}});
        if (!named || isError((*named)[0].get())) return std::nullopt;
        return player;
    }
    return std::nullopt;
}

std::optional<std::string> BoardStore::storedTokenHash(const std::string& playerId)
{
    {
        // The shared lock ends with this block: it is not held during the Redis round trip, and a
        // shared_mutex cannot be upgraded to the exclusive lock taken below.
        std::shared_lock lock(cacheMutex_);
        if (auto it = tokenHashes_.find(playerId); it != tokenHashes_.end()) return it->second;
    }
    auto redis = redis_.connection();
    if (!redis) return std::nullopt;
    auto replies = redis->run({{"HGET", tokensKey, playerId}});
    if (!replies || isError((*replies)[0].get())) return std::nullopt;
    std::string stored = text((*replies)[0].get());
    if (stored.empty()) return stored; // unknown players are not cached: they may sign up later
    std::unique_lock lock(cacheMutex_);
    // Dropping the whole cache is enough to bound it, since any hash can be read from Redis again.
    if (tokenHashes_.size() >= cachedHashes) tokenHashes_.clear();
    // If another thread cached the same player meanwhile, emplace leaves that entry alone.
    tokenHashes_.emplace(playerId, stored);
    return stored;
}

BoardStore::Check BoardStore::checkToken(const std::string& playerId, const std::string& token)
{
    const auto hash = storedTokenHash(playerId);
    if (!hash) return Check::unavailable;
    const std::string& stored = *hash;
    const std::string offered = sha256Hex(token);
    // An unknown player has an empty stored hash, which differs in length from the 64 digits
    // offered and is refused here. CRYPTO_memcmp also needs equal lengths, as it reads the same
    // number of bytes from both.
    if (stored.size() != offered.size()) return Check::refused;
    return CRYPTO_memcmp(stored.data(), offered.data(), stored.size()) == 0 ? Check::valid : Check::refused;
}

std::optional<Row> BoardStore::report(const std::string& board, const std::string& playerId, std::int64_t score)
{
    auto redis = redis_.connection();
    if (!redis) return std::nullopt;
    const std::string key = boardKey(board);
    // GT: a lower score never replaces the best.
    auto replies = redis->run({{"ZADD", key, "GT", std::to_string(score), playerId}, {"ZSCORE", key, playerId}, {"ZREVRANK", key, playerId}});
    if (!replies) return std::nullopt;
    for (const Reply& r : *replies)
        if (isError(r.get())) return std::nullopt;
    // Replies come in command order: [0] ZADD, [1] the best score, [2] the rank from 0. The name
    // is left empty, as it is not fetched.
    return Row{number((*replies)[2].get()) + 1, playerId, {}, number((*replies)[1].get())};
}

// Rows first..last of the board with their names, or, given a player, the rows `span`
// either side of them: one round trip, run inside Redis. Replies {first, {id, score, ...},
// {name, ...}}, or nil for a player who is not on the board.
const char* const rowsScript = R"lua(
local first, last = tonumber(ARGV[1]), tonumber(ARGV[2])
if ARGV[3] ~= '' then
  local rank = redis.call('ZREVRANK', KEYS[1], ARGV[3])
  if not rank then return false end
  first, last = math.max(0, rank - first), rank + last
end
local rows = redis.call('ZREVRANGE', KEYS[1], first, last, 'WITHSCORES')
if #rows == 0 then return {first, rows, {}} end
local ids = {}
for i = 1, #rows, 2 do ids[#ids + 1] = rows[i] end
return {first, rows, redis.call('HMGET', KEYS[2], unpack(ids))}
)lua";

std::optional<std::vector<Row>> BoardStore::rows(const std::string& board, std::int64_t first, std::int64_t last, const std::string& aroundPlayer)
{
    auto redis = redis_.connection();
    if (!redis) return std::nullopt;
    // "2" tells EVAL that the next two arguments are KEYS; the remaining three arrive as ARGV.
    auto replies = redis->run({{"EVAL", rowsScript, "2", boardKey(board), namesKey, std::to_string(first), std::to_string(last), aroundPlayer}});
    if (!replies || isError((*replies)[0].get())) return std::nullopt;
    const redisReply* reply = (*replies)[0].get();
    std::vector<Row> found;
    if (reply->type != REDIS_REPLY_ARRAY || reply->elements != 3) return found; // not on the board
    const std::int64_t start = number(reply->element[0]);
    const redisReply* list = reply->element[1];
    const redisReply* names = reply->element[2];
    // The list alternates id and score, so entry i belongs to name i / 2. With start 3 and four
    // elements, the two rows get ranks 4 and 5.
    for (std::size_t i = 0; i + 1 < list->elements; i += 2) {
        const std::size_t n = i / 2;
        found.push_back({start + static_cast<std::int64_t>(n) + 1, text(list->element[i]), n < names->elements ? text(names->element[n]) : std::string(),
                         number(list->element[i + 1])});
    }
    return found;
}

// The last index is inclusive: a count of 10 reads 0 to 9. The count must be at least 1, since 0
// would give -1, which Redis takes as the end of the set.
std::optional<std::vector<Row>> BoardStore::top(const std::string& board, int count) { return rows(board, 0, count - 1, {}); }

std::optional<std::vector<Row>> BoardStore::around(const std::string& board, const std::string& playerId, int span)
{
    // With span 2, a player at index 5 gets indexes 3 to 7, ranks 4 to 8; at index 0 the script
    // clamps the start, giving 0 to 2.
    return rows(board, span, span, playerId);
}

} // namespace cdlb
