#include "engine/LibBase.h"

namespace kuv {

CLibBase::~CLibBase()
{
    m_library.Release();
}

bool CLibBase::Initialize(const char* path)
{
    // Load releases what was held before, even when the new name cannot be loaded.
    return m_library.Load(path);
}

void CLibBase::Release()
{
    m_library.Release();
}

void* CLibBase::GetProcAdd(const char* name) const
{
    if (name == nullptr) return nullptr;
    return m_library.Symbol(name);
}

}  // namespace kuv
