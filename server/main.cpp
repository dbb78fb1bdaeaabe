// copperdrake-leaderboard: the leaderboard server. Its data lives in Redis, so any
// number of these processes may serve one board side by side.
#include "LeaderboardServer.h"

#include <CLI/CLI.hpp>

#include <csignal>
#include <cstdio>
#include <thread>

namespace {

// A signal handler receives only the signal number, so it finds the server through this global.
cdlb::LeaderboardServer* running = nullptr;

void stopServing(int)
{
    if (running) running->stop();
}

} // namespace

int main(int argc, char** argv)
{
    CLI::App cli{"copperdrake-leaderboard: the leaderboard server (HTTP/JSON, data in Redis)"};
    std::string bindHost = "127.0.0.1";
    int port = 8080;
    std::string redisHost = "127.0.0.1";
    int redisPort = 6379;
    cdlb::ServerSettings settings;
    std::vector<std::string> boards{"copperdrake_leaderboard"};
    cli.add_option("--bind", bindHost, "Address to listen on")->capture_default_str();
    cli.add_option("--port", port, "Port to listen on (0: any free port)")->check(CLI::Range(0, 65535))->capture_default_str();
    cli.add_option("--redis-host", redisHost, "Redis host")->capture_default_str();
    cli.add_option("--redis-port", redisPort, "Redis port")->check(CLI::Range(1, 65535))->capture_default_str();
    cli.add_option("--board", boards, "A board the server keeps (repeatable)")->capture_default_str();
    cli.add_option("--rate-limit", settings.requestsPerSecond, "Requests a second per client address (bursts of twice that)")
        ->check(CLI::PositiveNumber)
        ->capture_default_str();
    cli.add_option("--threads", settings.threads, "Request threads (each kept-alive client holds one)")->check(CLI::Range(1, 1024))->capture_default_str();
    cli.add_option("--max-score", settings.maxScore, "Highest score accepted")->check(CLI::NonNegativeNumber)->capture_default_str();
    CLI11_PARSE(cli, argc, argv);
    // The set drops boards named twice. This must come before the server is built, as the server
    // takes its own copy of the settings.
    settings.boards = {boards.begin(), boards.end()};

    // Declared before the server, which keeps a reference to it, and so destroyed after it.
    // Nothing connects yet: the process starts without Redis and answers 503 where it needs
    // storage.
    cdlb::RedisPool redis(redisHost, redisPort);
    cdlb::LeaderboardServer server(settings, redis);
    const int bound = server.bind(bindHost, port);
    if (bound < 0) {
        std::fprintf(stderr, "copperdrake-leaderboard: cannot listen on %s:%d\n", bindHost.c_str(), port);
        return 1;
    }
    // Set before the handlers are installed, so a signal that reaches them finds the server.
    running = &server;
    std::signal(SIGINT, stopServing);
    std::signal(SIGTERM, stopServing);
    // Prints the bound port, not the requested one, since they differ when --port is 0.
    std::printf("copperdrake-leaderboard: listening on %s:%d, Redis at %s:%d\n", bindHost.c_str(), bound, redisHost.c_str(), redisPort);
    // Output to a pipe is buffered, and serve() blocks; without the flush a program waiting for
    // this line would not see it.
    std::fflush(stdout);
    // Returns once stop() has been called, and main then ends normally.
    server.serve();
    return 0;
}
