/*
 * Answers each question about the machine afresh from the system's files and calls, keeping no
 * result between calls. File-based answers read the whole file, pick one value out of it and pass
 * names through SystemTextToCp932; failures come back as an empty text, zero, an empty list or
 * nullopt, not as exceptions of their own. The disk list starts from the mount table and narrows
 * it by device path, file system type, kernel device name and removable flag before asking for
 * space. Screens, sound devices and library versions are passed on from the two sources as they
 * come.
 */
#include "platform/SystemProbe.h"

#include <sys/statvfs.h>
#include <sys/sysinfo.h>
#include <sys/utsname.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <set>
#include <utility>

#include "platform/Mounts.h"
#include "platform/TextCodec.h"

namespace plat {

namespace {

// Reads until fread gives nothing instead of asking for the size first, because files under /proc
// report a size of 0. A read error midway returns false with the part read so far still in text.
bool ReadHostFile(const std::string& path, std::string& text)
{
    text.clear();
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "r"), std::fclose);
    if (!file) return false;
    char buffer[4096];
    for (size_t got; (got = std::fread(buffer, 1, sizeof buffer, file.get())) > 0;) text.append(buffer, got);
    return !std::ferror(file.get());
}

std::string Trim(const std::string& text)
{
    const size_t begin = text.find_first_not_of(" \t\r\n");
    if (begin == std::string::npos) return std::string();
    const size_t end = text.find_last_not_of(" \t\r\n");
    return text.substr(begin, end - begin + 1);
}

}  // namespace

std::string SystemTextToCp932(const std::string& utf8)
{
    std::string out;
    if (Utf8ToCp932(utf8, out)) return out;
    out.clear();
    for (char c : utf8) {
        const unsigned char byte = static_cast<unsigned char>(c);
        if (byte < 0x80) {
            out += c;
        } else if ((byte & 0xC0) != 0x80) {
            // Only the first byte of a multi-byte character gets here; its continuation bytes
            // (10xxxxxx) add nothing. The two bytes C3 A9 thus give one '?', not two.
            out += '?';
        }
    }
    return out;
}

namespace {

// The value of the first "key : value" line of /proc/cpuinfo whose key is key; false when none.
bool CpuInfoValue(const std::string& info, const std::string& key, std::string& value)
{
    size_t start = 0;
    while (start < info.size()) {
        size_t end = info.find('\n', start);
        if (end == std::string::npos) end = info.size();
        const std::string line = info.substr(start, end - start);
        const size_t colon = line.find(':');
        // The key is compared whole after trimming, since the file pads keys with tabs before the
        // colon: "model name\t: X" matches "model name", while a line with the key "model" does
        // not.
        if (colon != std::string::npos && Trim(line.substr(0, colon)) == key) {
            value = Trim(line.substr(colon + 1));
            return true;
        }
        // For a last line without '\n' this goes one past the size, which ends the loop.
        start = end + 1;
    }
    return false;
}

// PRETTY_NAME's value without its quotes (os-release quotes like a shell: "...", '...').
std::string OsReleaseValue(const std::string& text, const std::string& key)
{
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        const std::string line = Trim(text.substr(start, end - start));
        start = end + 1;
        // Including the '=' in the comparison keeps a longer key that merely begins with key from
        // matching.
        if (line.compare(0, key.size() + 1, key + "=") != 0) continue;
        std::string value = line.substr(key.size() + 1);
        // The size test keeps a lone quote character from counting as both the opening and the
        // closing one.
        if (value.size() >= 2 && (value[0] == '"' || value[0] == '\'') && value.back() == value[0]) {
            const char quote = value[0];
            const std::string inner = value.substr(1, value.size() - 2);
            value.clear();
            for (size_t i = 0; i < inner.size(); ++i) {
                // Inside double quotes a backslash is dropped and the character after it taken
                // literally, so a\"b becomes a"b. Inside single quotes it is ordinary text, and so
                // is one at the very end.
                if (quote == '"' && inner[i] == '\\' && i + 1 < inner.size()) ++i;
                value += inner[i];
            }
        }
        return value;
    }
    return std::string();
}

std::string BaseName(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The kernel's name of a block device ("/dev/mapper/root" is a link to "/dev/dm-0").
std::string BlockDeviceName(const std::string& device)
{
    // realpath allocates the result when given a null buffer, hence std::free as the deleter. If
    // the path cannot be resolved, the name is taken from the device text itself.
    std::unique_ptr<char, void (*)(void*)> real(realpath(device.c_str(), nullptr), std::free);
    return BaseName(real ? std::string(real.get()) : device);
}

// A partition has no removable flag of its own; its disk (the folder above it) has.
bool IsRemovable(const std::string& blockDevices, const std::string& name)
{
    std::string flag;
    // The entries of /sys/class/block are links, and the system follows the link before it applies
    // "..": "sda1/../removable" is therefore the flag of sda, not a file in the class folder. The
    // second read happens only when the first fails.
    if (!ReadHostFile(blockDevices + "/" + name + "/removable", flag) &&
        !ReadHostFile(blockDevices + "/" + name + "/../removable", flag)) {
        // A device with no readable flag counts as fixed and so stays in the disk list.
        return false;
    }
    return Trim(flag) == "1";
}

bool IsOpticalType(const std::string& type) { return type == "iso9660" || type == "udf"; }

}  // namespace

