// plat::CInstanceLock: the instance lock on an open-file-description lock and a local socket.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/InstanceLock.h"

namespace plat {

class CInstanceLock : public IInstanceLock {
public:
    // name: CP932 text, the lock's name. onActivate: called on the thread that acquired the
    // lock, from its event loop, once per request of another start; may be empty. hostFolder:
    // UTF-8 folder for the lock files (tests give a temporary one); empty for the runtime folder.
    // A QCoreApplication must exist before Acquire and ActivateRunning are used.
    CInstanceLock(std::string name, std::function<void()> onActivate,
                  std::string hostFolder = std::string());
    ~CInstanceLock() override;
    CInstanceLock(const CInstanceLock&) = delete;
    CInstanceLock& operator=(const CInstanceLock&) = delete;

    AcquireResult Acquire() override;
    void Release() override;
    bool IsHeld() const override;
    bool IsRunning() const override;
    bool ActivateRunning() override;

    // Host path of the lock file; empty when no runtime folder can be had.
    std::string GetLockFilePath() const;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

}  // namespace plat
