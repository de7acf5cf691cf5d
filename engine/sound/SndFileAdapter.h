// The engine's game-data files as the sound decoder library reads them (ISndFile), and the open
// and close callbacks handed to ISndDec::Open for any further file a decoder needs.
#pragma once

#include <cstdint>

#include "decoders/sound/SndDec.h"
#include "engine/data/GameFile.h"

namespace kuv {

// Reads through a kuv::IFile it does not own. Positions count from the file's start.
class CSndFileAdapter final : public ISndFile {
public:
    explicit CSndFileAdapter(IFile* file) : m_file(file) {}

    uint32_t Read(void* buffer, uint32_t count) override;
    bool SeekTo(uint32_t position) override;
    uint32_t GetLength() override;

    IFile* GetFile() const { return m_file; }

private:
    IFile* m_file;
};

// Opens a game-data file by its logical name for reading (no deep search, no image filter);
// null when there is none. The result is closed with CloseSndFile.
ISndFile* OpenSndFile(const char* name);
// Closes a file from OpenSndFile; null is allowed.
void CloseSndFile(ISndFile* file);

}  // namespace kuv
