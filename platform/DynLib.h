// Run-time loading of a shared library by its configured name.
#pragma once

#include <string>

namespace plat {

class CDynLib {
public:
    CDynLib() = default;
    ~CDynLib();
    CDynLib(const CDynLib&) = delete;
    CDynLib& operator=(const CDynLib&) = delete;

    // Loads a library by logical name. A name "X.dll" (any case) is tried as given, then as
    // "X.so" in the same folder. A bare name that is not in the current folder goes to the
    // system loader's search path. Releases any library held before. False (and a reason in
    // Error(), CP932) on failure.
    bool Load(const char* logicalName);
    void Release();
    bool IsLoaded() const { return m_handle != nullptr; }
    void* Symbol(const char* name) const;   // null when missing or nothing is loaded
    const std::string& Error() const { return m_error; }

private:
    void* m_handle = nullptr;
    std::string m_error;
};

}  // namespace plat
