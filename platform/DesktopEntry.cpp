/*
 * Builds the text of a desktop entry in memory, then hands it to WriteFileAtomic in one piece.
 * Names and paths arrive in CP932 or as logical names and are turned into UTF-8 or host paths
 * before they are escaped. Whether the target is a document decides between a Link with a URL and
 * an Application with a command line. IsDesktopEntryNamed uses the same header and escaping to
 * recognise such a text again.
 */
#include "platform/DesktopEntry.h"

#include <sys/stat.h>

#include "platform/HostPath.h"
#include "platform/TextCodec.h"

namespace plat {

namespace {

const char kHeader[] = "[Desktop Entry]\n";

// Host form of a logical name: the existing entry it resolves to, else the name as text.
bool ToHost(const std::string& logical, std::string& host)
{
    if (ResolvePath(logical.c_str(), host, true)) return true;
    std::string utf8;
    if (!Cp932ToUtf8(logical, utf8)) return false;
    // Replacing after the conversion is what makes this correct: in UTF-8 the byte of '\' is
    // always a real backslash, while in CP932 it can be half of a character.
    for (char& c : utf8) {
        if (c == '\\') c = '/';
    }
    host = utf8;
    return true;
}

// A value of the file's string syntax: '\' doubled, control characters as their escapes or
// blanks, a leading blank as "\s".
std::string EscapeValue(const std::string& utf8)
{
    std::string out;
    for (size_t i = 0; i < utf8.size(); ++i) {
        const char c = utf8[i];
        if (c == '\\') {
            out += "\\\\";
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\t') {
            out += "\\t";
        } else if (c == '\r') {
            out += "\\r";
        } else if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
            out += ' ';
        } else if (c == ' ' && i == 0) {
            // Only the first blank is escaped, because readers of the format drop blanks after the
            // '='.
            out += "\\s";
        } else {
            out += c;
        }
    }
    return out;
}

// Bytes outside the plain set become '%' and two hex digits: a blank (0x20) becomes "%20". The
// slash stays, so the path keeps its structure.
std::string FileUrl(const std::string& host)
{
    static const char kHex[] = "0123456789ABCDEF";
    std::string url = "file://";
    for (const char c : host) {
        const unsigned char b = static_cast<unsigned char>(c);
        const bool plain = (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || (b >= '0' && b <= '9') ||
                           b == '/' || b == '-' || b == '_' || b == '.' || b == '~';
        if (plain) {
            url += c;
        } else {
            url += '%';
            url += kHex[b >> 4];
            url += kHex[b & 15];
        }
    }
    return url;
}

// A missing target is no document, so its entry becomes an Application.
bool IsDocument(const std::string& host)
{
    struct stat info;
    return stat(host.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
           (info.st_mode & (S_IXUSR | S_IXGRP | S_IXOTH)) == 0;
}

}  // namespace

bool IsDesktopEntryNamed(const std::string& bytes, const std::string& name)
{
    std::string utf8;
    if (!Cp932ToUtf8(name, utf8)) return false;
    // The search includes both line ends, so the whole line must match: "Kuv" is not found in
    // "Name=Kuv 2".
    return bytes.compare(0, sizeof kHeader - 1, kHeader) == 0 &&
           bytes.find("\nName=" + EscapeValue(utf8) + "\n") != std::string::npos;
}

std::string QuoteExecArgument(const std::string& utf8)
{
    std::string quoted = "\"";
    for (const char c : utf8) {
        if (c == '"' || c == '`' || c == '$' || c == '\\') quoted += '\\';
        if (c == '%') quoted += '%';
        quoted += c;
    }
    quoted += '"';
    // The order matters, as a reader undoes the string syntax first and the quoting second. a$b is
    // quoted as "a\$b" and stored as "a\\$b"; a single '\' ends up as four.
    return EscapeValue(quoted);
}

// Each conversion that fails returns before the write, so a file already at that name is left
// untouched.
bool WriteDesktopEntry(const char* logicalFile, const DesktopEntry& entry)
{
    std::string name;
    std::string target;
    if (logicalFile == nullptr || !Cp932ToUtf8(entry.name, name) || !ToHost(entry.target, target)) {
        return false;
    }
    std::string text = kHeader;
    if (IsDocument(target)) {
        text += "Type=Link\n";
        text += "Name=" + EscapeValue(name) + "\n";
        text += "URL=" + FileUrl(target) + "\n";
    } else {
        text += "Type=Application\n";
        text += "Name=" + EscapeValue(name) + "\n";
        std::string exec = QuoteExecArgument(target);
        for (const std::string& argument : entry.arguments) {
            std::string host;
            // A leading '\' marks an absolute logical name, which needs its host form; other
            // arguments, such as options, are only converted to UTF-8.
            if (!argument.empty() && argument[0] == '\\') {
                if (!ToHost(argument, host)) return false;
            } else if (!Cp932ToUtf8(argument, host)) {
                return false;
            }
            exec += " " + QuoteExecArgument(host);
        }
        text += "Exec=" + exec + "\n";
        if (!entry.workingFolder.empty()) {
            std::string folder;
            if (!ToHost(entry.workingFolder, folder)) return false;
            // The folder is a plain value, not part of a command line, so it is escaped but not
            // quoted.
            text += "Path=" + EscapeValue(folder) + "\n";
        }
        text += "Terminal=false\n";
    }
    if (!entry.icon.empty()) {
        std::string icon;
        if (!ToHost(entry.icon, icon)) return false;
        text += "Icon=" + EscapeValue(icon) + "\n";
    }
    return WriteFileAtomic(logicalFile, text.data(), text.size());
}

}  // namespace plat
