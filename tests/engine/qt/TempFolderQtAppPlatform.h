// The program's desktop services for tests that start the engine on Qt.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/main/QtAppPlatform.h"
#include "foundation/RegistryStore.h"
#include "platform/qt/InstanceLock.h"
#include "tests/support/TempDir.h"

namespace testsupport {

// The program's services with the registry files and the instance lock kept in the test's
// folder, so that a run touches neither the user's settings nor a game of the same title.
class TempFolderQtAppPlatform : public kuv::CQtAppPlatform {
public:
    explicit TempFolderQtAppPlatform(const TempDir& dir)
        : m_registry(dir.LogicalOf("registry").c_str()), m_lockFolder(dir.HostPath())
    {
    }

    org::IRegistry& Registry() override { return m_registry; }
    std::unique_ptr<plat::IInstanceLock> CreateInstanceLock(const std::string& title,
                                                            std::function<void()> onActivate) override
    {
        return std::make_unique<plat::CInstanceLock>(title, std::move(onActivate), m_lockFolder);
    }

private:
    org::CRegistryStore m_registry;
    std::string m_lockFolder;
};

}  // namespace testsupport
