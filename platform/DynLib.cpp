#include "platform/DynLib.h"

#include <cstring>

#include <dlfcn.h>

#include "platform/HostPath.h"
#include "platform/Sjis.h"
#include "platform/TextCodec.h"

namespace plat {

namespace {

bool EndsWithDll(const std::string& name)
{
    return name.size() >= 4 && CompareNoCase(name.c_str() + name.size() - 4, ".dll") == 0;
}

bool HasSeparator(const std::string& name)
{
    for (const char* p = name.c_str(); *p != '\0'; p = NextChar(p)) {
        if (*p == '\\' || *p == '/') return true;
    }
    return false;
}

// One attempt: the resolved file when the name leads to one; a bare name the file system does
// not know goes to the loader's own search path, as a bare library name did on Windows.
void* OpenOne(const std::string& logical, std::string& error)
{
    std::string host;
    if (!ResolvePath(logical.c_str(), host)) {
        if (HasSeparator(logical) || !Cp932ToUtf8(logical, host)) {
            error = logical + ": no such file";
            return nullptr;
        }
    }
    dlerror();   // drop any stale message
    void* handle = dlopen(host.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        // The loader speaks UTF-8 host paths; the engine shows CP932 text.
        const char* reason = dlerror();
        if (reason == nullptr || !Utf8ToCp932(reason, error)) {
            error = logical + ": cannot be loaded";
            if (reason != nullptr) error += std::string(" (") + reason + ")";
        }
    }
    return handle;
}

}  // namespace

CDynLib::~CDynLib()
{
    Release();
}

bool CDynLib::Load(const char* logicalName)
{
    Release();
    m_error.clear();
    if (logicalName == nullptr || logicalName[0] == '\0') {
        m_error = "no library name";
        return false;
    }
    const std::string name = logicalName;
    std::string error;
    m_handle = OpenOne(name, error);
    if (m_handle != nullptr) return true;
    m_error = error;
    if (!EndsWithDll(name)) return false;

    const std::string shared = name.substr(0, name.size() - 4) + ".so";
    m_handle = OpenOne(shared, error);
    if (m_handle != nullptr) {
        m_error.clear();
        return true;
    }
    m_error += "; " + error;
    return false;
}

void CDynLib::Release()
{
    if (m_handle != nullptr) {
        dlclose(m_handle);
        m_handle = nullptr;
    }
}

void* CDynLib::Symbol(const char* name) const
{
    if (m_handle == nullptr || name == nullptr) return nullptr;
    return dlsym(m_handle, name);
}

}  // namespace plat
