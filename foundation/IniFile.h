// org::CIniFile: an ini file held as sections of keys, in file order.
//
// Syntax, on lines split as org::CTextFile splits them (CP932 bytes):
// - "[name]": a line of at least two bytes whose first byte is '[' and last byte is ']' (bytes,
//   so a double-byte character ending in 0x5D closes it too). The name is taken unchanged.
// - "name=value": any other line with '='; name before the first '=', value after it, neither
//   trimmed. A line whose '=' is its last byte has no value and is dropped.
// - Anything else (blank lines, comments of any form) and keys before the first section are
//   ignored. No comment syntax, no escapes.
// Names compare with ASCII letters folded (plat::CompareNoCase); duplicates may exist side by
// side and lookups return the first.
//
// Saved form: per section "[name]" CR LF, then "name=value" CR LF per key, then an empty line
// (CR LF). Nothing else of a loaded file is kept.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/Archive.h"
#include "foundation/String.h"
#include "foundation/TextFile.h"

namespace org {

class CIniFileKey {
public:
    CIniFileKey() = default;
    virtual ~CIniFileKey();

    // False for a null line, a line without '=' or with nothing after its first '='.
    bool Parse(const char* line);
    // Writes name, "=", value, CR LF; false as soon as one write is short.
    bool Save(CArchive* archive) const;

    const CString& GetName() const { return m_name; }
    const CString& GetValue() const { return m_value; }

private:
    friend class CIniFileSection;
    CString m_name;
    CString m_value;
};

class CIniFileSection {
public:
    // A section line gives the name between its brackets; any other text is the name as it stands.
    explicit CIniFileSection(const char* text);
    CIniFileSection(const CIniFileSection&) = delete;
    CIniFileSection& operator=(const CIniFileSection&) = delete;
    virtual ~CIniFileSection();

    // Parses a key line and appends the key; false for a null line or a line without a value.
    bool AddKey(const char* line);
    // Sets the key a key line describes: the first key of that name takes the new value, or the
    // key is appended. A line without a value removes every key of that name, so no older value
    // stays visible (an empty value cannot be stored in the file either).
    bool SetKey(const char* line);
    // First key of the name, ASCII case ignored; null when none.
    CIniFileKey* FindKey(const char* name) const;
    // That key's value text, or null.
    const char* GetValue(const char* name) const;
    // "[name]" CR LF, every key, CR LF; false as soon as one write is short.
    bool Save(CArchive* archive) const;

    const CString& GetName() const { return m_name; }
    void SetName(const char* name);
    size_t GetKeyCount() const { return m_keys.size(); }
    const CIniFileKey* GetKey(size_t index) const;

private:
    CString m_name;
    std::vector<std::unique_ptr<CIniFileKey>> m_keys;
};

class CIniFile : public CTextFile {
public:
    CIniFile() = default;
    // Loads at once; a file that cannot be loaded leaves the ini empty.
    CIniFile(const char* name, int mode);
    ~CIniFile() override;

    // Reading a stream into an ini file parses it.
    bool Read(CArchive* archive) override { return Parse(archive); }
    // Clears, reads the lines from the stream and builds the sections; the lines are dropped
    // afterwards. False when the stream cannot be read.
    virtual bool Parse(CArchive* archive);
    // Reads the whole file and parses it. A failed load leaves the ini empty.
    bool Load(const char* name, int mode) override;
    // Deletes every section and line.
    void Clear() override;
    // Writes the saved form to a temporary file beside the target and renames it over the
    // target. Only the write modes (2 and 4) save. False, with the old file left as it was,
    // when anything fails.
    bool Save(const char* name, int mode) override;

    // First section of the name, ASCII case ignored; null when none.
    CIniFileSection* FindSection(const char* name) const;
    // Sets key=value in the first section of the name (appended when missing). An existing key
    // takes the new value; an empty (or null) value removes the key. False for a null section
    // or key name.
    bool SetString(const char* section, const char* key, const char* value);
    bool SetInt(const char* section, const char* key, int32_t value);
    // Value of the first matching key in the first matching section; a null string when missing.
    CString GetString(const char* section, const char* key) const;
    // Copies the value and its terminator when its length is below size. False (destination
    // untouched) when the value is missing or does not fit.
    bool GetString(const char* section, const char* key, char* destination, uint32_t size) const;
    // Decimal value of the key: leading blanks, an optional sign, digits up to the first other
    // byte, 0 when there are none; saturated to the int32 range. False when the key is missing.
    bool GetInt(const char* section, const char* key, int32_t* out) const;

    size_t GetSectionCount() const { return m_sections.size(); }
    const CIniFileSection* GetSection(size_t index) const;

    // The decimal conversion GetInt uses.
    static int32_t ToInt(const char* text);

private:
    std::vector<std::unique_ptr<CIniFileSection>> m_sections;
};

}  // namespace org
