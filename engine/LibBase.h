// CLibBase: one library loaded at run time. The image pool, the sound manager and the movie
// controller derive from it and keep their library loaded for as long as they live.
#pragma once

#include "platform/DynLib.h"

namespace kuv {

class CLibBase {
public:
    CLibBase() = default;
    CLibBase(const CLibBase&) = delete;
    CLibBase& operator=(const CLibBase&) = delete;
    // Unloads the library.
    virtual ~CLibBase();

    // Unloads a library loaded before, then loads the one named (a logical CP932 name; "X.dll"
    // is also tried as "X.so"). True when it is loaded.
    virtual bool Initialize(const char* path);
    // Unloads the library; nothing when none is loaded.
    virtual void Release();
    // The address of an export; null when nothing is loaded, the name is null or the export is
    // missing.
    virtual void* GetProcAdd(const char* name) const;

    bool IsLoaded() const { return m_library.IsLoaded(); }
    // Why the last Initialize failed (CP932); empty after a success.
    const char* GetLoadError() const { return m_library.Error().c_str(); }

private:
    plat::CDynLib m_library;
};

}  // namespace kuv
