// A desktop for the application's tests: registry files and a mount table in a temporary folder,
// a screen of a chosen size, an instance lock with a chosen answer, fake windows, and message
// boxes that are recorded and answered from a script.
#pragma once

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "engine/app/AppPlatform.h"
#include "foundation/RegistryStore.h"
#include "platform/audio/NullAudioOutput.h"
#include "tests/support/FakeGameWindow.h"
#include "tests/support/TempDir.h"

namespace testsupport {

// One flag, not a count: two Inhibit calls are undone by a single Release. The request is accepted
// whatever strings are passed.
class FakeScreenSaver : public plat::IScreenSaver {
public:
    bool Inhibit(const char*, const char*) override
    {
        inhibited = true;
        return true;
    }
    void Release() override { inhibited = false; }
    bool IsInhibited() const override { return inhibited; }
    bool inhibited = false;
};

class FakeScreenInfo : public plat::IScreenInfo {
public:
    // The facts are filled in even when present is false, so a test of the no-screen case has to
    // rely on the return value, not on untouched facts.
    bool GetPrimaryScreen(plat::ScreenFacts& facts) const override
    {
        facts = screen;
        return present;
    }
    plat::ScreenFacts screen{1920, 1080, 24};
    bool present = true;
};

class FakeInstanceLock : public plat::IInstanceLock {
public:
    // activations must not be null, because ActivateRunning increments through it unchecked; held
    // may be null. Both targets must outlive the lock.
    explicit FakeInstanceLock(AcquireResult result, int* activations, bool* held = nullptr)
        : m_result(result), m_activations(activations), m_reportHeld(held)
    {
    }
    AcquireResult Acquire() override
    {
        // A refused attempt also writes the state, so the holder's flag reads false after any
        // result but kAcquired.
        SetHeld(m_result == AcquireResult::kAcquired);
        return m_result;
    }
    void Release() override { SetHeld(false); }
    bool IsHeld() const override { return m_held; }
    // With kAlreadyRunning as the chosen answer this is true even before Acquire is called, as if
    // another instance held the lock.
    bool IsRunning() const override { return m_held || m_result == AcquireResult::kAlreadyRunning; }
    bool ActivateRunning() override
    {
        ++*m_activations;
        return true;
    }

private:
    // Keeps the lock's own flag and the holder's copy in step. Destroying the lock does not come
    // through here, so a lock dropped without Release leaves the holder's flag true.
    void SetHeld(bool held)
    {
        m_held = held;
        if (m_reportHeld != nullptr) *m_reportHeld = held;
    }

    AcquireResult m_result;
    int* m_activations;
    bool* m_reportHeld;   // where the holder sees the lock's state, also after it is gone
    bool m_held = false;
};

// A machine with fixed facts.
class FakeSystemProbe : public plat::ISystemProbe {
public:
    std::string OsName() override { return "Test Linux"; }
    std::string KernelRelease() override { return "6.1.0"; }
    std::optional<std::string> CpuModel() override { return std::string("Test CPU"); }
    std::optional<uint32_t> CpuMHz() override { return 1000; }
    uint64_t TotalMemory() override { return uint64_t{1} << 30; }
    std::vector<plat::DiskReport> Disks() override { return {}; }
    std::vector<std::string> LibraryVersions() override { return {}; }
    std::vector<plat::ScreenReport> Screens() override { return {}; }
    std::vector<std::string> SoundDevices() override { return {}; }
};

class FakeAppPlatform : public kuv::IAppPlatform {
public:
    explicit FakeAppPlatform(const TempDir& dir)
        : registry(dir.LogicalOf("registry").c_str()), mounts(dir.HostOf("mounts"))
    {
        // The table is given its path in the initializer list, before this line creates the empty
        // file there.
        dir.WriteHostFile("mounts", "");
    }

    org::IRegistry& Registry() override { return registry; }
    const plat::CMountTable& Mounts() override { return mounts; }
    plat::IScreenSaver& ScreenSaver() override { return screenSaver; }
    plat::IAudioOutput* AudioOutput() override { return &audio; }
    const plat::IScreenInfo& ScreenInfo() override { return screenInfo; }
    std::unique_ptr<plat::IInstanceLock> CreateInstanceLock(const std::string& title, std::function<void()>) override
    {
        lockTitle = title;
        // The answer is copied into the lock here, so a test sets lockResult before the
        // application asks for the lock. The lock keeps pointers into this object, which must
        // outlive it. The callback is dropped and never runs.
        return std::make_unique<FakeInstanceLock>(lockResult, &activations, &lockHeld);
    }
    kuv::AppWindowParts CreateWindow(const std::string& title, int32_t width, int32_t height,
                                     const std::vector<plat::MenuEntry>& menu, const std::vector<plat::Accelerator>&,
                                     plat::IWindowEvents* events) override
    {
        windowTitle = title;
        menuEntries = menu;
        windowEvents = events;
        kuv::AppWindowParts parts;
        // The title, menu and event sink are recorded before this point, so a test can still check
        // them after a failed creation. The empty parts tell the caller there is no window, and
        // the window pointer keeps its earlier value.
        if (createWindowFails) return parts;
        auto fake = std::make_unique<FakeGameWindow>(width, height, events);
        fake->setTimerFails = windowTimerFails;
        // Taken before the move below, which hands ownership to the caller. The pointer is valid
        // only while the caller keeps the window alive.
        window = fake.get();
        parts.window = std::move(fake);
        return parts;
    }
    int MessageBox(const char* text, const char*, int type) override
    {
        // Tests of the main window let its fake window answer and record every box.
        if (messageWindow != nullptr) return messageWindow->MessageBox(text, type);
        messages.push_back(text);
        // Once the script runs out, each box is answered OK whatever buttons its type asks for:
        // with one scripted answer, the first box takes it and the second gets ID_OK.
        if (answers.empty()) return plat::ID_OK;
        const int answer = answers.front();
        answers.pop_front();
        return answer;
    }
    plat::ISystemProbe& SystemProbe() override { return systemProbe; }
    bool OpenDocument(const char* logicalPath) override
    {
        // Recorded whether or not opening succeeds. A null path becomes an empty entry, since a
        // std::string cannot be built from null.
        opened.push_back(logicalPath != nullptr ? logicalPath : "");
        return openSucceeds;
    }

    org::CRegistryStore registry;
    plat::CMountTable mounts;
    FakeScreenSaver screenSaver;
    FakeScreenInfo screenInfo;
    FakeSystemProbe systemProbe;
    plat::CNullAudioOutput audio;   // tests advance the mix by hand
    plat::IInstanceLock::AcquireResult lockResult = plat::IInstanceLock::AcquireResult::kAcquired;
    int activations = 0;
    bool lockHeld = false;            // whether the instance lock is held
    std::string lockTitle;
    std::string windowTitle;
    std::vector<plat::MenuEntry> menuEntries;
    plat::IWindowEvents* windowEvents = nullptr;
    // Not owned; the last window created.
    FakeGameWindow* window = nullptr;
    bool createWindowFails = false;   // CreateWindow makes no window
    bool windowTimerFails = false;    // the window it makes starts no timer
    std::vector<std::string> messages;
    std::deque<int> answers;
    std::vector<std::string> opened;
    bool openSucceeds = true;
    // Not owned. While set, boxes bypass messages and answers, which stay as they were.
    FakeGameWindow* messageWindow = nullptr;
};

}  // namespace testsupport
