/*
 * Models instance locks as names in one shared set, so a test can stand in for another process by
 * putting a name there itself.
 */
#include "tests/installer/FakeInstallerShell.h"

namespace flowtest {

namespace {

class FakeLock : public plat::IInstanceLock {
public:
    FakeLock(std::set<std::string>& held, std::string name) : m_held(held), m_name(std::move(name)) {}
    ~FakeLock() override { Release(); }
    AcquireResult Acquire() override
    {
        // A second acquire through the same object succeeds; without this check it would find its
        // own name and report another instance.
        if (m_mine) return AcquireResult::kAcquired;
        if (m_held.count(m_name) != 0) return AcquireResult::kAlreadyRunning;
        m_held.insert(m_name);
        m_mine = true;
        return AcquireResult::kAcquired;
    }
    void Release() override
    {
        // A refused lock must not erase the name, which belongs to whoever inserted it.
        if (m_mine) m_held.erase(m_name);
        m_mine = false;
    }
    bool IsHeld() const override { return m_mine; }
    bool IsRunning() const override { return m_held.count(m_name) != 0; }
    bool ActivateRunning() override { return IsRunning(); }

private:
    std::set<std::string>& m_held;
    std::string m_name;
    bool m_mine = false;
};

}  // namespace

std::unique_ptr<plat::IInstanceLock> FakeInstallerShell::CreateInstanceLock(const std::string& name)
{
    // The lock keeps a reference to the shell's set, so it must be destroyed before the shell.
    return std::make_unique<FakeLock>(held, name);
}

}  // namespace flowtest
