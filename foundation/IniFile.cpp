/*
 * Turns ini text into sections that own their keys, answers lookups and writes the result back.
 * Load reads the whole file into a block and passes it to Parse as an archive; Parse lets the base
 * class split it into lines, builds the sections and then drops the lines. SetString and SetInt
 * compose a key line and send it through the same key parser that loading uses, so both follow the
 * same rules. Save builds all its text in memory before it touches the disk.
 */
#include "foundation/IniFile.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <utility>

#include "foundation/Buffer.h"
#include "platform/HostPath.h"
#include "platform/Sjis.h"

namespace org {

namespace {

constexpr char kLineEnd[] = "\r\n";

// Byte test on purpose: a double-byte character whose second byte is 0x5D closes the line too.
bool IsSectionLine(const char* text, size_t length)
{
    // The length test keeps a lone bracket from serving as both ends; "[]" passes and gives an
    // empty name.
    return text != nullptr && length >= 2 && text[0] == '[' && text[length - 1] == ']';
}

bool IsSame(const CString& name, const char* text)
{
    // A null name or null text matches nothing, not even another null.
    return text != nullptr && !name.IsNull() && plat::CompareNoCase(name.GetBuffer(), text) == 0;
}

bool WriteAll(IArchive& stream, const void* bytes, size_t length)
{
    // Streams count in 32 bits; a longer block is refused, as the cast would cut its length.
    if (length > UINT32_MAX) return false;
    const uint32_t count = static_cast<uint32_t>(length);
    return count == 0 || stream.Write(bytes, count) == count;
}

bool WriteText(IArchive& stream, const CString& text)
{
    return text.IsNull() || WriteAll(stream, text.GetBuffer(), text.GetLength());
}

// An append-only stream over a growing string: the saved form is built in memory first and
// written to disk in one piece.
class CGrowingArchive : public IArchive {
public:
    explicit CGrowingArchive(std::string& bytes) : m_bytes(bytes) {}

