#include "installer/core/FileInfoIni.h"

#include <cstdio>
#include <cstring>

#include "foundation/IniFile.h"
#include "installer/core/FileList.h"
#include "installer/core/TypeList.h"
#include "platform/Sjis.h"

namespace inst {

namespace {

// The key's signed decimal value, or the default when the section has no such key.
int32_t GetSectionInt(const org::CIniFileSection& section, const char* key, int32_t fallback)
{
    const char* value = section.GetValue(key);
    return value == nullptr ? fallback : org::CIniFile::ToInt(value);
}

const char* GetSectionText(const org::CIniFileSection& section, const char* key)
{
    const char* value = section.GetValue(key);
    return value == nullptr ? "" : value;
}

std::string SectionName(const char* prefix, int32_t number)
{
    char name[32];
    std::snprintf(name, sizeof(name), "%s%d", prefix, static_cast<int>(number));
    return name;
}

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

}  // namespace

bool IsSafeRelativePath(const char* path)
{
    if (path == nullptr || path[0] == '\0' || IsSeparator(path[0])) return false;
    const size_t length = std::strlen(path);
    size_t partStart = 0;
    for (size_t i = 0; i <= length;) {
        if (i == length || IsSeparator(path[i])) {
            const size_t partLength = i - partStart;
            if (partLength == 0) return false;
            if (partLength == 1 && path[partStart] == '.') return false;
            if (partLength == 2 && path[partStart] == '.' && path[partStart + 1] == '.') return false;
            partStart = i + 1;
            ++i;
            continue;
        }
        if (path[i] == ':') return false;
        i += plat::CharSize(path, i, length);
    }
    return true;
}

bool ParseFileSize(const char* text, uint64_t& size)
{
    if (text == nullptr) return false;
    while (*text == ' ' || *text == '\t') ++text;
    if (*text < '0' || *text > '9') return false;
    uint64_t value = 0;
    for (; *text != '\0'; ++text) {
        if (*text < '0' || *text > '9') return false;
        const uint64_t digit = static_cast<uint64_t>(*text - '0');
        if (value > (UINT64_MAX - digit) / 10) return false;
        value = value * 10 + digit;
    }
    size = value;
    return true;
}

bool ReadFileInfo(const org::CIniFile& ini, CFileList& files, CTypeList& types, std::string& error)
{
    files.RemoveAll();
    types.RemoveAll();
    error.clear();

    for (int32_t n = 0;; ++n) {
        const std::string name = SectionName("file_", n);
        const org::CIniFileSection* section = ini.FindSection(name.c_str());
        if (section == nullptr) break;
        const char* path = GetSectionText(*section, "path");
        uint64_t size = 0;
        const char* sizeText = section->GetValue("size");
        if (!IsSafeRelativePath(path) || (sizeText != nullptr && !ParseFileSize(sizeText, size))) {
            files.RemoveAll();
            error = name;
            return false;
        }
        files.SetAt(n, path, size, GetSectionText(*section, "id"), GetSectionInt(*section, "type", -1),
                    GetSectionInt(*section, "discno", -1), GetSectionInt(*section, "ver", 0), false);
        if (n == INT32_MAX) break;
    }

    for (int32_t n = 0;; ++n) {
        const std::string name = SectionName("type_", n);
        const org::CIniFileSection* section = ini.FindSection(name.c_str());
        if (section == nullptr) break;
        types.SetAt(n, GetSectionText(*section, "name"), GetSectionText(*section, "comment"),
                    SumFileSizes(files, n), GetSectionInt(*section, "insttype", -1));
        if (n == INT32_MAX) break;
    }
    return true;
}

}  // namespace inst
