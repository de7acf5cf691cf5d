/*
 * Exercises a lock that lets one holder per name run, with real lock files and sockets in a
 * temporary folder. CInstanceLock objects that share a name and folder compete as separate
 * programs would, and in one test a forked child is the rival. A holder takes the lock with
 * Acquire, the others learn of it from IsRunning or a refused Acquire, and ActivateRunning reaches
 * the holder's callback. That callback arrives through the Qt event loop, so the tests spin the
 * loop with qWaitFor before they look at its effect.
 */
#include "platform/qt/InstanceLock.h"

#include <csignal>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QTest>

#include <gtest/gtest.h>

#include "tests/support/ScopedEnv.h"
#include "tests/support/TempDir.h"

namespace {

using plat::CInstanceLock;
using Result = plat::IInstanceLock::AcquireResult;

// Counts on a path that ends in the five characters of ".lock": "kuv-1.lock" gives "kuv-1.socket".
std::string SocketPathOf(const CInstanceLock& lock)
{
    std::string path = lock.GetLockFilePath();
    return path.substr(0, path.size() - 5) + ".socket";   // beside it, ".lock" -> ".socket"
}

// lstat does not follow links, so a dangling link still counts as existing. A failure for any
// reason reads as absent.
bool Exists(const std::string& path)
{
    struct stat st;
    return lstat(path.c_str(), &st) == 0;
}

bool IsFolder(const std::string& path)
{
    struct stat st;
    return lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Classic POSIX record locks belong to the process and would let the second object in as well, so
// this holds only with a lock that two opens of one file contend for.
TEST(InstanceLockTest, OneHolderPerNameEvenInsideOneProcess)
{
    testsupport::TempDir dir;
    CInstanceLock first("Title", nullptr, dir.HostPath());
    CInstanceLock second("Title", nullptr, dir.HostPath());
    EXPECT_FALSE(second.IsRunning()) << "nobody has held it yet";

    ASSERT_EQ(first.Acquire(), Result::kAcquired);
    EXPECT_EQ(first.Acquire(), Result::kAcquired) << "again while held";
    EXPECT_EQ(second.Acquire(), Result::kAlreadyRunning);
    EXPECT_TRUE(first.IsHeld());
    EXPECT_FALSE(second.IsHeld());
    EXPECT_TRUE(second.IsRunning());
    EXPECT_TRUE(first.IsRunning());
    EXPECT_EQ(second.Acquire(), Result::kAlreadyRunning) << "asking took nothing";

    first.Release();
    first.Release();
    EXPECT_FALSE(second.IsRunning());
    {
        // The scope ends while third still holds the lock and without a Release call, so the next
        // Acquire depends on the destructor.
        CInstanceLock third("Title", nullptr, dir.HostPath());
        ASSERT_EQ(third.Acquire(), Result::kAcquired);
        EXPECT_EQ(second.Acquire(), Result::kAlreadyRunning);
    }
    EXPECT_EQ(second.Acquire(), Result::kAcquired) << "destruction releases";
}

// Another process holds the lock the same way, and is killed: its lock goes with it.
TEST(InstanceLockTest, AHolderThatDiesLeavesNoStaleLock)
{
    testsupport::TempDir dir;
    CInstanceLock lock("Title", nullptr, dir.HostPath());
    const std::string path = lock.GetLockFilePath();
    // The child reports through this pipe after it has tried the lock, so the parent never asks
    // too early.
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Only async-signal-safe calls in the child of a threaded process.
        const int fd = open(path.c_str(), O_RDWR | O_CREAT, 0600);
        // Zeroed start and length cover the whole file, and the F_OFD commands require l_pid to be
        // 0.
        struct flock whole {};
        whole.l_type = F_WRLCK;
        whole.l_whence = SEEK_SET;
        const char result = fd >= 0 && fcntl(fd, F_OFD_SETLK, &whole) == 0 ? 'y' : 'n';
        if (write(ready[1], &result, 1) != 1) _exit(1);
        for (;;) pause();
    }
    // With the parent's write end closed, a child that dies before writing gives end of file
    // instead of a read that blocks for good.
    close(ready[1]);
    char result = 0;
    ASSERT_EQ(read(ready[0], &result, 1), 1);
    close(ready[0]);
    // The answers are only stored until the child is killed: an ASSERT failing here would leave
    // the test with the child still paused.
    const bool childLocked = result == 'y';
    const bool runningWhileChildLives = lock.IsRunning();
    const Result whileChildLives = lock.Acquire();
    kill(child, SIGKILL);
    int status = 0;
    // kill only sends the signal. Waiting makes sure the child is gone, and its lock with it,
    // before the lock is asked for again.
    waitpid(child, &status, 0);

    ASSERT_TRUE(childLocked);
    EXPECT_TRUE(runningWhileChildLives);
    EXPECT_EQ(whileChildLives, Result::kAlreadyRunning);
    EXPECT_FALSE(lock.IsRunning());
    EXPECT_EQ(lock.Acquire(), Result::kAcquired);
}

TEST(InstanceLockTest, AnyNameStaysInsideTheFolderAndNamesDifferByEveryByte)
{
    testsupport::TempDir dir;
    const std::vector<std::string> names = {
        "../escape", "a/b", "/etc/passwd", "", "..", "ソ\\", "『タイトル』インストーラ", "Title", "title",
    };
    // All locks stay held together, so two names that shared a file would make the later Acquire
    // fail.
    std::vector<std::unique_ptr<CInstanceLock>> locks;
    for (const std::string& name : names) {
        locks.push_back(std::make_unique<CInstanceLock>(name, nullptr, dir.HostPath()));
        EXPECT_EQ(locks.back()->Acquire(), Result::kAcquired) << name;
        const std::string path = locks.back()->GetLockFilePath();
        EXPECT_EQ(path.rfind(dir.HostPath() + "/kuv-", 0), 0u) << path;
        // The search starts behind the folder's own slash; a further slash would mean that the
        // name had reached into a subfolder.
        EXPECT_EQ(path.find('/', dir.HostPath().size() + 1), std::string::npos) << path;
    }
    // Every name has its own lock file and socket, and nothing else was made.
    const std::vector<std::string> entries = dir.ListNames();
    // Nine names with two files each give 18 entries.
    EXPECT_EQ(entries.size(), 2 * names.size());
    for (const std::string& entry : entries) {
        EXPECT_EQ(entry.rfind("kuv-", 0), 0u) << entry;
        EXPECT_FALSE(IsFolder(dir.HostOf(entry))) << entry;
    }
}

TEST(InstanceLockTest, ASecondStartBringsTheHolderToTheFront)
{
    testsupport::TempDir dir;
    int activations = 0;
    CInstanceLock holder("Title", [&] { ++activations; }, dir.HostPath());
    CInstanceLock second("Title", nullptr, dir.HostPath());
    EXPECT_FALSE(second.ActivateRunning()) << "nobody listens yet";

    // A socket left by a holder that crashed does not keep the next one from listening.
    dir.WriteHostFile(SocketPathOf(holder).substr(dir.HostPath().size() + 1), "stale");
    ASSERT_EQ(holder.Acquire(), Result::kAcquired);
    ASSERT_EQ(second.Acquire(), Result::kAlreadyRunning);
    EXPECT_TRUE(second.ActivateRunning());
    EXPECT_TRUE(QTest::qWaitFor([&] { return activations == 1; }, 5000));
    // Two requests in a row must both be delivered, not merged: 1 + 2 = 3 activations.
    EXPECT_TRUE(second.ActivateRunning());
    EXPECT_TRUE(second.ActivateRunning());
    EXPECT_TRUE(QTest::qWaitFor([&] { return activations == 3; }, 5000));

    holder.Release();
    EXPECT_FALSE(Exists(SocketPathOf(holder)));
    EXPECT_FALSE(second.ActivateRunning());
    // Runs the event loop a little longer, so that a late callback would show in the count.
    QTest::qWait(50);
    EXPECT_EQ(activations, 3);
}

// The callback may give the lock up (an engine that shuts down on the request): the request's
// own socket handling is over by then.
TEST(InstanceLockTest, TheCallbackMayReleaseTheLock)
{
    testsupport::TempDir dir;
    // Declared empty first because the callback captures it by reference; it is filled before any
    // request can come in.
    std::unique_ptr<CInstanceLock> holder;
    bool called = false;
    holder = std::make_unique<CInstanceLock>(
        "Title",
        [&] {
            called = true;
            holder->Release();
        },
        dir.HostPath());
    ASSERT_EQ(holder->Acquire(), Result::kAcquired);
    CInstanceLock second("Title", nullptr, dir.HostPath());
    ASSERT_TRUE(second.ActivateRunning());
    EXPECT_TRUE(QTest::qWaitFor([&] { return called; }, 5000));
    EXPECT_FALSE(holder->IsHeld());
    EXPECT_EQ(second.Acquire(), Result::kAcquired);
}

TEST(InstanceLockTest, TheRuntimeFolderIsTheDefault)
{
    testsupport::TempDir dir;
    // Set before the lock is built, which gets no folder argument here and has to find one itself.
    testsupport::ScopedEnv runtime("XDG_RUNTIME_DIR", dir.HostPath().c_str());
    CInstanceLock lock("Title", nullptr);
    EXPECT_EQ(lock.GetLockFilePath().rfind(dir.HostPath() + "/kuv-", 0), 0u);
    ASSERT_EQ(lock.Acquire(), Result::kAcquired);
    EXPECT_TRUE(Exists(lock.GetLockFilePath()));
}

}  // namespace
