// What the system information page reports about the machine, asked through one interface so
// tests hand in fixed answers. CSystemProbe answers from Linux (os-release, uname, /proc/cpuinfo,
// sysinfo, the mount table with statvfs) and takes the screens and the sound devices from the
// window toolkit and the audio library through two small sources (platform/qt/QtScreenSource,
// platform/audio/SdlAudioDeviceSource), so this library needs neither. Texts are CP932.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace plat {

// A mounted disk: where it is mounted (host path as CP932 text) and its space in bytes.
struct DiskReport {
    std::string mountPoint;
    uint64_t freeBytes = 0;   // available to this user
    uint64_t totalBytes = 0;
};

// A screen as the window toolkit sees it: its name and where it lies on the desktop.
struct ScreenReport {
    std::string name;
    int x = 0, y = 0, width = 0, height = 0;
};

class ISystemProbe {
public:
    virtual ~ISystemProbe() = default;
    // The distribution's name (PRETTY_NAME of os-release); empty when unknown.
    virtual std::string OsName() = 0;
    // The kernel release (uname); empty when unknown.
    virtual std::string KernelRelease() = 0;
    // The processor's model name; nullopt when the processor list cannot be read at all, an
    // empty text when it can but names no model.
    virtual std::optional<std::string> CpuModel() = 0;
    // The processor's clock in MHz (whole); nullopt when unknown.
    virtual std::optional<uint32_t> CpuMHz() = 0;
    // Installed memory in bytes; 0 when unknown.
    virtual uint64_t TotalMemory() = 0;
    // The fixed disks, in mount order.
    virtual std::vector<DiskReport> Disks() = 0;
    // Names and versions of the media libraries the program runs on ("SDL 2.26.5", "Qt 6.4.2").
    virtual std::vector<std::string> LibraryVersions() = 0;
    virtual std::vector<ScreenReport> Screens() = 0;
    // The names of the sound output devices.
    virtual std::vector<std::string> SoundDevices() = 0;
};

// Where the screens and the toolkit's version come from.
class IScreenSource {
public:
    virtual ~IScreenSource() = default;
    virtual std::string LibraryVersion() = 0;
    virtual std::vector<ScreenReport> Screens() = 0;
};

// Where the sound output devices and the audio library's version come from.
class IAudioDeviceSource {
public:
    virtual ~IAudioDeviceSource() = default;
    virtual std::string LibraryVersion() = 0;
    virtual std::vector<std::string> OutputDevices() = 0;
};

// The host files the Linux probe reads (tests hand in files of their own).
struct SystemProbePaths {
    std::string osRelease = "/etc/os-release";
    std::string cpuInfo = "/proc/cpuinfo";
    std::string mounts = "/proc/self/mounts";
    std::string blockDevices = "/sys/class/block";   // <device>/removable, <device>/partition
};

// A UTF-8 text of the system in CP932; a character CP932 lacks becomes '?', so one odd character
// does not lose the whole text.
std::string SystemTextToCp932(const std::string& utf8);

class CSystemProbe : public ISystemProbe {
public:
    // screens and audio may be null (nothing reported from them); they must outlive the probe.
    CSystemProbe(IScreenSource* screens, IAudioDeviceSource* audio, SystemProbePaths paths = {});

    std::string OsName() override;
    std::string KernelRelease() override;
    std::optional<std::string> CpuModel() override;
    std::optional<uint32_t> CpuMHz() override;
    uint64_t TotalMemory() override;
    // Block devices (/dev/...) that are not removable and not loop devices, each device once (its
    // first mount), optical file systems left out; a mount whose space cannot be asked is left out.
    std::vector<DiskReport> Disks() override;
    std::vector<std::string> LibraryVersions() override;
    std::vector<ScreenReport> Screens() override;
    std::vector<std::string> SoundDevices() override;

private:
    IScreenSource* m_screens;
    IAudioDeviceSource* m_audio;
    SystemProbePaths m_paths;
};

}  // namespace plat
