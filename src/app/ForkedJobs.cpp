/*
 * Splits the jobs into fixed shares, forks a child for each and gathers the results through one
 * pipe per child. A child writes records made of the job number followed by the result bytes; the
 * parent polls the pipes, puts the records together again and passes each to `done`. Shares are
 * never handed on, so the jobs a dead child left behind are counted as missing.
 */
#include "app/ForkedJobs.h"

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <vector>

namespace cd {

namespace {

// A write to a pipe may take only part of the data, so it repeats until all is out; an interrupted
// call is tried again.
bool writeAll(int fd, const char* data, std::size_t size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data += n;
        size -= std::size_t(n);
    }
    return true;
}

struct Child {
    pid_t pid = -1;
    int fd = -1;
    std::vector<char> pending; // bytes of a record not yet whole
};

// In the child: its share of the jobs, every `workers`-th from `first`; never returns.
[[noreturn]] void runShare(int fd, int first, int count, int workers, std::size_t resultSize,
                           const std::function<void(int, void*)>& run)
{
    std::vector<char> record(sizeof(int) + resultSize);
    // With 10 jobs and 3 workers, the share starting at 1 runs jobs 1, 4 and 7.
    for (int job = first; job < count; job += workers) {
        run(job, record.data() + sizeof(int));
        std::memcpy(record.data(), &job, sizeof(int));
        if (!writeAll(fd, record.data(), record.size())) break;
    }
    ::close(fd);
    ::_exit(0); // no exit handlers: they belong to the parent
}

} // namespace

int runForkedBytes(int count, int workers, std::size_t resultSize, const std::function<void(int, void*)>& run,
                   const std::function<void(int, const void*)>& done)
{
    const std::size_t recordSize = sizeof(int) + resultSize;
    std::vector<char> result(resultSize);
    // A negative count would turn into a huge size, hence the zero.
    std::vector<bool> delivered(std::size_t(count > 0 ? count : 0), false);
    const auto deliver = [&](int job, const void* bytes) {
        // Guards the index and lets `done` see a job at most once.
        if (job < 0 || job >= count || delivered[std::size_t(job)]) return;
        delivered[std::size_t(job)] = true;
        done(job, bytes);
    };
    if (workers > count) workers = count;
    std::vector<Child> children;
    std::vector<int> inHere; // shares no child could take
    for (int w = 0; w < workers && workers > 1; ++w) {
        int fds[2];
        if (::pipe(fds) != 0) {
            inHere.push_back(w);
            continue;
        }
        std::fflush(nullptr);
        // After the fork each side closes the pipe end it does not use. The parent must drop its
        // write end before the next fork, or the pipe would never report its end.
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::close(fds[0]);
            for (const Child& c : children) ::close(c.fd);
            runShare(fds[1], w, count, workers, resultSize, run);
        }
        ::close(fds[1]);
        if (pid < 0) {
            ::close(fds[0]);
            inHere.push_back(w);
            continue;
        }
        children.push_back({pid, fds[0], {}});
    }
    if (workers <= 1) inHere.push_back(0);

    while (true) {
        std::vector<pollfd> open;
        for (const Child& c : children)
            if (c.fd >= 0) open.push_back({c.fd, POLLIN, 0});
        if (open.empty()) break;
        if (::poll(open.data(), open.size(), -1) < 0) {
            if (errno == EINTR) continue;
            break;
        }
        for (const pollfd& p : open) {
            // A child that has exited with nothing left to read may raise only POLLHUP, and the
            // read below then finds the end.
            if (!(p.revents & (POLLIN | POLLHUP | POLLERR))) continue;
            Child& c = *std::find_if(children.begin(), children.end(), [&](const Child& k) { return k.fd == p.fd; });
            char buffer[4096];
            const ssize_t n = ::read(c.fd, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                ::close(c.fd);
                c.fd = -1;
                continue;
            }
            c.pending.insert(c.pending.end(), buffer, buffer + n);
            std::size_t used = 0;
            // Reads do not respect record borders. With 44-byte records, 4096 bytes hold 93 whole
            // ones, and the 4 bytes left over wait for the next read.
            for (; c.pending.size() - used >= recordSize; used += recordSize) {
                int job = 0;
                std::memcpy(&job, c.pending.data() + used, sizeof job);
                deliver(job, c.pending.data() + used + sizeof(int));
            }
            c.pending.erase(c.pending.begin(), c.pending.begin() + std::ptrdiff_t(used));
        }
    }
    for (const Child& c : children) {
        int status = 0;
        // Waiting comes after the pipes are drained, since a child blocked on a full pipe would
        // never exit.
        while (::waitpid(c.pid, &status, 0) < 0 && errno == EINTR) {
        }
    }
    // The step must equal the children's, so that these shares fill exactly the gaps they left.
    const int shares = workers > 1 ? workers : 1;
    for (int w : inHere)
        for (int job = w; job < count; job += shares) {
            run(job, result.data());
            deliver(job, result.data());
        }
    int missing = 0;
    for (bool d : delivered) missing += d ? 0 : 1;
    return missing;
}

} // namespace cd
