// Load for scripts/bench-leaderboard: score reports per second through one or more
// leaderboard servers, and rank-around-player queries on a large board. Loopback only,
// bounded by a request count and a time cap.
#include "BoardStore.h"

#include <CLI/CLI.hpp>
#include <hiredis/hiredis.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using nlohmann::json;

// The HTTP paths, the Redis key that fillBoard writes and the direct store calls all take the
// board's name from here, so the filled board and the queried one can't drift apart.
const std::string board = "copperdrake_leaderboard";

struct Player {
    std::string id, token;
};

// One per worker thread, written by that thread alone, so it needs no lock. A failed request
// leaves its latency here too, so errors counts a part of latenciesMs, not extra requests.
struct Tally {
    std::vector<double> latenciesMs;
    long errors = 0;
};

// Expects values in ascending order and rounds the index down: with 200 values, p = 0.99 gives
// 0.99 * 199 = 197.01, so the value at index 197. An empty list gives 0.
double percentile(std::vector<double>& sorted, double p)
{
    if (sorted.empty()) return 0.0;
    const auto index = static_cast<std::size_t>(p * static_cast<double>(sorted.size() - 1));
    return sorted[index];
}

// Merges the threads' tallies before sorting, so the percentiles are over all requests rather than
// averaged per thread. The rate includes failed requests; read it together with the error count.
void print(const char* what, std::vector<Tally>& tallies, double seconds)
{
    std::vector<double> all;
    long errors = 0;
    for (Tally& t : tallies) {
        all.insert(all.end(), t.latenciesMs.begin(), t.latenciesMs.end());
        errors += t.errors;
    }
    std::sort(all.begin(), all.end());
    std::printf("%s: %zu requests in %.2f s = %.0f/s; latency p50 %.3f ms, p99 %.3f ms, max %.3f ms; errors %ld\n", what, all.size(), seconds,
                static_cast<double>(all.size()) / seconds, percentile(all, 0.50), percentile(all, 0.99), all.empty() ? 0.0 : all.back(), errors);
}

// Runs `request(thread, i)` on `threads` threads until `total` requests are done or the cap passes.
template <class Request>
void runLoad(const char* what, int threads, long total, double capSeconds, Request request)
{
    // Sized in full before the first thread starts and never resized after, since each worker
    // holds a reference to its own element.
    std::vector<Tally> tallies(static_cast<std::size_t>(threads));
    std::atomic<long> next{0};
    const auto started = Clock::now();
    const auto deadline = started + std::chrono::duration<double>(capSeconds);
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t)
        workers.emplace_back([&, t] {
            Tally& tally = tallies[static_cast<std::size_t>(t)];
            // The shared counter hands each index to one thread only, so faster threads take more
            // of the work. The cap is checked just before a request starts: one already under way
            // runs to its end, and the total time can pass the cap by that much.
            for (long i; (i = next++) < total && Clock::now() < deadline;) {
                const auto sent = Clock::now();
                const bool ok = request(t, i);
                tally.latenciesMs.push_back(std::chrono::duration<double, std::milli>(Clock::now() - sent).count());
                if (!ok) ++tally.errors;
            }
        });
    // The tallies may be read only once every worker has ended.
    for (auto& w : workers) w.join();
    print(what, tallies, std::chrono::duration<double>(Clock::now() - started).count());
}

// One client per thread, dealt out over the servers in turn: 8 threads on 3 URLs give 3, 3 and 2
// clients. With fewer threads than URLs, the last URLs get no load.
std::vector<std::unique_ptr<httplib::Client>> clients(const std::vector<std::string>& urls, int threads)
{
    std::vector<std::unique_ptr<httplib::Client>> made;
    for (int t = 0; t < threads; ++t) {
        auto c = std::make_unique<httplib::Client>(urls[static_cast<std::size_t>(t) % urls.size()]);
        // The connection is kept between requests, so the latencies measure the request and not a
        // new connect each time.
        c->set_keep_alive(true);
        c->set_tcp_nodelay(true);
        c->set_connection_timeout(2, 0);
        c->set_read_timeout(5, 0);
        made.push_back(std::move(c));
    }
    return made;
}

int benchReports(const std::vector<std::string>& urls, int players, long requests, int threads, double cap)
{
    // Sign-up goes one by one through the first server and is not timed. The reports then use
    // these players on every server, so the servers must share their player data.
    httplib::Client setup(urls.front());
    std::vector<Player> made;
    for (int p = 0; p < players; ++p) {
        auto res = setup.Post("/api/players", json{{"name", "Bench" + std::to_string(p)}}.dump(), "application/json");
        if (!res || res->status != 201) {
            std::fprintf(stderr, "sign-up failed: %s\n", res ? res->body.c_str() : "no answer");
            return 1;
        }
        json body = json::parse(res->body);
        made.push_back({body["id"], body["token"]});
    }
    auto perThread = clients(urls, threads);
    const std::string path = "/api/boards/" + board + "/scores";
    const std::string what = "score reports through " + std::to_string(urls.size()) + " server process(es), " + std::to_string(threads) + " clients";
    runLoad(what.c_str(), threads, requests, cap, [&](int t, long i) {
        // Players take turns and scores run from 0 to 300: with 2000 players, request 2000 is the
        // first player's second report, with score 2000 % 301 = 194.
        const Player& p = made[static_cast<std::size_t>(i) % made.size()];
        const std::string body = json{{"player", p.id}, {"score", i % 301}}.dump();
        auto res = perThread[static_cast<std::size_t>(t)]->Post(path, {{"Authorization", "Bearer " + p.token}}, body, "application/json");
        return res && res->status == 200;
    });
    return 0;
}

