#include "engine/data/ProFile.h"

#include <cstring>
#include <string>

#include "engine/data/FileCtrl.h"
#include "foundation/Binary.h"
#include "foundation/IniFile.h"

namespace kuv {

namespace {

// End of the value that starts at position: the first ";", the first CR LF or the terminator,
// found character by character like line ends are, so a trail byte never ends a value and a lead
// byte before the terminator never steps past it.
const char* ValueEnd(const char* position)
{
    const char* p = position;
    while (*p != '\0' && *p != ';' && !CBinary::IsCRLF(p)) p = CBinary::NextChar(p);
    return p;
}

}  // namespace

CProFile::CProFile(const char* name)
{
    if (name == nullptr) return;
    IFile* file = CFileCtrl::OpenRead(name, false, CFileCtrl::kFilterNone);
    if (file == nullptr) return;
    Load(file);
    CFileCtrl::Close(file);
}

CProFile::CProFile(IFile* file)
{
    Load(file);
}

CProFile::~CProFile() = default;

bool CProFile::Load(IFile* file)
{
    if (file == nullptr) return false;
    const uint32_t length = file->GetLength();
    if (length == 0) return false;
    // A fresh block, so that a failed allocation keeps the old text.
    org::CBuffer block;
    if (!block.Alloc(length)) return false;
    uint32_t received = 0;
    while (received < length) {
        const uint32_t n = file->Read(block.GetBuffer() + received, length - received);
        if (n == 0 || n > length - received) break;
        received += n;
    }
    m_text.Swap(block);
    return received == length;
}

bool CProFile::SetText(const void* bytes, uint32_t length)
{
    if (bytes == nullptr && length != 0) return false;
    org::CBuffer block;
    if (!block.Set(bytes, length)) return false;
    m_text.Swap(block);
    return true;
}

const char* CProFile::Lookup(const char* section, const char* key) const
{
    if (!HasText()) return nullptr;
    const char* body = FindSection(section, m_text.GetBuffer());
    return body == nullptr ? nullptr : FindKey(key, body);
}

bool CProFile::GetValue(const char* section, const char* key, const char* defaultValue,
                        org::CString* outString, org::CBuffer* outBytes) const
{
    if (section == nullptr || key == nullptr || defaultValue == nullptr) return false;
    const char* bytes = Lookup(section, key);
    size_t length = 0;
    if (bytes != nullptr) {
        length = static_cast<size_t>(ValueEnd(bytes) - bytes);
    } else {
        bytes = defaultValue;
        length = std::strlen(defaultValue);
    }
    if (length > UINT32_MAX - 1) return false;
    bool stored = true;
    if (outString != nullptr) stored = outString->Set(bytes, static_cast<uint32_t>(length)) && stored;
    if (outBytes != nullptr) stored = outBytes->Set(bytes, static_cast<uint32_t>(length)) && stored;
    return stored;
}

bool CProFile::GetString(const char* section, const char* key, const char* defaultValue,
                         char* destination, uint32_t size) const
{
    if (destination == nullptr) return false;
    org::CBuffer value;
    if (!GetValue(section, key, defaultValue, nullptr, &value)) return false;
    const uint32_t length = value.GetLength();
    if (uint64_t{length} + 1 > size) return false;
    if (length > 0) std::memcpy(destination, value.GetBuffer(), length);
    destination[length] = '\0';
    return true;
}

bool CProFile::GetBuffer(const char* section, const char* key, const char* defaultValue,
                         org::CBuffer* out) const
{
    return GetValue(section, key, defaultValue, nullptr, out);
}

bool CProFile::GetString(const char* section, const char* key, const char* defaultValue,
                         org::CString& out) const
{
    return GetValue(section, key, defaultValue, &out, nullptr);
}

bool CProFile::GetInt(const char* section, const char* key, int32_t defaultValue, int32_t index,
                      int32_t* out) const
{
    if (section == nullptr || key == nullptr || out == nullptr) return false;
    *out = defaultValue;
    const char* p = Lookup(section, key);
    if (p == nullptr || index < 0) return true;
    const char* end = ValueEnd(p);
    // Pass index commas, never leaving the value.
    for (int32_t commas = 0; commas < index; p = CBinary::NextChar(p)) {
        if (p >= end) return true;
        if (*p == ',') ++commas;
    }
    while (p < end && CBinary::IsBlank(p)) ++p;
    if (p >= end) return true;
    // The conversion reads a bounded copy, so its own white-space skip cannot run on into the
    // lines that follow.
    const std::string element(p, static_cast<size_t>(end - p));
    *out = org::CIniFile::ToInt(element.c_str());
    return true;
}

bool CProFile::IsSection(const char* name) const
{
    return HasText() && FindSection(name, m_text.GetBuffer()) != nullptr;
}

const char* CProFile::FindSection(const char* name, const char* text) const
{
    if (name == nullptr || text == nullptr) return nullptr;
    const size_t length = std::strlen(name);
    for (const char* line = text; line != nullptr; line = CBinary::NextLine(line)) {
        // strncmp stops at the text's terminator, so line[1 + length] is inside the text.
        if (line[0] == '[' && std::strncmp(line + 1, name, length) == 0 && line[1 + length] == ']') {
            return CBinary::NextLine(line);
        }
    }
    return nullptr;
}

const char* CProFile::FindKey(const char* key, const char* position) const
{
    if (key == nullptr || position == nullptr || key[0] == '\0') return nullptr;
    const size_t length = std::strlen(key);
    for (const char* line = position; line != nullptr; line = CBinary::NextLine(line)) {
        // The section ends at the next header: a key it lacks is not taken from a later one.
        if (line[0] == '[') return nullptr;
        if (std::strncmp(line, key, length) != 0) continue;
        const char* p = line + length;
        while (CBinary::IsBlank(p)) ++p;
        if (*p != '=') continue;
        ++p;
        while (CBinary::IsBlank(p)) ++p;
        return p;
    }
    return nullptr;
}

}  // namespace kuv