    // The position is always the end of the string, so both arguments are ignored.
    uint32_t Seek(int32_t, int) override { return GetPosition(); }
    uint32_t GetPosition() const override { return GetLength(); }
    uint32_t Read(void*, uint32_t) override { return 0; }
    uint32_t Write(const void* source, uint32_t count) override
    {
        // Keeping the total within 32 bits keeps the cast in GetLength exact.
        if (source == nullptr || uint64_t{m_bytes.size()} + count > UINT32_MAX) return 0;
        m_bytes.append(static_cast<const char*>(source), count);
        return count;
    }
    bool IsEOF() const override { return true; }
    uint32_t GetLength() const override { return static_cast<uint32_t>(m_bytes.size()); }

private:
    std::string& m_bytes;
};

}  // namespace

// ---- CIniFileKey ----

CIniFileKey::~CIniFileKey() = default;

bool CIniFileKey::Parse(const char* line)
{
    if (line == nullptr) return false;
    const char* equals = std::strchr(line, '=');
    // "a=" fails here, while "a=b=c" gives the name "a" and the value "b=c".
    if (equals == nullptr || equals[1] == '\0') return false;
    const size_t nameLength = static_cast<size_t>(equals - line);
    const size_t valueLength = std::strlen(equals + 1);
    if (nameLength >= UINT32_MAX || valueLength >= UINT32_MAX) return false;
    CString name;
    CString value;
    if (!name.Set(line, static_cast<uint32_t>(nameLength)) ||
        !value.Set(equals + 1, static_cast<uint32_t>(valueLength))) {
        return false;
    }
    // Swapped in only after both copies succeeded, so a failed Parse leaves the old name and value
    // in place.
    m_name.Swap(name);
    m_value.Swap(value);
    return true;
}

bool CIniFileKey::Save(CArchive* archive) const
{
    if (archive == nullptr || archive->GetStream() == nullptr) return false;
    IArchive& stream = *archive->GetStream();
    return WriteText(stream, m_name) && WriteAll(stream, "=", 1) && WriteText(stream, m_value) &&
           WriteAll(stream, kLineEnd, 2);
}

// ---- CIniFileSection ----

CIniFileSection::CIniFileSection(const char* text)
{
    if (text == nullptr) return;
    const size_t length = std::strlen(text);
    if (IsSectionLine(text, length)) {
        // "[abc]" has length 5, so 3 bytes are taken from offset 1.
        m_name.Set(text + 1, static_cast<uint32_t>(length - 2));
    } else {
        m_name.SetString(text);
    }
}

CIniFileSection::~CIniFileSection() = default;

void CIniFileSection::SetName(const char* name)
{
    if (name == nullptr) {
        m_name.Free();
    } else {
        m_name.SetString(name);
    }
}

bool CIniFileSection::AddKey(const char* line)
{
    if (line == nullptr) return false;
    auto key = std::make_unique<CIniFileKey>();
    if (!key->Parse(line)) return false;
    // No search for an existing name: a duplicate is kept behind the first, where FindKey does not
    // reach it.
    m_keys.push_back(std::move(key));
    return true;
}

bool CIniFileSection::SetKey(const char* line)
{
    if (line == nullptr) return false;
    auto key = std::make_unique<CIniFileKey>();
    if (!key->Parse(line)) {
        // No value: the name is what stands before the first '=' (or the whole line).
        const char* equals = std::strchr(line, '=');
        const size_t nameLength = equals == nullptr ? std::strlen(line)
                                                    : static_cast<size_t>(equals - line);
        const std::string name(line, nameLength);
        // Erasing moves the next key into slot i, so the index advances only when nothing was
        // erased.
        for (size_t i = 0; i < m_keys.size();) {
            if (IsSame(m_keys[i]->GetName(), name.c_str())) {
                m_keys.erase(m_keys.begin() + static_cast<ptrdiff_t>(i));
            } else {
                ++i;
            }
        }
        // Also true when no key had that name: the wanted state is reached either way.
        return true;
    }
    if (CIniFileKey* existing = FindKey(key->GetName().GetBuffer())) {
        // Only the value is exchanged, so the key keeps its place and the spelling of its name;
        // the old value goes away with the temporary key.
        existing->m_value.Swap(key->m_value);
        return true;
    }
    m_keys.push_back(std::move(key));
    return true;
}

CIniFileKey* CIniFileSection::FindKey(const char* name) const
{
    for (const auto& key : m_keys) {
        if (IsSame(key->GetName(), name)) return key.get();
    }
    return nullptr;
}

const char* CIniFileSection::GetValue(const char* name) const
{
    const CIniFileKey* key = FindKey(name);
    // The text belongs to the key, so the pointer must not be used once that key is changed or
    // removed.
    return key == nullptr ? nullptr : key->GetValue().GetBuffer();
}

bool CIniFileSection::Save(CArchive* archive) const
{
    if (archive == nullptr || archive->GetStream() == nullptr) return false;
    IArchive& stream = *archive->GetStream();
    if (!WriteAll(stream, "[", 1) || !WriteText(stream, m_name) || !WriteAll(stream, "]", 1) ||
        !WriteAll(stream, kLineEnd, 2)) {
        return false;
    }
    for (const auto& key : m_keys) {
        if (!key->Save(archive)) return false;
    }
    return WriteAll(stream, kLineEnd, 2);
}

const CIniFileKey* CIniFileSection::GetKey(size_t index) const
{
    return index < m_keys.size() ? m_keys[index].get() : nullptr;
}

// ---- CIniFile ----

CIniFile::CIniFile(const char* name, int mode)
{
    Load(name, mode);
}

CIniFile::~CIniFile()
{
    CIniFile::Clear();
}

bool CIniFile::Parse(CArchive* archive)
{
    // Cleared before reading, so a failed read leaves an empty ini and not the previous contents.
    Clear();
    // The base class must be named: a plain Read would reach the override in this class, which
    // calls Parse again without end.
    if (!CTextFile::Read(archive)) return false;
    std::unique_ptr<CIniFileSection> current;
    for (int i = 0; i < GetLineCount(); ++i) {
        const char* text = GetLine(i)->GetBuffer();
        if (text == nullptr) continue;
        // Tested before the '=' search, so "[a=b]" opens a section and is not taken as a key.
        if (IsSectionLine(text, std::strlen(text))) {
            // A section joins the list only when the next one starts; the last one is added after
            // the loop.
            if (current) m_sections.push_back(std::move(current));
            current = std::make_unique<CIniFileSection>(text);
        } else if (current && std::strchr(text, '=') != nullptr) {
            // The result is ignored on purpose: a line such as "a=" is dropped and parsing goes
            // on.
            current->AddKey(text);
        }
    }
    if (current) m_sections.push_back(std::move(current));
    ClearLines();
    return true;
}

bool CIniFile::Load(const char* name, int mode)
{
    Clear();
    CFile file;
    if (!file.Open(name, mode)) return false;
    const uint32_t size = file.GetSize();
    CBuffer block;
    if (!block.Alloc(size)) return false;
    // A short read fails the load, so part of a file is never parsed as if it were whole.
    if (size > 0 && file.Read(block.GetBuffer(), size) != size) return false;
    file.Close();
    // Declared after block, so the archive is destroyed before the bytes it was given.
    CArchive archive(std::make_unique<CArchiveBuffer>(static_cast<const void*>(block.GetBuffer()),
                                                      size),
                     "ArchiveBuffer");
    return Parse(&archive);
}

void CIniFile::Clear()
{
    m_sections.clear();
    CTextFile::Clear();
}

bool CIniFile::Save(const char* name, int mode)
{
    // The mode only decides whether saving is allowed; it is not passed on to the write.
    if (name == nullptr || (mode != kOpenWrite && mode != kOpenReadWrite)) return false;
    std::string bytes;
    CArchive archive(std::make_unique<CGrowingArchive>(bytes), name);
    for (const auto& section : m_sections) {
        if (!section->Save(&archive)) return false;
    }
    return plat::WriteFileAtomic(name, bytes.data(), bytes.size());
}

CIniFileSection* CIniFile::FindSection(const char* name) const
{
    for (const auto& section : m_sections) {
        if (IsSame(section->GetName(), name)) return section.get();
    }
    return nullptr;
}

bool CIniFile::SetString(const char* section, const char* key, const char* value)
{
    if (section == nullptr || key == nullptr) return false;
    CIniFileSection* target = FindSection(section);
    if (target == nullptr) {
        auto created = std::make_unique<CIniFileSection>(nullptr);
        // SetName takes the text unchanged. The constructor would strip the brackets from "[x]",
        // and a later FindSection("[x]") would then miss the section.
        created->SetName(section);
        // A section with a null name could never be found again, so it is not added.
        if (created->GetName().IsNull()) return false;
        target = created.get();
        m_sections.push_back(std::move(created));
    }
    std::string line(key);
    line += '=';
    // A null or empty value leaves "key=", which SetKey treats as a removal.
    if (value != nullptr) line += value;
    return target->SetKey(line.c_str());
}

bool CIniFile::SetInt(const char* section, const char* key, int32_t value)
{
    // The longest text, "-2147483648", needs 12 bytes with its terminator.
    char text[16];
    std::snprintf(text, sizeof text, "%d", static_cast<int>(value));
    return SetString(section, key, text);
}

CString CIniFile::GetString(const char* section, const char* key) const
{
    const CIniFileSection* found = FindSection(section);
    const CIniFileKey* entry = found == nullptr ? nullptr : found->FindKey(key);
    return entry == nullptr ? CString() : entry->GetValue();
}

bool CIniFile::GetString(const char* section, const char* key, char* destination,
                         uint32_t size) const
{
    const CIniFileSection* found = FindSection(section);
    const CIniFileKey* entry = found == nullptr ? nullptr : found->FindKey(key);
    if (entry == nullptr || destination == nullptr) return false;
    const CString& value = entry->GetValue();
    // Strictly below size, to leave room for the terminator: a value of 7 bytes needs a size of 8.
    if (value.IsNull() || value.GetLength() >= size) return false;
    std::memcpy(destination, value.GetBuffer(), uint64_t{value.GetLength()} + 1);
    return true;
}

bool CIniFile::GetInt(const char* section, const char* key, int32_t* out) const
{
    const CIniFileSection* found = FindSection(section);
    const char* value = found == nullptr ? nullptr : found->GetValue(key);
    if (value == nullptr) return false;
    // With a null out the call only tests whether the key exists.
    if (out != nullptr) *out = ToInt(value);
    return true;
}

const CIniFileSection* CIniFile::GetSection(size_t index) const
{
    return index < m_sections.size() ? m_sections[index].get() : nullptr;
}

int32_t CIniFile::ToInt(const char* text)
{
    if (text == nullptr) return 0;
    const char* p = text;
    while (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\v' || *p == '\f' || *p == '\r') ++p;
    bool negative = false;
    if (*p == '+' || *p == '-') {
        negative = *p == '-';
        ++p;
    }
    // Accumulate the magnitude in 64 bits and stop growing once past the int32 range.
    const int64_t limit = negative ? -int64_t{INT32_MIN} : int64_t{INT32_MAX};
    int64_t magnitude = 0;
    for (; *p >= '0' && *p <= '9'; ++p) {
        // Once past the limit, further digits are read but not added, so the magnitude stays near
        // ten times the limit at most and cannot overflow 64 bits.
        if (magnitude <= limit) magnitude = magnitude * 10 + (*p - '0');
    }
    // "-9999999999" is cut to 2147483648 and negated to INT32_MIN; the negative limit is one
    // larger for this reason.
    if (magnitude > limit) magnitude = limit;
    return static_cast<int32_t>(negative ? -magnitude : magnitude);
}

}  // namespace org
