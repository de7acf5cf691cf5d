#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <xcb/xcb.h>

#include "platform/TopLevelWindows.h"
#include "platform/XcbConnection.h"

namespace plat {

namespace {

// Property lengths are asked for in 32-bit units: a caption of up to 64 KiB, a list of up to
// 64 Ki windows.
constexpr uint32_t kPropertyUnits = 16 * 1024;
constexpr xcb_atom_t kNoAtom = XCB_ATOM_NONE;

using xcb::Connection;
using xcb::Reply;

// The atoms of the names, XCB_ATOM_NONE for a name the server has never heard of (then no
// window carries it).
std::vector<xcb_atom_t> InternAtoms(xcb_connection_t* c, const std::vector<const char*>& names)
{
    std::vector<xcb_intern_atom_cookie_t> cookies;
    for (const char* name : names) {
        cookies.push_back(xcb_intern_atom(c, 1, static_cast<uint16_t>(std::strlen(name)), name));
    }
    std::vector<xcb_atom_t> atoms;
    for (xcb_intern_atom_cookie_t cookie : cookies) {
        Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(c, cookie, nullptr));
        atoms.push_back(reply ? reply->atom : kNoAtom);
    }
    return atoms;
}

std::string Latin1ToUtf8(const char* text, size_t size)
{
    std::string utf8;
    for (size_t i = 0; i < size; ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            utf8 += static_cast<char>(c);
        } else {
            utf8 += static_cast<char>(0xC0 | (c >> 6));
            utf8 += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return utf8;
}

class X11TopLevelWindows : public ITopLevelWindows {
public:
    explicit X11TopLevelWindows(const char* display) : m_display(display != nullptr ? display : "")
    {
    }

    bool ListCaptions(std::vector<std::string>& captions) const override
    {
        captions.clear();
        Connection connection(m_display.empty() ? nullptr : m_display.c_str());
        if (!connection.IsOpen()) return false;
        xcb_connection_t* c = connection.Get();
        const std::vector<xcb_atom_t> atoms =
            InternAtoms(c, {"_NET_CLIENT_LIST", "_NET_WM_NAME", "UTF8_STRING", "COMPOUND_TEXT"});
        const xcb_atom_t clientList = atoms[0];
        const xcb_atom_t netName = atoms[1];
        const xcb_atom_t utf8String = atoms[2];
        const xcb_atom_t compoundText = atoms[3];
        const xcb_window_t root = connection.Root();
        if (clientList == XCB_ATOM_NONE || root == XCB_WINDOW_NONE) return false;

        Reply<xcb_get_property_reply_t> list(xcb_get_property_reply(
            c, xcb_get_property(c, 0, root, clientList, XCB_ATOM_WINDOW, 0, kPropertyUnits), nullptr));
        if (!list || list->type != XCB_ATOM_WINDOW || list->format != 32) return false;
        const auto* windows = static_cast<const xcb_window_t*>(xcb_get_property_value(list.get()));
        const int count = xcb_get_property_value_length(list.get()) / 4;

        // Every request goes out before the first answer is waited for. Without the two atoms of
        // the UTF-8 caption no window can have one.
        const bool askNetName = netName != XCB_ATOM_NONE && utf8String != XCB_ATOM_NONE;
        struct Asked {
            xcb_get_property_cookie_t netName;
            xcb_get_property_cookie_t name;
        };
        std::vector<Asked> asked;
        for (int i = 0; i < count; ++i) {
            Asked a{};
            if (askNetName) a.netName = xcb_get_property(c, 0, windows[i], netName, utf8String, 0, kPropertyUnits);
            a.name = xcb_get_property(c, 0, windows[i], XCB_ATOM_WM_NAME, XCB_GET_PROPERTY_TYPE_ANY, 0, kPropertyUnits);
            asked.push_back(a);
        }
        for (const Asked& a : asked) {
            // A window gone meanwhile answers with an error, which is dropped with its reply.
            Reply<xcb_get_property_reply_t> net(askNetName ? xcb_get_property_reply(c, a.netName, nullptr) : nullptr);
            Reply<xcb_get_property_reply_t> name(xcb_get_property_reply(c, a.name, nullptr));
            std::string caption;
            if (Caption(net.get(), name.get(), utf8String, compoundText, caption)) captions.push_back(caption);
        }
        return true;
    }

private:
    // The caption from _NET_WM_NAME, else from WM_NAME in a form this can read.
    static bool Caption(const xcb_get_property_reply_t* net, const xcb_get_property_reply_t* name, xcb_atom_t utf8String,
                        xcb_atom_t compoundText, std::string& caption)
    {
        if (net != nullptr && net->type == utf8String && net->format == 8) {
            caption.assign(static_cast<const char*>(xcb_get_property_value(net)),
                           static_cast<size_t>(xcb_get_property_value_length(net)));
            return true;
        }
        if (name == nullptr || name->type == XCB_ATOM_NONE || name->format != 8) return false;
        const char* text = static_cast<const char*>(xcb_get_property_value(name));
        const size_t size = static_cast<size_t>(xcb_get_property_value_length(name));
        if (name->type == utf8String) {
            caption.assign(text, size);
            return true;
        }
        // Compound text without escape sequences is Latin-1; with them it holds other character
        // sets this does not decode.
        const bool plainCompound = name->type == compoundText && std::memchr(text, 0x1B, size) == nullptr;
        if (name->type != XCB_ATOM_STRING && !plainCompound) return false;
        caption = Latin1ToUtf8(text, size);
        return true;
    }

    std::string m_display;
};

}  // namespace

std::unique_ptr<ITopLevelWindows> CreateX11TopLevelWindows(const char* display)
{
    return std::make_unique<X11TopLevelWindows>(display);
}

}  // namespace plat
