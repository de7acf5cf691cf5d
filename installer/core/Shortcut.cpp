/*
 * Builds the file names of shortcuts, writes them as desktop entries and finds the folders they
 * belong in. CreateShortcut takes its arguments as one command-line text, which SplitCommandLine
 * breaks into the list an entry holds. The entry's visible name comes from the link file's name,
 * so what ShortcutFileName composes is also what the user reads. File names must therefore be made
 * the same way when shortcuts are created and when they are looked up for deletion.
 */
#include "installer/core/Shortcut.h"

#include <cstring>

#include "foundation/PathSplit.h"
#include "installer/core/PathOps.h"
#include "platform/DesktopEntry.h"
#include "platform/ShellFolders.h"
#include "platform/Sjis.h"

namespace inst {

const char kUninstallShortcutLabel[] = "アンインストール";

namespace {

// Separators and control bytes of single-byte characters become '_'; double-byte characters
// (a trail byte may be 0x5C) stay as they are.
std::string PlainName(const char* text)
{
    std::string name = text == nullptr ? "" : text;
    for (size_t i = 0; i < name.size();) {
        // Stepping by whole characters keeps a trail byte from being tested as if it were a
        // separator.
        const size_t size = plat::CharSize(name.c_str(), i, name.size());
        const unsigned char c = static_cast<unsigned char>(name[i]);
        if (size == 1 && (c == '\\' || c == '/' || c < 0x20 || c == 0x7F)) name[i] = '_';
        i += size;
    }
    return name;
}

bool IsPicture(const char* file)
{
    if (file == nullptr) return false;
    const std::string ext = org::SplitPath(file).ext;
    return plat::CompareNoCase(ext.c_str(), ".png") == 0 || plat::CompareNoCase(ext.c_str(), ".svg") == 0 ||
           plat::CompareNoCase(ext.c_str(), ".xpm") == 0;
}

}  // namespace

// Title "Foo" with label "Manual" gives "Foo Manual.desktop". A label that already contains the
// title, such as "Foo Manual", is used alone so the title is not repeated, and an empty label
// leaves "Foo.desktop".
org::CString ShortcutFileName(const char* title, const char* label)
{
    const std::string plainTitle = PlainName(title);
    const std::string plainLabel = PlainName(label);
    std::string name;
    if (plainLabel.empty()) {
        name = plainTitle;
    } else if (!plainTitle.empty() && org::CString(plainLabel.c_str()).FindString(plainTitle.c_str(), 0) >= 0) {
        name = plainLabel;
    } else {
        name = plainTitle.empty() ? plainLabel : plainTitle + " " + plainLabel;
    }
    name += ".desktop";
    return org::CString(name.c_str());
}

// Blanks separate arguments except inside double quotes, and the quotes themselves are dropped: a
// "b c"d gives two arguments, a and b cd. An empty pair of quotes yields an empty argument, and an
// unclosed quote runs to the end of the text. There is no escape for a quote character.
std::vector<std::string> SplitCommandLine(const char* text)
{
    std::vector<std::string> arguments;
    if (text == nullptr) return arguments;
    const size_t length = std::strlen(text);
    size_t i = 0;
    while (i < length) {
        while (i < length && (text[i] == ' ' || text[i] == '\t')) ++i;
        if (i >= length) break;
        std::string argument;
        bool quoted = false;
        while (i < length && (quoted || (text[i] != ' ' && text[i] != '\t'))) {
            const size_t size = plat::CharSize(text, i, length);
            if (size == 1 && text[i] == '"') {
                quoted = !quoted;
            } else {
                argument.append(text + i, size);
            }
            i += size;
        }
        arguments.push_back(argument);
    }
    return arguments;
}

bool CreateShortcut(const char* linkFile, const char* target, const char* arguments,
                    const char* workingFolder, int /*showCommand*/, const char* iconFile,
                    int /*iconIndex*/)
{
    if (linkFile == nullptr || target == nullptr || target[0] == '\0') return false;
    plat::DesktopEntry entry;
    entry.name = org::SplitPath(linkFile).fname;
    entry.target = target;
    entry.arguments = SplitCommandLine(arguments);
    if (workingFolder != nullptr && workingFolder[0] != '\0') {
        // Without a given folder the target's own folder is used; if the target has none, the
        // field stays empty.
        entry.workingFolder = workingFolder;
    } else if (!GetDirectoryOf(entry.workingFolder, target)) {
        entry.workingFolder.clear();
    }
    // Other icon files, such as a program holding its own icon, are passed over and the entry is
    // written without an icon.
    if (IsPicture(iconFile)) entry.icon = iconFile;
    return !entry.name.empty() && plat::WriteDesktopEntry(linkFile, entry);
}

// Only "Programs" and "Desktop" are known, in either case of letters; another name, or a folder
// that comes back empty, gives false.
bool GetShellFolder(const char* value, org::CString& folder)
{
    if (value == nullptr) return false;
    std::string logical;
    bool found = false;
    if (plat::CompareNoCase(value, "Programs") == 0) {
        found = plat::GetApplicationsFolder(logical);
    } else if (plat::CompareNoCase(value, "Desktop") == 0) {
        found = plat::GetDesktopFolder(logical);
    }
    return found && !logical.empty() && folder.SetString(logical.c_str());
}

bool ReadShellFolder(const char* value, char* buffer, int size)
{
    org::CString folder;
    return GetShellFolder(value, folder) && CopyToBuffer(buffer, size, org::ToStdString(folder));
}

}  // namespace inst
