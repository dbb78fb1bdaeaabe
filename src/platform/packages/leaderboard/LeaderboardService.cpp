/*
 * Runs the blocking provider calls as jobs and brings their results back to the frame loop. Each
 * job returns a completion, which is queued and run by the hook in the Input phase, so callbacks
 * and changes to user_ and scores_ happen there and not on the worker. Jobs run one at a time in
 * order, on the worker or directly inside submit. mutex_ guards the two queues and the flags
 * shared with the worker.
 */
#include "platform/packages/leaderboard/LeaderboardService.h"

#include "platform/engine/World.h"

namespace cd {

std::string LeaderboardEntry::formatted() const
{
    return "#" + std::to_string(rank) + " " + userName + " (" + userId + "): " + std::to_string(value);
}

void Leaderboard::loadScores(std::function<void(bool)> done)
{
    std::weak_ptr<bool> board = alive_;
    // The job may run after the board is gone, so it uses its own copy of the id and the provider,
    // not the board. Only the completion touches the board, after checking that it still exists;
    // otherwise done is not called either.
    service_.submit([&provider = *service_.provider_, id = id_, board, this, done = std::move(done)]() -> std::function<void()> {
        auto rows = provider.loadScores(id);
        return [rows = std::move(rows), board, this, done]() mutable {
            if (board.expired()) return;
            // A failed load keeps the rows of the last successful one.
            if (rows) scores_ = std::move(*rows);
            if (done) done(rows.has_value());
        };
    });
}

LeaderboardService::LeaderboardService(World& world, std::unique_ptr<LeaderboardProvider> provider, Threading threading)
    : world_(world), provider_(std::move(provider)), online_(provider_->online())
{
    hook_ = world_.addHook(FramePhase::Input, [this](float) { deliverCompletions(); });
    world_.provide<LeaderboardService>(this);
    // Started last, so the provider's online() call in the initializer list cannot overlap a job.
    if (threading == Threading::worker) worker_ = std::thread([this] { runWorker(); });
}

LeaderboardService::~LeaderboardService()
{
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        // Jobs not yet started are dropped and their callbacks do not run. A job already running
        // is waited for by the join, since it still uses the provider.
        jobs_.clear();
    }
    wake_.notify_all();
    if (worker_.joinable()) worker_.join();
    *alive_ = false;
    world_.removeHook(hook_);
    // Another service may have been provided to the world since, and that one must stay.
    if (of(world_) == this) world_.provide<LeaderboardService>(nullptr);
}

LeaderboardService* LeaderboardService::of(const World& world) { return world.service<LeaderboardService>(); }

const LeaderboardUser& LeaderboardService::localUser() const
{
    static const LeaderboardUser nobody;
    return user_ ? *user_ : nobody;
}

void LeaderboardService::signIn(std::function<void(bool)> done)
{
    submit([this, done = std::move(done)]() -> std::function<void()> {
        auto user = provider_->signIn();
        return [this, user = std::move(user), done]() mutable {
            const bool succeeded = user.has_value();
            // A failed attempt leaves an earlier sign-in in place.
            if (succeeded) user_ = std::move(user);
            if (done) done(succeeded);
        };
    });
}

void LeaderboardService::reportScore(std::int64_t score, const std::string& leaderboardId, std::function<void(bool)> done)
{
    submit([this, score, id = leaderboardId, done = std::move(done)]() -> std::function<void()> {
        const bool stored = provider_->reportScore(id, score);
        return [stored, done] {
            if (done) done(stored);
        };
    });
}

void LeaderboardService::loadStanding(const std::string& leaderboardId, int topCount, int span,
                                      std::function<void(std::optional<LeaderboardStanding>)> done)
{
    submit([this, id = leaderboardId, topCount, span, done = std::move(done)]() -> std::function<void()> {
        auto standing = provider_->loadStanding(id, topCount, span);
        return [standing = std::move(standing), done]() mutable {
            if (done) done(std::move(standing));
        };
    });
}

void LeaderboardService::submit(Job job)
{
    if (!worker_.joinable()) {
        // Without a worker the job blocks the caller, but its completion is still queued, so the
        // callback comes in a later delivery and not from inside the call.
        auto completion = job();
        std::lock_guard lock(mutex_);
        completions_.push_back(std::move(completion));
        return;
    }
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back(std::move(job));
    }
    wake_.notify_one();
}

void LeaderboardService::runWorker()
{
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
        if (stopping_) return;
        Job job = std::move(jobs_.front());
        jobs_.pop_front();
        // Set before unlocking, because jobs_ may now be empty while the job still runs, and
        // waitUntilIdle would otherwise return early.
        busy_ = true;
        lock.unlock();
        auto completion = job();
        lock.lock();
        // Queued before busy_ is cleared, so whoever waits for idle finds the completion already
        // there.
        completions_.push_back(std::move(completion));
        busy_ = false;
        if (jobs_.empty()) idle_.notify_all();
    }
}

void LeaderboardService::waitUntilIdle()
{
    std::unique_lock lock(mutex_);
    // Idle means the jobs have run; their callbacks still wait for deliverCompletions.
    idle_.wait(lock, [this] { return stopping_ || (jobs_.empty() && !busy_); });
}

void LeaderboardService::deliverCompletions()
{
    std::vector<std::function<void()>> ready;
    {
        std::lock_guard lock(mutex_);
        // Taken out under the lock but run without it, since a callback may call submit, which
        // locks the same mutex. Completions added meanwhile wait for the next delivery.
        ready.swap(completions_);
    }
    for (auto& completion : ready)
        if (*alive_) completion();
}

} // namespace cd
