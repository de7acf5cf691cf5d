/*
 * Checks the switch that shows and hides the input method's status window. A fake window logs the
 * requests it gets and answers from its flags, so a test calls Show or Hide and then compares the
 * log and IsShown. The bar carries two pieces of state between calls: its belief that the window
 * is shown, which follows the success of the requests, and a lock that stops both operations.
 */
#include "foundation/IMEBar.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/InputMethod.h"

namespace {

// Records every request in order and answers as configured.
class FakeInputMethodWindow : public plat::IInputMethodWindow {
public:
    // Not logged, so calls holds just the requests that act on the window.
    bool HasInputMethod() override { return hasInputMethod; }
    bool OpenStatusWindow() override
    {
        calls.push_back("open");
        return openSucceeds;
    }
    bool CloseStatusWindow() override
    {
        calls.push_back("close");
        return closeSucceeds;
    }
    void DetachInputContext() override { calls.push_back("detach"); }

    bool hasInputMethod = true;
    bool openSucceeds = true;
    bool closeSucceeds = true;
    std::vector<std::string> calls;
};

using Calls = std::vector<std::string>;

TEST(IMEBarTest, StartsShownAndUnlocked)
{
    org::CIMEBar bar;
    EXPECT_TRUE(bar.IsShown());
    EXPECT_FALSE(bar.IsLocked());
}

TEST(IMEBarTest, HideDetachesInputBeforeClosing)
{
    org::CIMEBar bar;
    FakeInputMethodWindow window;
    bar.Hide(&window);
    EXPECT_EQ(window.calls, (Calls{"detach", "close"}));
    EXPECT_FALSE(bar.IsShown());

    // Believed hidden: a second Hide asks nothing of the window.
    bar.Hide(&window);
    EXPECT_EQ(window.calls.size(), 2u);
}

TEST(IMEBarTest, FailedCloseKeepsItShownButStillDetaches)
{
    org::CIMEBar bar;
    FakeInputMethodWindow window;
    window.closeSucceeds = false;
    bar.Hide(&window);
    EXPECT_EQ(window.calls, (Calls{"detach", "close"}));
    EXPECT_TRUE(bar.IsShown());

    window.closeSucceeds = true;
    // The failed close left the bar counted as shown, so this Hide is a real second attempt and
    // not the early exit of an already hidden bar.
    bar.Hide(&window);
    EXPECT_FALSE(bar.IsShown());
}

TEST(IMEBarTest, HideWithoutInputMethodDoesNothing)
{
    org::CIMEBar bar;
    FakeInputMethodWindow window;
    window.hasInputMethod = false;
    bar.Hide(&window);
    bar.Hide(nullptr);
    EXPECT_TRUE(window.calls.empty());
    EXPECT_TRUE(bar.IsShown());
}

TEST(IMEBarTest, ShowOutcomes)
{
    struct Case {
        const char* name;
        bool hasInputMethod;
        bool openSucceeds;
        bool nullWindow;
        // Expected from Show and from IsShown alike, since the bar is hidden when the case starts.
        bool result;
        Calls calls;
    };
    const std::vector<Case> cases = {
        {"opens", true, true, false, true, {"open"}},
        {"open fails", true, false, false, false, {"open"}},
        {"no input method", false, true, false, false, {}},
        {"no window", true, true, true, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        org::CIMEBar bar;
        FakeInputMethodWindow window;
        bar.Hide(&window);   // start from a hidden status window
        ASSERT_FALSE(bar.IsShown());
        // Drops the detach and close of the setup, so that the comparison sees what Show asks for
        // and nothing else.
        window.calls.clear();
        // Set after the setup on purpose: without an input method the Hide above would do nothing
        // and the bar would still count as shown.
        window.hasInputMethod = c.hasInputMethod;
        window.openSucceeds = c.openSucceeds;

        EXPECT_EQ(bar.Show(c.nullWindow ? nullptr : &window), c.result);
        EXPECT_EQ(bar.IsShown(), c.result);
        EXPECT_EQ(window.calls, c.calls);
    }
}

TEST(IMEBarTest, ShowWhileShownAsksAgain)
{
    // Shown is only a belief; showing asks the input method every time.
    org::CIMEBar bar;
    FakeInputMethodWindow window;
    EXPECT_TRUE(bar.Show(&window));
    EXPECT_TRUE(bar.Show(&window));
    EXPECT_EQ(window.calls, (Calls{"open", "open"}));
}

TEST(IMEBarTest, LockStopsShowAndHide)
{
    // The main window's last act: show the status window again, then lock the switch.
    org::CIMEBar bar;
    FakeInputMethodWindow window;
    bar.Hide(&window);
    ASSERT_TRUE(bar.Show(&window));
    bar.Lock();
    EXPECT_TRUE(bar.IsLocked());
    window.calls.clear();

    bar.Hide(&window);
    EXPECT_TRUE(bar.IsShown());
    // Returns false although the window counts as shown: the result tells whether this call opened
    // it, not whether it is visible.
    EXPECT_FALSE(bar.Show(&window));
    EXPECT_TRUE(window.calls.empty());

    // Locked while hidden: Show still does nothing.
    org::CIMEBar hidden;
    hidden.Hide(&window);
    hidden.Lock();
    window.calls.clear();
    EXPECT_FALSE(hidden.Show(&window));
    EXPECT_FALSE(hidden.IsShown());
    EXPECT_TRUE(window.calls.empty());
}

}  // namespace
