// The X11 window list against a virtual X server of the test's own. Xvfb runs no window manager,
// so the test keeps the client list itself, as one would.
#include "platform/TopLevelWindows.h"

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include "tests/support/ScopedEnv.h"
#include "tests/support/VirtualXServer.h"
#include "tests/support/XcbAtom.h"

namespace {

using testsupport::VirtualXServer;

// A client of the server that makes windows and plays the window manager's part.
class Client {
public:
    // Connecting needs only the display's name. The null second argument skips asking for a
    // default screen number.
    explicit Client(const std::string& display) : m_c(xcb_connect(display.c_str(), nullptr))
    {
        // The first screen's root is the parent of the test windows and also carries the client
        // list property.
        m_root = xcb_setup_roots_iterator(xcb_get_setup(m_c)).data->root;
    }
    // By the X server's default close-down mode, ending the connection also destroys the windows
    // made through it.
    ~Client() { xcb_disconnect(m_c); }
    Client(const Client&) = delete;
    Client& operator=(const Client&) = delete;

    // xcb_connect returns a connection object even when it fails, so the error state has to be
    // asked for.
    bool IsOpen() const { return xcb_connection_has_error(m_c) == 0; }

    xcb_atom_t Atom(const char* name) { return testsupport::InternAtom(m_c, name); }
    xcb_window_t NewWindow()
    {
        // The id is picked on the client's side. A failed creation would not show here.
        const xcb_window_t window = xcb_generate_id(m_c);
        // The window is never mapped: the list goes by properties, not by what is on screen.
        xcb_create_window(m_c, XCB_COPY_FROM_PARENT, window, m_root, 0, 0, 10, 10, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                          XCB_COPY_FROM_PARENT, 0, nullptr);
        return window;
    }
    void SetText(xcb_window_t window, xcb_atom_t property, xcb_atom_t type, const std::string& bytes)
    {
        // Format 8 makes the length a count of bytes, and no closing zero is sent.
        xcb_change_property(m_c, XCB_PROP_MODE_REPLACE, window, property, type, 8,
                            static_cast<uint32_t>(bytes.size()), bytes.data());
    }
    void SetClientList(const std::vector<xcb_window_t>& windows)
    {
        // Format 32 makes the length a count of windows. Replace mode drops the former list whole.
        xcb_change_property(m_c, XCB_PROP_MODE_REPLACE, m_root, Atom("_NET_CLIENT_LIST"), XCB_ATOM_WINDOW, 32,
                            static_cast<uint32_t>(windows.size()), windows.data());
    }
    void Destroy(xcb_window_t window) { xcb_destroy_window(m_c, window); }
    // Returns once the server has handled every request sent before.
    void Sync() { std::free(xcb_get_input_focus_reply(m_c, xcb_get_input_focus(m_c), nullptr)); }

private:
    xcb_connection_t* m_c;
    xcb_window_t m_root = XCB_WINDOW_NONE;
};

TEST(X11TopLevelWindowsTest, CaptionsOfTheClientListInEveryReadableForm)
{
    VirtualXServer server;
    // A machine without Xvfb skips the test, but an installed Xvfb that gives no display fails it.
    if (!server.Installed()) GTEST_SKIP() << "Xvfb is not installed";
    ASSERT_FALSE(server.Display().empty()) << "Xvfb did not start";
    Client client(server.Display());
    ASSERT_TRUE(client.IsOpen());
    const std::unique_ptr<plat::ITopLevelWindows> list = plat::CreateX11TopLevelWindows(server.Display().c_str());

    // No window manager keeps a list: nothing can be known.
    std::vector<std::string> captions{"stale"};
    // The stale entry shows that a failed call also empties the caller's vector.
    EXPECT_FALSE(list->ListCaptions(captions));
    EXPECT_TRUE(captions.empty());

    const xcb_atom_t netName = client.Atom("_NET_WM_NAME");
    const xcb_atom_t utf8 = client.Atom("UTF8_STRING");
    const xcb_atom_t compound = client.Atom("COMPOUND_TEXT");
    const xcb_window_t both = client.NewWindow();
    client.SetText(both, netName, utf8, u8"テストゲーム");
    client.SetText(both, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, "old name");   // _NET_WM_NAME wins
    const xcb_window_t latin1 = client.NewWindow();
    // STRING text is Latin-1, so the single byte E9 must come back as the two UTF-8 bytes of
    // U+00E9.
    client.SetText(latin1, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, "Caf\xE9");
    const xcb_window_t utf8Name = client.NewWindow();
    client.SetText(utf8Name, XCB_ATOM_WM_NAME, utf8, u8"マニュアル");
    const xcb_window_t plainCompound = client.NewWindow();
    // Compound text without escape sequences reads as it stands.
    client.SetText(plainCompound, XCB_ATOM_WM_NAME, compound, "Plain");
    const xcb_window_t escapedCompound = client.NewWindow();
    client.SetText(escapedCompound, XCB_ATOM_WM_NAME, compound, "\x1B$)B\xA5\xC6");   // another set: not read
    const xcb_window_t untitled = client.NewWindow();
    const xcb_window_t gone = client.NewWindow();
    // The id still goes into the list below, as when a window closes before the window manager
    // updates its list.
    client.Destroy(gone);
    client.SetClientList({both, latin1, gone, utf8Name, untitled, plainCompound, escapedCompound});
    // Requests wait in this connection's buffer. Without the round trip the list could be read
    // before the properties are there.
    client.Sync();

    ASSERT_TRUE(list->ListCaptions(captions));
    // Seven windows give four captions in client list order. The destroyed, the untitled and the
    // escaped one are left out without failing the call.
    EXPECT_EQ(captions, (std::vector<std::string>{u8"テストゲーム", u8"Caf\u00E9", u8"マニュアル", "Plain"}));
}

TEST(X11TopLevelWindowsTest, NoDisplayNoList)
{
    // X libraries take a null display name from DISPLAY, so a desktop running the test could
    // otherwise supply a list.
    testsupport::ScopedEnv display("DISPLAY", nullptr);
    std::vector<std::string> captions{"stale"};
    // The factory returns an object even without a display; the failure shows only in the call.
    EXPECT_FALSE(plat::CreateX11TopLevelWindows(nullptr)->ListCaptions(captions));
    EXPECT_TRUE(captions.empty());
}

}  // namespace
