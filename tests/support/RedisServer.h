#pragma once

#include "support/TempFolder.h"

#include <arpa/inet.h>
#include <chrono>
#include <csignal>
#include <netinet/in.h>
#include <spawn.h>
#include <stdexcept>
#include <string>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace cd::test {

// A loopback port nobody listens on at the moment of asking.
inline int freeLoopbackPort()
{
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    int port = -1;
    if (::bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        ::getsockname(s, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    ::close(s);
    return port;
}

inline bool acceptsConnections(int port)
{
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    const bool connected = ::connect(s, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    ::close(s);
    return connected;
}

// A process started with `arguments`, ended (SIGTERM, then waited for) with the object.
class ChildProcess {
public:
    explicit ChildProcess(const std::vector<std::string>& arguments)
    {
        std::vector<char*> argv;
        for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        if (posix_spawnp(&pid_, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
            throw std::runtime_error("cannot start " + arguments[0] + " (is it installed? scripts/install-deps.sh installs it)");
    }
    ~ChildProcess() { stop(); }
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    void stop()
    {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGTERM);
        int status = 0;
        ::waitpid(pid_, &status, 0);
        pid_ = -1;
    }
    bool running() const { return pid_ > 0 && ::waitpid(pid_, nullptr, WNOHANG) == 0; }

private:
    pid_t pid_ = -1;
};

// Waits up to five seconds for something to listen on `port`; throws if nothing does.
inline void awaitListener(int port, const std::string& what)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!acceptsConnections(port)) {
        if (std::chrono::steady_clock::now() > deadline) throw std::runtime_error(what + " did not start on port " + std::to_string(port));
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

// A redis-server of the test's own, on a free loopback port, with its files in a
// temporary folder and nothing saved; stopped with the object.
class RedisServer {
public:
    RedisServer()
        : port_(freeLoopbackPort()),
          process_({"redis-server", "--port", std::to_string(port_), "--bind", "127.0.0.1", "--dir", folder_.path().string(), "--save", "",
                    "--appendonly", "no", "--daemonize", "no", "--logfile", (folder_.path() / "redis.log").string()})
    {
        awaitListener(port_, "redis-server");
    }
    int port() const { return port_; }
    void stop() { process_.stop(); }

private:
    TempFolder folder_;
    int port_;
    ChildProcess process_;
};

} // namespace cd::test
