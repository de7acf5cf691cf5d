/*
 * Turns a parsed ini file into the list of files and the list of install types. ReadFileInfo
 * indexes the sections by folded name, then reads file_0, file_1 and so on, and after them type_0,
 * type_1 and so on; the first number without a section ends each run, so entries behind a gap are
 * not read. Files must come first because each type's size is summed from them. Paths and sizes
 * are checked before they are stored, and one bad entry refuses the whole list.
 */
#include "installer/core/FileInfoIni.h"

#include <cstdio>
#include <cstring>
#include <unordered_map>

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

// A missing key reads as an empty text, so a file section without a path is refused by
// IsSafeRelativePath like one with an empty path.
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

// The first section of each name, by the name with ASCII letters folded (as the ini file looks
// names up), so long lists are read in one pass over the sections.
class CSectionIndex {
public:
    explicit CSectionIndex(const org::CIniFile& ini)
    {
        for (size_t i = 0; i < ini.GetSectionCount(); ++i) {
            const org::CIniFileSection* section = ini.GetSection(i);
            // emplace leaves an existing key alone, which is what makes the first of two equally
            // named sections win. The index stores pointers into the ini file, so that must
            // outlive it unchanged.
            m_sections.emplace(Fold(org::ToStdString(section->GetName())), section);
        }
    }
    const org::CIniFileSection* Find(const std::string& name) const
    {
        const auto found = m_sections.find(Fold(name));
        return found == m_sections.end() ? nullptr : found->second;
    }

private:
    static std::string Fold(std::string name)
    {
        for (size_t i = 0; i < name.size();) {
            // Stepping by whole characters keeps trail bytes intact: in 0x83 0x41 the second byte
            // equals 'A', and folding it would make another character.
            const size_t size = plat::CharSize(name.c_str(), i, name.size());
            if (size == 1 && name[i] >= 'A' && name[i] <= 'Z') name[i] = static_cast<char>(name[i] - 'A' + 'a');
            i += size;
        }
        return name;
    }

    std::unordered_map<std::string, const org::CIniFileSection*> m_sections;
};

}  // namespace

bool IsSafeRelativePath(const char* path)
{
    if (path == nullptr || path[0] == '\0' || IsSeparator(path[0])) return false;
    const size_t length = std::strlen(path);
    size_t partStart = 0;
    // The loop runs up to and including the end, so the last part is tested too. In "data\..\x"
    // the part from 5 to 7 is ".." and is refused; "a\" fails on the empty part after its
    // separator, while "..a" passes.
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
        // A colon is refused at any position, which covers "C:\x" as well as "C:x".
        if (path[i] == ':') return false;
        // A trail byte can equal a backslash (0x83 0x5C), so only the start of a character is
        // compared with the separators.
        i += plat::CharSize(path, i, length);
    }
    return true;
}

bool ParseFileSize(const char* text, uint64_t& size)
{
    if (text == nullptr) return false;
    while (*text == ' ' || *text == '\t') ++text;
    // At least one digit is required, so an empty text and "-1" both fail.
    if (*text < '0' || *text > '9') return false;
    uint64_t value = 0;
    for (; *text != '\0'; ++text) {
        if (*text < '0' || *text > '9') return false;
        const uint64_t digit = static_cast<uint64_t>(*text - '0');
        // Tests before multiplying, as the product could wrap. With value 1844674407370955161 the
        // digit 5 still fits and gives exactly UINT64_MAX; the digit 6 is refused.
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
    const CSectionIndex sections(ini);

    for (int32_t n = 0;; ++n) {
        const std::string name = SectionName("file_", n);
        const org::CIniFileSection* section = sections.Find(name);
        if (section == nullptr) break;
        const char* path = GetSectionText(*section, "path");
        uint64_t size = 0;
        const char* sizeText = section->GetValue("size");
        // A missing size is accepted and counts as 0, but a size that is present and malformed
        // refuses the list.
        if (!IsSafeRelativePath(path) || (sizeText != nullptr && !ParseFileSize(sizeText, size))) {
            files.RemoveAll();
            error = name;
            return false;
        }
        files.SetAt(n, path, size, GetSectionText(*section, "id"), GetSectionInt(*section, "type", -1),
                    GetSectionInt(*section, "discno", -1), GetSectionInt(*section, "ver", 0), false);
        // Leaves before ++n could overflow the signed counter.
        if (n == INT32_MAX) break;
    }

    for (int32_t n = 0;; ++n) {
        const std::string name = SectionName("type_", n);
        const org::CIniFileSection* section = sections.Find(name);
        if (section == nullptr) break;
        types.SetAt(n, GetSectionText(*section, "name"), GetSectionText(*section, "comment"),
                    SumFileSizes(files, n), GetSectionInt(*section, "insttype", -1));
        if (n == INT32_MAX) break;
    }
    return true;
}

}  // namespace inst
