#pragma once
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace engine {

// Saves written on a worker thread, so a frame never waits for the disk (a sync can take tens of ms).
// The frame hands over the bytes; the worker writes them atomically (write_file_atomic). Per file, writes land
// in the order given; a newer save of a file whose earlier save has not started replaces it, since only the
// newest content matters. Reads through pending() see what will be on the disk. A write that fails is kept and
// tried again with the next write of any file, until it lands or a newer save of its file replaces it; its
// failure is told once per file and kind of failure (a full disk must not print a line per save).
class FileWriter {
public:
    // Writes one file whole or not at all; 0 on success, else the errno of the failure. Runs on the worker.
    using WriteFn = std::function<int(const std::filesystem::path&, const std::string& data, unsigned mode)>;
    // Runs on the thread that calls poll() (or flush()), never on the worker.
    using Done = std::function<void(bool ok)>;

    FileWriter();  // writes with write_file_atomic
    explicit FileWriter(WriteFn write);
    ~FileWriter();  // waits for every pending write
    FileWriter(const FileWriter&) = delete;
    FileWriter& operator=(const FileWriter&) = delete;

    // False, with a line, when the write cannot even be tried (no file name, no folder to hold it); a failure
    // on the disk comes later through done.
    bool write(const std::filesystem::path& path, std::string data, unsigned mode = 0644, Done done = {});
    // The bytes the file will hold once its pending writes are done, or nothing when none is pending.
    std::optional<std::string> pending(const std::filesystem::path& path) const;
    bool has_pending(const std::filesystem::path& path) const;
    // Blocks until every write given so far is on the disk, then runs the finished writes' Done.
    void flush();
    // Runs the Done of the writes finished since the last call. Never blocks on the disk.
    void poll();

private:
    struct Job {
        std::string key;
        std::filesystem::path path;
        std::shared_ptr<const std::string> data;
        unsigned mode = 0644;
        std::vector<Done> done;  // a replaced save's callers hear of the write that carried their content
    };
    struct Finished {
        std::vector<Done> done;
        bool ok = false;
    };
    void work();
    void retry_failed();  // under the lock

    WriteFn write_;
    mutable std::mutex mutex_;
    std::condition_variable wake_, idle_;
    std::deque<Job> queue_;           // not started, in the order given
    std::optional<Job> running_;      // the one the worker writes now
    std::vector<Finished> finished_;  // waiting for poll()
    std::map<std::string, Job> failed_;  // by key: the newest content of each file whose write failed
    std::map<std::string, int> told_;    // by key: the failure last told, until a write of the file lands
    bool stop_ = false;
    std::thread worker_;
};

// The run's writer for saved files; read_file_limited consults it, so no reader sees an older file.
FileWriter& file_writer();

}  // namespace engine
