// org::CArchiveFile: an org::IArchive over a game-data file handle (kuv::IFile), which may be a
// plain file or an entry of a resource archive. The handle is not owned. It lives beside the
// engine's file access because it depends on that interface.
#pragma once

#include "engine/data/GameFile.h"
#include "foundation/Archive.h"

namespace org {

struct CGameFileAccess {
    static uint32_t Position(kuv::IFile& file) { return file.GetPosition(); }
    static uint32_t Length(kuv::IFile& file) { return file.GetLength(); }
};

class CArchiveFile : public CFileArchive<kuv::IFile, CGameFileAccess> {
public:
    using CFileArchive::CFileArchive;
};

}  // namespace org
