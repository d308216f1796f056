/*
 * Queues saves by file and writes them one at a time on a worker. A job goes from queue_ to
 * running_, and its callbacks then go to finished_, where poll picks them up on the caller's
 * thread; failed content waits in failed_ until the next write puts it back in the queue. One
 * mutex guards these containers, and it is released during the disk write and the callbacks.
 */
#include "engine/util/file_writer.hpp"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <system_error>

#include "engine/util/atomic_write.hpp"

namespace engine {

namespace fs = std::filesystem;

namespace {

// Works on the text alone, so "a/./b" and "a/b" share a key, but links are not followed and a
// relative path differs from its absolute form.
std::string key_of(const fs::path& path) { return path.lexically_normal().string(); }

}  // namespace

FileWriter::FileWriter()
    : FileWriter([](const fs::path& p, const std::string& data, unsigned mode) {
          return write_file_atomic_quiet(p, data, mode);
      }) {}

FileWriter::FileWriter(WriteFn write) : write_(std::move(write)) {}

FileWriter::~FileWriter() {
    {
        std::unique_lock lock(mutex_);
        idle_.wait(lock, [&] { return queue_.empty() && !running_; });
        // Set under the lock, so the worker cannot miss it between testing its condition and going
        // to sleep.
        stop_ = true;
    }
    wake_.notify_all();
    if (worker_.joinable()) worker_.join();
}

bool FileWriter::write(const fs::path& path, std::string data, unsigned mode, Done done) {
    if (!path.has_filename()) {
        std::fprintf(stderr, "files: no file name in %s\n", path.c_str());
        return false;
    }
    // The one failure the frame can see at once, and the usual one (a folder not made yet).
    std::error_code ec;
    const fs::path folder = path.parent_path().empty() ? fs::path(".") : path.parent_path();
    if (!fs::is_directory(folder, ec)) {
        std::fprintf(stderr, "files: cannot write %s: no folder %s\n", path.c_str(), folder.c_str());
        return false;
    }
    auto bytes = std::make_shared<const std::string>(std::move(data));
    std::string key = key_of(path);
    {
        std::lock_guard lock(mutex_);
        for (Job& job : queue_) {
            if (job.key != key) continue;
            // The job keeps its place and its earlier callbacks; just the content and mode change.
            // A job already running is not looked at, so a save of that file queues behind it.
            job.data = std::move(bytes);
            job.mode = mode;
            if (done) job.done.push_back(std::move(done));
            retry_failed();
            return true;
        }
        failed_.erase(key);
        Job job{std::move(key), path, std::move(bytes), mode, {}};
        if (done) job.done.push_back(std::move(done));
        queue_.push_back(std::move(job));
        retry_failed();
        // The thread starts with the first accepted write, under the lock so that two callers
        // cannot both start it.
        if (!worker_.joinable()) worker_ = std::thread([this] { work(); });
    }
    wake_.notify_one();
    return true;
}

std::optional<std::string> FileWriter::pending(const fs::path& path) const {
    const std::string key = key_of(path);
    std::lock_guard lock(mutex_);
    // A queued write is newer than the one being written.
    for (auto it = queue_.rbegin(); it != queue_.rend(); ++it)
        if (it->key == key) return *it->data;
    if (running_ && running_->key == key) return *running_->data;
    if (auto it = failed_.find(key); it != failed_.end()) return *it->second.data;
    return std::nullopt;
}

bool FileWriter::has_pending(const fs::path& path) const {
    const std::string key = key_of(path);
    std::lock_guard lock(mutex_);
    if (running_ && running_->key == key) return true;
    for (const Job& job : queue_)
        if (job.key == key) return true;
    return failed_.count(key) > 0;
}

// Puts each failed save back in the queue without its callbacks, which have already heard of the
// failure. A file with a newer save queued is skipped, or old content would land over new.
void FileWriter::retry_failed() {
    for (auto& [key, job] : failed_) {
        const bool newer = std::any_of(queue_.begin(), queue_.end(), [&](const Job& q) { return q.key == key; });
        if (!newer) queue_.push_back(std::move(job));
    }
    failed_.clear();
}

// A save that fails does not hold this up, since the worker itself does not requeue it.
void FileWriter::flush() {
    {
        std::unique_lock lock(mutex_);
        idle_.wait(lock, [&] { return queue_.empty() && !running_; });
    }
    poll();
}

void FileWriter::poll() {
    std::vector<Finished> finished;
    {
        std::lock_guard lock(mutex_);
        finished.swap(finished_);
    }
    // Run without the lock, so a callback may call write or poll itself.
    for (auto& f : finished)
        for (auto& done : f.done) done(f.ok);
}

void FileWriter::work() {
    std::unique_lock lock(mutex_);
    while (true) {
        wake_.wait(lock, [&] { return stop_ || !queue_.empty(); });
        // Reached with an empty queue only on stop, so jobs still queued at that point are written
        // first.
        if (queue_.empty()) return;
        running_ = std::move(queue_.front());
        queue_.pop_front();
        // Stays valid while unlocked: only the worker changes running_, and other threads just
        // read it.
        const Job& job = *running_;
        lock.unlock();
        // Stands when write_ throws, so an exception counts as a failed write and does not end the
        // thread.
        int err = EIO;
        try {
            err = write_(job.path, *job.data, job.mode);
        } catch (...) {}
        lock.lock();
        const bool ok = err == 0;
        if (ok) {
            told_.erase(job.key);
        } else {
            // Three saves failing alike print one line; a different errno prints again, and a
            // success clears the record.
            if (auto told = told_.find(job.key); told == told_.end() || told->second != err) {
                std::fprintf(stderr, "files: cannot write %s: %s (tried again with the next save)\n", job.path.c_str(),
                             std::strerror(err));
                told_[job.key] = err;
            }
            // A newer save of the file already queued carries what this one would have written.
            const bool newer =
                std::any_of(queue_.begin(), queue_.end(), [&](const Job& q) { return q.key == job.key; });
            if (!newer) failed_[job.key] = Job{job.key, job.path, job.data, job.mode, {}};
        }
        finished_.push_back({std::move(running_->done), ok});
        running_.reset();
        if (queue_.empty()) idle_.notify_all();
    }
}

FileWriter& file_writer() {
    static FileWriter writer;
    return writer;
}

}  // namespace engine
