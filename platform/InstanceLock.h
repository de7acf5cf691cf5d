// plat::IInstanceLock: one running program per name (the engine per game title, the setup
// program per its own caption), and the way a second start brings the first one to the front.
//
// The real lock (platform/qt/InstanceLock.h) is an open-file-description lock (fcntl
// F_OFD_SETLK) on a file in the runtime folder ($XDG_RUNTIME_DIR, else /tmp/kuv-<uid>,
// owner-only). Such a lock belongs to the open file, not to the process: two lock objects of one
// name conflict even inside one process, the lock goes with the process when it ends or crashes,
// and it can be tested without taking it (which flock cannot). The file is named after a hash of
// the name's bytes, so any name - with '/', "..", double-byte characters or nothing at all -
// stays inside the folder; names differing only in letter case are different locks. The holder
// listens on a local socket beside the lock file; a second start connects there to ask it to
// come to the front.
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace plat {

class IInstanceLock {
public:
    enum class AcquireResult {
        kAcquired,         // this object holds the lock until Release or its destruction
        kAlreadyRunning,   // another holder exists (another process, or another lock object)
        kFailed,           // the lock file could not be made or locked: nothing is known
    };

    virtual ~IInstanceLock() = default;

    // Takes the lock when nobody holds it. While held, activation requests from other starts
    // reach the holder's callback through the application's event loop. Acquiring again while
    // held gives kAcquired and changes nothing.
    virtual AcquireResult Acquire() = 0;
    // Gives the lock up; nothing when not held. Safe to call any number of times.
    virtual void Release() = 0;
    virtual bool IsHeld() const = 0;
    // Whether a holder exists (this object counts), without taking the lock, so asking never
    // makes a start that happens at the same moment fail.
    virtual bool IsRunning() const = 0;
    // Asks the holder to bring its window to the front and returns at once. True when the
    // request was handed to the holder's socket; false when nobody is listening.
    virtual bool ActivateRunning() = 0;
};

}  // namespace plat
