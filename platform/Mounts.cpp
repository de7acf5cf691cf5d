#include "platform/Mounts.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <utility>

#include "platform/HostPath.h"

namespace plat {

namespace {

using MountEntry = MountInfo;

bool IsOpticalType(const std::string& type) { return type == "iso9660" || type == "udf"; }

bool IsOctal(char c) { return c >= '0' && c <= '7'; }

// The table escapes space, tab, line feed and backslash in its fields as "\ooo".
std::string Unescape(const std::string& field)
{
    std::string out;
    out.reserve(field.size());
    for (size_t i = 0; i < field.size(); ++i) {
        if (field[i] == '\\' && i + 3 < field.size() && IsOctal(field[i + 1]) &&
            IsOctal(field[i + 2]) && IsOctal(field[i + 3])) {
            const int value =
                (field[i + 1] - '0') * 64 + (field[i + 2] - '0') * 8 + (field[i + 3] - '0');
            if (value > 0 && value < 256) {
                out += static_cast<char>(value);
                i += 3;
                continue;
            }
        }
        out += field[i];
    }
    return out;
}

// Fields of one line, split at blanks.
std::vector<std::string> SplitFields(const std::string& line)
{
    std::vector<std::string> fields;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        const size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
        if (i > start) fields.push_back(line.substr(start, i - start));
    }
    return fields;
}

// One line: device, mount point, type, options...; a line short of a type is no entry.
void AddEntry(const std::string& line, std::vector<MountEntry>& entries)
{
    const std::vector<std::string> fields = SplitFields(line);
    if (fields.size() < 3) return;
    MountEntry entry{Unescape(fields[1]), Unescape(fields[2]), Unescape(fields[0])};
    if (!entry.point.empty() && entry.point[0] == '/') entries.push_back(std::move(entry));
}

bool ReadTable(const std::string& path, std::vector<MountEntry>& entries)
{
    entries.clear();
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "r"), std::fclose);
    if (!file) return false;
    std::string line;
    for (int c; (c = std::fgetc(file.get())) != EOF;) {
        if (c == '\n') {
            AddEntry(line, entries);
            line.clear();
        } else {
            line += static_cast<char>(c);
        }
    }
    AddEntry(line, entries);
    if (std::ferror(file.get())) {
        entries.clear();
        return false;
    }
    return true;
}

// The mount point holds the path: equal, or a folder above it ("/" holds everything).
bool Holds(const std::string& point, const std::string& path)
{
    if (point == "/") return !path.empty() && path[0] == '/';
    if (path.compare(0, point.size(), point) != 0) return false;
    return path.size() == point.size() || path[point.size()] == '/';
}

// The entry whose file system a path shows. The table lists mounts in the order they were made,
// so the last entry that holds the path is on top: a mount on a folder below it came after its
// parent, and a later mount on the same folder or a folder above covers it.
const MountEntry* OwnerOf(const std::vector<MountEntry>& entries, const std::string& path)
{
    const MountEntry* owner = nullptr;
    for (const MountEntry& entry : entries) {
        if (Holds(entry.point, path)) owner = &entry;
    }
    return owner;
}

}  // namespace

CMountTable::CMountTable(std::string hostTablePath) : m_tablePath(std::move(hostTablePath)) {}

bool CMountTable::ListOpticalMounts(std::vector<std::string>& logicalMountPoints) const
{
    logicalMountPoints.clear();
    std::vector<MountEntry> entries;
    if (!ReadTable(m_tablePath, entries)) return false;
    for (size_t i = 0; i < entries.size(); ++i) {
        // Visible only when no later mount covers its folder.
        if (!IsOpticalType(entries[i].type) || OwnerOf(entries, entries[i].point) != &entries[i]) {
            continue;
        }
        std::string logical;
        if (ToLogicalPath(entries[i].point, logical)) {
            logicalMountPoints.push_back(std::move(logical));
        }
    }
    return true;
}

bool CMountTable::ListMounts(std::vector<MountInfo>& mounts) const
{
    return ReadTable(m_tablePath, mounts);
}

bool CMountTable::IsOnOpticalDisc(const char* logicalFolder) const
{
    std::string host;
    if (logicalFolder == nullptr || !ResolvePath(logicalFolder, host)) return false;
    std::unique_ptr<char, void (*)(void*)> real(realpath(host.c_str(), nullptr), std::free);
    if (!real) return false;
    std::vector<MountEntry> entries;
    if (!ReadTable(m_tablePath, entries)) return false;
    const MountEntry* owner = OwnerOf(entries, real.get());
    return owner != nullptr && IsOpticalType(owner->type);
}

}  // namespace plat
