#include "engine/save/SaveSlots.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

#include <sys/stat.h>

#include "engine/data/ConFile.h"
#include "engine/data/FileCtrl.h"
#include "engine/ErrLog.h"
#include "platform/HostPath.h"
#include "platform/InputFile.h"

namespace kuv {

namespace {

bool ValidSlot(int slot)
{
    return slot >= 0 && slot <= SAVE_SLOT_MAX;
}

std::string SlotFileName(int slot)
{
    char name[16];
    std::snprintf(name, sizeof name, "data%03d.sav", slot);
    return name;
}

struct FileCloser {
    void operator()(FILE* file) const { std::fclose(file); }
};

}  // namespace

std::string CSaveSlots::Folder() const
{
    // Without a game folder the names stay relative to the current folder.
    return m_gameFolder.empty() ? std::string("Save") : m_gameFolder + "\\Save";
}

std::string CSaveSlots::Path(int slot) const
{
    if (!ValidSlot(slot)) return std::string();
    return Folder() + "\\" + SlotFileName(slot);
}

bool CSaveSlots::GetSavePath(int slot, char* buffer, size_t size) const
{
    const std::string path = Path(slot);
    if (path.empty() || buffer == nullptr || path.size() >= size) return false;
    std::memcpy(buffer, path.c_str(), path.size() + 1);
    return true;
}

bool CSaveSlots::SaveFileExists(int slot) const
{
    // Whatever is there counts, so that what cannot be read is told as such, not as an empty slot.
    std::string host;
    return ValidSlot(slot) && plat::ResolvePath(Path(slot).c_str(), host);
}

IFile* CSaveSlots::OpenSaveFile(int slot, bool create) const
{
    if (!ValidSlot(slot)) return nullptr;
    plat::MakeFolder(Folder().c_str());
    const std::string path = Path(slot);
    // The plain file itself: a slot is never looked for elsewhere (archives, other extensions).
    std::unique_ptr<CConFile> file(new (std::nothrow) CConFile);
    if (!file) return nullptr;
    if (!file->Open(path.c_str(), CFileCtrl::kOpenReadWrite)) {
        if (!create || plat::FileExists(path.c_str())) return nullptr;
        std::unique_ptr<FILE, FileCloser> made(plat::OpenFile(path.c_str(), "ab"));
        if (!made) return nullptr;
        made.reset();
        if (!file->Open(path.c_str(), CFileCtrl::kOpenReadWrite)) return nullptr;
    }
    file->SetFileName(path.c_str());
    return file.release();
}

namespace {

// The whole of an open file measured at size bytes, through read (the bytes read, 0 at the end,
// -1 on an error). False over kSaveFileMaxBytes, on a short read, and when more follows: a file
// that grew meanwhile is not the one measured.
template <typename Read>
bool ReadMeasured(uint64_t size, Read read, std::string& bytes)
{
    if (size > kSaveFileMaxBytes) return false;
    std::string whole(static_cast<size_t>(size), '\0');
    for (size_t got = 0; got < whole.size();) {
        const int64_t n = read(&whole[got], whole.size() - got);
        if (n <= 0) return false;
        got += static_cast<size_t>(n);
    }
    char more = 0;
    if (read(&more, 1) != 0) return false;
    bytes.swap(whole);
    return true;
}

// A whole slot file (a link to one counts as the file).
bool ReadSaveFile(const std::string& path, std::string& bytes)
{
    std::unique_ptr<FILE, FileCloser> file(plat::OpenFile(path.c_str(), "rb"));
    struct stat st;
    if (!file || fstat(fileno(file.get()), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size < 0) return false;
    FILE* const stream = file.get();
    const auto read = [stream](void* to, size_t count) -> int64_t {
        const size_t got = std::fread(to, 1, count, stream);
        return got == 0 && std::ferror(stream) != 0 ? -1 : static_cast<int64_t>(got);
    };
    return ReadMeasured(static_cast<uint64_t>(st.st_size), read, bytes);
}

// A whole file that is a regular file of its folder itself, never one reached through a link:
// what the engine wrote there.
bool ReadOwnFile(const std::string& path, std::string& bytes)
{
    plat::CInputFile file;
    if (!file.Open(path.c_str())) return false;
    return ReadMeasured(file.GetSize(), [&file](void* to, size_t count) { return file.Read(to, count); }, bytes);
}

}  // namespace

bool CSaveSlots::ReadFile(int slot, std::string& bytes) const
{
    bytes.clear();
    return ValidSlot(slot) && ReadSaveFile(Path(slot), bytes);
}

bool CSaveSlots::Load(int slot, SAVE_SLOT& out) const
{
    std::string bytes;
    return ReadFile(slot, bytes) && ParseSaveSlotFile(bytes.data(), bytes.size(), out);
}

bool CSaveSlots::WriteFile(int slot, const std::string& bytes) const
{
    if (!ValidSlot(slot)) return false;
    plat::MakeFolder(Folder().c_str());
    return plat::WriteFileAtomic(Path(slot).c_str(), bytes.data(), bytes.size());
}

bool CSaveSlots::ReadSaveBlock(int slot, int block, org::CBuffer& out) const
{
    std::string file;
    std::string bytes;
    return ReadFile(slot, file) && ReadSaveBlockBytes(file, block, bytes) &&
           out.Set(bytes.data(), static_cast<uint32_t>(bytes.size()));
}

bool CSaveSlots::ReadSaveBlockTo(int slot, int block, void* buffer, size_t size) const
{
    std::string file;
    std::string bytes;
    if (!ReadFile(slot, file) || !ReadSaveBlockBytes(file, block, bytes) || size < bytes.size()) return false;
    if (bytes.empty()) return true;
    if (buffer == nullptr) return false;
    std::memcpy(buffer, bytes.data(), bytes.size());
    return true;
}

bool CSaveSlots::SetSaveComment(int slot, const std::string& comment) const
{
    std::string file;
    return ReadFile(slot, file) && ReplaceSaveComment(file, comment) && WriteFile(slot, file);
}

bool CSaveSlots::MoveSave(int from, int to, bool keep) const
{
    if (!ValidSlot(from) || !ValidSlot(to)) return false;
    return plat::RenameFile(Path(from).c_str(), Path(to).c_str(), keep);
}

bool CSaveSlots::DeleteSave(int slot) const
{
    return ValidSlot(slot) && plat::RemoveFile(Path(slot).c_str());
}

std::string CSaveSlots::FreshQuickSavePath() const
{
    return Path(SAVE_SLOT_QUICK_FIRST) + ".new";
}

bool CSaveSlots::RotateQuickSaves(const std::string& bytes) const
{
    plat::MakeFolder(Folder().c_str());
    const std::string fresh = FreshQuickSavePath();
    if (!plat::WriteFileAtomic(fresh.c_str(), bytes.data(), bytes.size())) return false;

    // Only now that the new save is safe on disk does the oldest one go.
    bool ok = !SaveFileExists(SAVE_SLOT_QUICK_LAST) || DeleteSave(SAVE_SLOT_QUICK_LAST);
    for (int slot = SAVE_SLOT_QUICK_LAST - 1; ok && slot >= SAVE_SLOT_QUICK_FIRST; --slot) {
        if (SaveFileExists(slot)) ok = MoveSave(slot, slot + 1, true);
    }
    // A move that failed half way stops the rotation where it is: every older save is still in
    // some slot. The new one still goes into slot 80 when that has been freed; only when slot 80
    // still holds the previous newest save is it given up.
    const bool placed = plat::RenameFile(fresh.c_str(), Path(SAVE_SLOT_QUICK_FIRST).c_str(), true);
    if (!placed) plat::RemoveFile(fresh.c_str());
    return ok && placed;
}

bool CSaveSlots::RecoverInterruptedWrites() const
{
    plat::RemoveStaleAtomicTemps(Folder().c_str());
    const std::string fresh = FreshQuickSavePath();
    if (!plat::FileExists(fresh.c_str())) return true;

    // The new file was complete before the rotation began (it is written atomically, as a
    // regular file of this folder). One that is no save, or no file written here (a link, which
    // may name a save anywhere), would only push the player's saves along for nothing; a link
    // goes, not what it names.
    std::string bytes;
    SAVE_SLOT parsed;
    if (!ReadOwnFile(fresh, bytes) || !ParseSaveSlotFile(bytes.data(), bytes.size(), parsed)) {
        WriteErrLog("CSaveSlots::RecoverInterruptedWrites(){ %s is no save }\n", fresh.c_str());
        return plat::RemoveFile(fresh.c_str());
    }

    // The rotation moves from slot 86 down, so where it stopped a slot is free; only the slots
    // below the first free one need to move. With none free it had not begun: slot 87 goes.
    int free = SAVE_SLOT_QUICK_FIRST;
    while (free <= SAVE_SLOT_QUICK_LAST && SaveFileExists(free)) ++free;
    bool ok = true;
    if (free > SAVE_SLOT_QUICK_LAST) {
        free = SAVE_SLOT_QUICK_LAST;
        ok = DeleteSave(SAVE_SLOT_QUICK_LAST);
    }
    for (int slot = free - 1; ok && slot >= SAVE_SLOT_QUICK_FIRST; --slot) ok = MoveSave(slot, slot + 1, true);
    ok = ok && plat::RenameFile(fresh.c_str(), Path(SAVE_SLOT_QUICK_FIRST).c_str(), true);
    if (!ok) WriteErrLog("CSaveSlots::RecoverInterruptedWrites(){ %s not placed }\n", fresh.c_str());
    return ok;
}

}  // namespace kuv