// Fills the board straight through Redis, pipelined, with `size` players; ids are
// 16 hex digits like the server's own.
bool fillBoard(int redisPort, long size)
{
    redisContext* c = redisConnect("127.0.0.1", redisPort);
    if (!c || c->err) return false;
    // Filling resumes at the board's present size, so a second run on a board already filled to
    // `size` adds nothing.
    auto* card = static_cast<redisReply*>(redisCommand(c, "ZCARD cdlb:board:%s", board.c_str()));
    const long have = card ? card->integer : 0;
    freeReplyObject(card);
    std::mt19937 random(7);
    // Bounds what is pending at once: 10000 players make 20000 commands before their replies are
    // read.
    constexpr long batch = 10000;
    for (long first = have; first < size; first += batch) {
        const long last = std::min(size, first + batch);
        for (long n = first; n < last; ++n) {
            char id[17];
            std::snprintf(id, sizeof id, "%016lx", n);
            redisAppendCommand(c, "ZADD cdlb:board:%s %d %s", board.c_str(), static_cast<int>(random() % 301), id);
            redisAppendCommand(c, "HSET cdlb:names %s Bench%ld", id, n);
        }
        // Two replies per player, one for ZADD and one for HSET. Each must be read here, or the
        // next batch would take this one's leftovers for its own.
        for (long n = first; n < last; ++n)
            for (int k = 0; k < 2; ++k) {
                void* reply = nullptr;
                if (redisGetReply(c, &reply) != REDIS_OK) return false;
                freeReplyObject(reply);
            }
    }
    redisFree(c);
    return true;
}

int benchAround(const std::string& url, int redisPort, long boardSize, long queries, int threads, double cap)
{
    const auto fillStarted = Clock::now();
    if (!fillBoard(redisPort, boardSize)) {
        std::fprintf(stderr, "cannot fill the board through Redis on port %d\n", redisPort);
        return 1;
    }
    std::printf("board of %ld players ready in %.1f s\n", boardSize, std::chrono::duration<double>(Clock::now() - fillStarted).count());
    auto perThread = clients({url}, threads);
    const std::string what = "rank-around-player (span 2) on " + std::to_string(boardSize) + " players, " + std::to_string(threads) + " clients";
    // A generator per thread, seeded 1, 2, 3 and so on, avoids sharing between threads. The second
    // load below carries on these sequences instead of repeating them.
    std::vector<std::mt19937_64> randoms;
    for (int t = 0; t < threads; ++t) randoms.emplace_back(static_cast<unsigned long>(t) + 1);
    auto randomId = [&](int t) {
        char id[17];
        // Must match fillBoard's format and range, so that the id drawn is one it wrote: 255
        // becomes 00000000000000ff.
        std::snprintf(id, sizeof id, "%016lx", static_cast<long>(randoms[static_cast<std::size_t>(t)]() % static_cast<unsigned long>(boardSize)));
        return std::string(id);
    };
    runLoad(what.c_str(), threads, queries, cap, [&](int t, long) {
        auto res = perThread[static_cast<std::size_t>(t)]->Get("/api/boards/" + board + "/around/" + randomId(t) + "?span=2");
        return res && res->status == 200;
    });
    // The same query without HTTP: the server's own store code, straight to Redis.
    cdlb::RedisPool redis("127.0.0.1", redisPort);
    cdlb::BoardStore store(redis);
    runLoad("  the same through the store alone, without HTTP", threads, queries, cap, [&](int t, long) {
        // An empty answer counts as an error, as every id asked for should be on the board.
        auto rows = store.around(board, randomId(t), 2);
        return rows && !rows->empty();
    });
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    CLI::App cli{"Leaderboard load over loopback (see scripts/bench-leaderboard)"};
    std::vector<std::string> urls;
    int players = 2000, threads = 8, redisPort = 0;
    long requests = 100000, boardSize = 1000000;
    // The cap holds for each load run, and `around` makes two, so it may take twice this long plus
    // the filling.
    double cap = 30;
    auto* reports = cli.add_subcommand("reports", "score reports per second");
    reports->add_option("--url", urls, "server URL (repeat for several processes)")->required();
    reports->add_option("--players", players)->capture_default_str();
    reports->add_option("--requests", requests)->capture_default_str();
    reports->add_option("--threads", threads)->capture_default_str();
    reports->add_option("--max-seconds", cap)->capture_default_str();
    auto* around = cli.add_subcommand("around", "rank-around-player queries on a large board");
    around->add_option("--url", urls, "server URL")->required();
    around->add_option("--redis-port", redisPort, "the Redis the server uses, to fill the board")->required();
    around->add_option("--board-size", boardSize)->capture_default_str();
    around->add_option("--requests", requests)->capture_default_str();
    around->add_option("--threads", threads)->capture_default_str();
    around->add_option("--max-seconds", cap)->capture_default_str();
    // Exactly one subcommand must be given, which is why the end of main can take "not reports" to
    // mean "around".
    cli.require_subcommand(1);
    CLI11_PARSE(cli, argc, argv);
    // Every URL is checked before the first request goes out; one refused URL ends the program
    // with code 2.
    for (const std::string& url : urls)
        if (!url.starts_with("http://127.") && !url.starts_with("http://localhost")) {
            std::fprintf(stderr, "loopback only: %s\n", url.c_str());
            return 2;
        }
    if (*reports) return benchReports(urls, players, requests, threads, cap);
    return benchAround(urls.front(), redisPort, boardSize, requests, threads, cap);
}
