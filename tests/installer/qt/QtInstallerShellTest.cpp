// The desktop shell's look at other programs' windows: the game title, held in CP932, against
// the captions the display server gives in UTF-8.
#include "installer/ui/QtInstallerShell.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/TempDir.h"

namespace {

class FakeWindows : public plat::ITopLevelWindows {
public:
    FakeWindows(bool known, std::vector<std::string> captions) : m_known(known), m_captions(std::move(captions)) {}
    bool ListCaptions(std::vector<std::string>& captions) const override
    {
        captions = m_known ? m_captions : std::vector<std::string>();
        return m_known;
    }

private:
    bool m_known;
    std::vector<std::string> m_captions;
};

TEST(QtInstallerShellTest, AWindowCountsWhenItsCaptionIsExactlyTheTitle)
{
    testsupport::TempDir locks;
    const struct {
        const char* what;
        bool known;
        std::vector<std::string> captions;
        bool found;
    } cases[] = {
        {"the manual's window", true, {u8"Terminal", u8"テストゲーム"}, true},
        {"longer captions only", true, {u8"テストゲーム マニュアル", u8"『テストゲーム』インストーラ"}, false},
        {"no window", true, {}, false},
        {"no list (Wayland, no display)", false, {u8"テストゲーム"}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        inst::CQtInstallerShell shell(locks.HostPath(), std::make_unique<FakeWindows>(c.known, c.captions));
        EXPECT_EQ(shell.HasTopLevelWindow("テストゲーム"), c.found);   // a CP932 literal
    }
    // Where other programs' windows cannot be known at all, nothing is found.
    inst::CQtInstallerShell blind(locks.HostPath(), nullptr);
    EXPECT_FALSE(blind.HasTopLevelWindow("テストゲーム"));
    // Qt's platform here is offscreen: no display server to ask.
    EXPECT_EQ(inst::CQtInstallerShell::DesktopWindows(), nullptr);
}

}  // namespace
