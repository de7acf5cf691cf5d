/*
 * Lets the sound decoders read game-data files through the ISndFile interface. CSndFileAdapter
 * forwards to a file it does not own, while OpenSndFile wraps one in an object that closes it when
 * CloseSndFile deletes it.
 */
#include "engine/sound/SndFileAdapter.h"

#include <new>

#include "engine/data/FileCtrl.h"
#include "foundation/File.h"

namespace kuv {

namespace {

// A file opened for a decoder: the adapter owns its handle.
class COwnedSndFile final : public ISndFile {
public:
    explicit COwnedSndFile(IFile* file) : m_adapter(file) {}
    ~COwnedSndFile() { CFileCtrl::Close(m_adapter.GetFile()); }

    uint32_t Read(void* buffer, uint32_t count) override { return m_adapter.Read(buffer, count); }
    bool SeekTo(uint32_t position) override { return m_adapter.SeekTo(position); }
    uint32_t GetLength() override { return m_adapter.GetLength(); }

private:
    CSndFileAdapter m_adapter;
};

}  // namespace

uint32_t CSndFileAdapter::Read(void* buffer, uint32_t count)
{
    if (m_file == nullptr || buffer == nullptr) return 0;
    return m_file->Read(buffer, count);
}

// A position equal to the length is accepted, one beyond it is refused before the handle moves.
// The final comparison turns a seek that fell short into false.
bool CSndFileAdapter::SeekTo(uint32_t position)
{
    if (m_file == nullptr || position > m_file->GetLength()) return false;
    // The handle seeks by a signed offset, so a position past 2 GiB is reached in steps.
    m_file->Seek(0, org::kSeekBegin);
    uint32_t left = position;
    while (left > 0) {
        // For position 3000000000 the first step is 2147483647 and the second 852516353.
        const uint32_t step = left > 0x7FFFFFFFu ? 0x7FFFFFFFu : left;
        m_file->Seek(static_cast<int32_t>(step), org::kSeekCurrent);
        left -= step;
    }
    return m_file->GetPosition() == position;
}

uint32_t CSndFileAdapter::GetLength()
{
    return m_file != nullptr ? m_file->GetLength() : 0;
}

ISndFile* OpenSndFile(const char* name)
{
    if (name == nullptr) return nullptr;
    IFile* file = CFileCtrl::OpenRead(name, false, CFileCtrl::kFilterNone);
    if (file == nullptr) return nullptr;
    ISndFile* result = new (std::nothrow) COwnedSndFile(file);
    // No wrapper took the file over, so it is closed here.
    if (result == nullptr) CFileCtrl::Close(file);
    return result;
}

void CloseSndFile(ISndFile* file)
{
    // The cast holds only for objects made by OpenSndFile; a plain CSndFileAdapter must not be
    // passed.
    delete static_cast<COwnedSndFile*>(file);
}

}  // namespace kuv
