/*
 * Saves are queued for a worker thread, and their results reach the callbacks on the thread that
 * calls flush(). Four of the tests give the writer a substitute for the disk, so they decide when
 * a write ends and whether it fails; the last one goes through the shared writer and real files.
 * Holding the first write open makes the queue behind it predictable, which is why the order is
 * hold, write, wait for the start, queue more, release, flush.
 */
#include "engine/util/file_writer.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/util/files.hpp"

namespace {

namespace fs = std::filesystem;
using engine::FileWriter;

// Stands in for the disk: records each write and can hold the worker inside one until the test lets go, so
// what is queued behind it is known without looking at the clock.
class Disk {
public:
    FileWriter::WriteFn fn() {
        // The returned function captures this, so a Disk has to outlive the writer using it. The
        // tests declare the Disk first, so it is destroyed last.
        return [this](const fs::path& p, const std::string& data, unsigned) {
            std::unique_lock lock(m_);
            ++started_;
            cv_.notify_all();
            // Waiting gives up the mutex, so the test can still call wait_started() or release()
            // while the worker is parked here. A held write therefore counts as started but is not
            // yet in writes_.
            cv_.wait(lock, [&] { return open_; });
            writes_.emplace_back(p.filename().string(), data);
            // Zero means success and anything else is an errno value. A write of bad.dat is
            // recorded like the others before it is reported as failed.
            return p.filename() != "bad.dat" ? 0 : ENOSPC;
        };
    }
    void hold() { set_open(false); }
    void release() { set_open(true); }
    void wait_started(int n) {
        std::unique_lock lock(m_);
        // started_ only grows, and the condition is tested before sleeping, so a write that began
        // before this call is not missed. The count runs from the creation of the Disk, not from
        // the last call.
        cv_.wait(lock, [&] { return started_ >= n; });
    }
    std::vector<std::pair<std::string, std::string>> writes() {
        std::lock_guard lock(m_);
        return writes_;
    }

private:
    void set_open(bool open) {
        std::lock_guard lock(m_);
        open_ = open;
        cv_.notify_all();
    }
    std::mutex m_;
    std::condition_variable cv_;
    bool open_ = true;
    int started_ = 0;
    std::vector<std::pair<std::string, std::string>> writes_;
};

class FileWriterTest : public ::testing::Test {
protected:
    void SetUp() override { dirs_ = engine::Directories::for_test("resources"); }
    void TearDown() override { engine::remove_tree_quietly(dirs_.root); }
    fs::path doc(const std::string& name) const { return dirs_.documents / name; }
    engine::Directories dirs_;
};

TEST_F(FileWriterTest, KeepsOrderPerFileAndReplacesWhatHasNotStarted) {
    Disk disk;
    disk.hold();
    FileWriter w(disk.fn());
    std::vector<std::pair<std::string, bool>> heard;
    auto note = [&](std::string what) { return [&heard, what](bool ok) { heard.emplace_back(what, ok); }; };

    ASSERT_TRUE(w.write(doc("a.dat"), "a1", 0644, note("a1")));
    disk.wait_started(1);  // a1 is on its way: nothing may replace it
    ASSERT_TRUE(w.write(doc("a.dat"), "a2", 0644, note("a2")));
    ASSERT_TRUE(w.write(doc("b.dat"), "b1", 0644, note("b1")));
    // a2 has not started, so a3 takes over its place in the queue, ahead of b1: the disk sees a1,
    // a3, b1 and never a2.
    ASSERT_TRUE(w.write(doc("a.dat"), "a3", 0644, note("a3")));
    // Readers see the newest content, whatever the worker has done.
    EXPECT_EQ(w.pending(doc("a.dat")), "a3");
    // The extra "." spells the same file differently, and the lookup has to find it all the same.
    EXPECT_EQ(w.pending(dirs_.documents / "." / "b.dat"), "b1");
    EXPECT_EQ(w.pending(doc("c.dat")), std::nullopt);
    EXPECT_TRUE(heard.empty());

    disk.release();
    w.flush();
    using W = std::vector<std::pair<std::string, std::string>>;
    EXPECT_EQ(disk.writes(), (W{{"a.dat", "a1"}, {"a.dat", "a3"}, {"b.dat", "b1"}}));
    // The replaced save's caller hears of the write that carried its content.
    using H = std::vector<std::pair<std::string, bool>>;
    EXPECT_EQ(heard, (H{{"a1", true}, {"a2", true}, {"a3", true}, {"b1", true}}));
    EXPECT_FALSE(w.has_pending(doc("a.dat")));
    EXPECT_EQ(w.pending(doc("a.dat")), std::nullopt);
}

TEST_F(FileWriterTest, FailuresAreHeardOnThePollingThread) {
    Disk disk;
    FileWriter w(disk.fn());
    std::optional<bool> bad, good;
    std::thread::id heard_on;
    ASSERT_TRUE(w.write(doc("bad.dat"), "x", 0644, [&](bool ok) {
        // These variables have no lock. That works only because callbacks run inside flush() on
        // this thread and not on the worker.
        bad = ok;
        heard_on = std::this_thread::get_id();
    }));
    ASSERT_TRUE(w.write(doc("good.dat"), "y", 0644, [&](bool ok) { good = ok; }));
    w.flush();
    EXPECT_EQ(bad, false);
    EXPECT_EQ(good, true);
    EXPECT_EQ(heard_on, std::this_thread::get_id());

    // What cannot even be tried is refused at once, and nothing is queued for it.
    EXPECT_FALSE(w.write(doc("no/such/folder.dat"), "z"));
    // Appending an empty name leaves a path that ends in a separator and has no file name to write
    // to.
    EXPECT_FALSE(w.write(dirs_.documents / "", "z"));
    EXPECT_FALSE(w.has_pending(doc("no/such/folder.dat")));
}

// A full disk: every save fails until room is made. One line per file and kind of failure, and the failed
// content lands with the next save of any file once the disk takes it.
TEST_F(FileWriterTest, AFailedWriteIsToldOnceAndTriedAgainWithTheNextSave) {
    // Guards err and landed, which the worker uses while the test thread changes err between
    // saves.
    std::mutex m;
    int err = ENOSPC;
    std::vector<std::string> landed;
    FileWriter w([&](const fs::path& p, const std::string& data, unsigned) {
        std::lock_guard lock(m);
        if (!err) landed.push_back(p.filename().string() + "=" + data);
        return err;
    });
    ::testing::internal::CaptureStderr();
    for (int i = 0; i < 20; ++i) {
        ASSERT_TRUE(w.write(doc("session.dat"), "s" + std::to_string(i)));
        // Flushing in each round makes every save an attempt of its own; without it, later content
        // could replace what is still queued and fewer than twenty writes would fail.
        w.flush();
    }
    ASSERT_TRUE(w.write(doc("coins.dat"), "c1"));
    w.flush();
    {
        std::lock_guard lock(m);
        err = EACCES;
    }
    // This save also sets off another try of session.dat, so both files now fail with a new kind
    // of error. Each gets a second line, which makes two for coins.dat.
    ASSERT_TRUE(w.write(doc("coins.dat"), "c2"));
    w.flush();
    const std::string told = ::testing::internal::GetCapturedStderr();
    auto count = [&](const std::string& piece) {
        size_t n = 0;
        for (size_t at = told.find(piece); at != std::string::npos; at = told.find(piece, at + 1)) ++n;
        return n;
    };
    EXPECT_EQ(count("session.dat: " + std::string(std::strerror(ENOSPC))), 1u) << told;
    EXPECT_EQ(count("session.dat: " + std::string(std::strerror(EACCES))), 1u) << told;
    EXPECT_EQ(count("coins.dat: "), 2u) << told;
    EXPECT_EQ(w.pending(doc("session.dat")), "s19");  // what the disk will hold, as far as a reader goes

    {
        std::lock_guard lock(m);
        err = 0;
    }
    ASSERT_TRUE(w.write(doc("options.data"), "o"));
    w.flush();
    // Sorting leaves the order of the retried and the new saves out of the comparison. Only s19
    // and c2 land, since newer content replaced the older failed saves.
    std::sort(landed.begin(), landed.end());
    EXPECT_EQ(landed, (std::vector<std::string>{"coins.dat=c2", "options.data=o", "session.dat=s19"}));
    EXPECT_FALSE(w.has_pending(doc("session.dat")));
}

TEST_F(FileWriterTest, GoingAwayWaitsForEveryPendingWrite) {
    Disk disk;
    disk.hold();
    auto w = std::make_unique<FileWriter>(disk.fn());
    ASSERT_TRUE(w->write(doc("a.dat"), "a"));
    ASSERT_TRUE(w->write(doc("b.dat"), "b"));
    // Destroying the writer blocks until its queue is empty, so the held write has to be let go
    // from another thread or w.reset() would never return.
    std::thread opener([&] {
        disk.wait_started(1);
        disk.release();
    });
    w.reset();
    opener.join();
    EXPECT_EQ(disk.writes().size(), 2u);
}

TEST_F(FileWriterTest, TheRunsWriterIsReadThroughAndDoneWhenTheEngineEnds) {
    ASSERT_TRUE(engine::write_file_atomic(doc("s.dat"), "old"));
    const std::string big(512 * 1024, 'n');
    {
        engine::EngineOptions opts;
        opts.dirs = dirs_;
        engine::Engine e(opts);
        ASSERT_TRUE(engine::file_writer().write(doc("s.dat"), "new"));
        // The worker may not have replaced "old" on disk yet, so the read has to prefer the queued
        // content.
        EXPECT_EQ(engine::read_file(doc("s.dat")), "new");
        EXPECT_EQ(engine::read_file_limited(doc("s.dat"), 2).status, engine::ReadStatus::TooLarge);
        ASSERT_TRUE(engine::file_writer().write(doc("big.dat"), big));
    }
    // Nothing here calls flush(): the end of the engine's scope has to wait for the queue, so the
    // 512 KiB file must be complete by now.
    EXPECT_FALSE(engine::file_writer().has_pending(doc("big.dat")));
    EXPECT_EQ(engine::read_file(doc("big.dat")), big);
    EXPECT_EQ(engine::read_file(doc("s.dat")), "new");
}

}  // namespace