CSystemProbe::CSystemProbe(IScreenSource* screens, IAudioDeviceSource* audio, SystemProbePaths paths)
    : m_screens(screens), m_audio(audio), m_paths(std::move(paths))
{
}

std::string CSystemProbe::OsName()
{
    std::string text;
    if (!ReadHostFile(m_paths.osRelease, text)) return std::string();
    return SystemTextToCp932(OsReleaseValue(text, "PRETTY_NAME"));
}

std::string CSystemProbe::KernelRelease()
{
    struct utsname name;
    if (uname(&name) != 0) return std::string();
    return SystemTextToCp932(name.release);
}

std::optional<std::string> CSystemProbe::CpuModel()
{
    std::string info, model;
    if (!ReadHostFile(m_paths.cpuInfo, info)) return std::nullopt;
    if (!CpuInfoValue(info, "model name", model)) return std::string();
    return SystemTextToCp932(model);
}

std::optional<uint32_t> CSystemProbe::CpuMHz()
{
    std::string info, value;
    if (!ReadHostFile(m_paths.cpuInfo, info) || !CpuInfoValue(info, "cpu MHz", value)) return std::nullopt;
    char* end = nullptr;
    const double mhz = std::strtod(value.c_str(), &end);
    // Refuses text without a leading number; the negated comparison also catches NaN. The upper
    // bound is the largest uint32_t, as converting a larger double would be undefined. "2893.202"
    // passes and is cut to 2893.
    if (end == value.c_str() || !(mhz >= 0.0) || mhz > 4294967295.0) return std::nullopt;
    return static_cast<uint32_t>(mhz);
}

uint64_t CSystemProbe::TotalMemory()
{
    struct sysinfo info;
    if (sysinfo(&info) != 0) return 0;
    const uint64_t unit = info.mem_unit != 0 ? info.mem_unit : 1;
    // Widened before multiplying, so the product does not wrap where totalram is a 32-bit type.
    return static_cast<uint64_t>(info.totalram) * unit;
}

std::vector<DiskReport> CSystemProbe::Disks()
{
    std::vector<DiskReport> disks;
    std::vector<MountInfo> mounts;
    if (!CMountTable(m_paths.mounts).ListMounts(mounts)) return disks;
    std::set<std::string> seen;
    for (const MountInfo& mount : mounts) {
        // Drops mounts without a device node, such as proc or tmpfs, before any device lookup.
        if (mount.device.compare(0, 5, "/dev/") != 0 || IsOpticalType(mount.type)) continue;
        // Links are resolved first because the loop test, the removable flag and the duplicate
        // check all go by the kernel's name; two paths to one device then count as one.
        const std::string name = BlockDeviceName(mount.device);
        if (name.compare(0, 4, "loop") == 0 || IsRemovable(m_paths.blockDevices, name)) continue;
        if (!seen.insert(name).second) continue;   // the same disk mounted again (bind mounts)
        struct statvfs space;
        if (statvfs(mount.point.c_str(), &space) != 0) continue;
        DiskReport disk;
        // The block counts are in units of f_frsize, not f_bsize. f_bavail leaves out the blocks
        // reserved for the superuser, which f_bfree would include.
        disk.freeBytes = static_cast<uint64_t>(space.f_bavail) * space.f_frsize;
        disk.totalBytes = static_cast<uint64_t>(space.f_blocks) * space.f_frsize;
        disk.mountPoint = SystemTextToCp932(mount.point);
        disks.push_back(std::move(disk));
    }
    return disks;
}

std::vector<std::string> CSystemProbe::LibraryVersions()
{
    std::vector<std::string> versions;
    if (m_audio != nullptr) versions.push_back(m_audio->LibraryVersion());
    if (m_screens != nullptr) versions.push_back(m_screens->LibraryVersion());
    return versions;
}

std::vector<ScreenReport> CSystemProbe::Screens()
{
    return m_screens != nullptr ? m_screens->Screens() : std::vector<ScreenReport>();
}

std::vector<std::string> CSystemProbe::SoundDevices()
{
    return m_audio != nullptr ? m_audio->OutputDevices() : std::vector<std::string>();
}

}  // namespace plat
