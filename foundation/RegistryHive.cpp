/*
 * Holds one registry hive as a flat list of keys, each with its full path and its values, and
 * stores it as INI text. Load splits section names, undoes the escapes and merges equal keys; Save
 * writes the whole list back through Escape. There is no tree: parents and children are worked out
 * by comparing path prefixes with IsWithin. The lookups take component lists, so SplitPath comes
 * first for a text path.
 */
#include "foundation/RegistryHive.h"

#include <algorithm>
#include <cstring>

#include "foundation/File.h"
#include "foundation/IniFile.h"
#include "platform/HostPath.h"
#include "platform/Sjis.h"

namespace org {

namespace {

// Stands for an empty text. Unescape drops a zero byte, so this reads back as nothing.
constexpr char kEmptyText[] = "%00";

bool SameName(const std::string& a, const std::string& b)
{
    return plat::CompareNoCase(a.c_str(), b.c_str()) == 0;
}

// path starts with prefix, component by component.
bool IsWithin(const std::vector<std::string>& path, const std::vector<std::string>& prefix)
{
    // Whole components are compared, so "Software\ab" does not lie within "Software\a". An empty
    // prefix contains every path.
    if (path.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        if (!SameName(path[i], prefix[i])) return false;
    }
    return true;
}

void AppendEscape(std::string& out, unsigned char c)
{
    static const char kHex[] = "0123456789ABCDEF";
    out += '%';
    out += kHex[c >> 4];
    out += kHex[c & 0x0F];
}

// The stored form of a name or value (see RegistryStore.h for the rules).
std::string Escape(const std::string& text, bool isValueName)
{
    if (text.empty()) return kEmptyText;
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        // A complete double-byte character is copied as it is. A lead byte without its second byte
        // is escaped, since in the file it would otherwise join with the byte after it, such as
        // the '=' or the line end.
        if (plat::IsLeadByte(c)) {
            if (plat::CharSize(text.data(), i, text.size()) == 2) {
                out += text[i];
                out += text[++i];
            } else {
                AppendEscape(out, c);
            }
            continue;
        }
        // '%' starts an escape and line ends would break the entry in two. In a value name '='
        // would end the name early and a leading '[' would look like a section, so "a=b" is stored
        // as "a%3Db".
        const bool escape = c == '%' || c == '\r' || c == '\n' ||
                            (isValueName && (c == '=' || (i == 0 && c == '[')));
        if (escape) {
            AppendEscape(out, c);
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

int HexValue(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// '%' is never the second byte of a double-byte character, so a byte-wise scan finds only real
// escapes.
std::string Unescape(const char* text)
{
    std::string out;
    if (text == nullptr) return out;
    const size_t length = std::strlen(text);
    for (size_t i = 0; i < length; ++i) {
        // A '%' without two hex digits after it stays as written, so "50%" reads back unchanged.
        if (text[i] == '%' && i + 2 < length && HexValue(text[i + 1]) >= 0 &&
            HexValue(text[i + 2]) >= 0) {
            const int value = HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]);
            if (value != 0) out += static_cast<char>(value);
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

std::string JoinPath(const std::vector<std::string>& path)
{
    std::string out;
    for (const std::string& component : path) {
        if (!out.empty()) out += '\\';
        out += Escape(component, false);
    }
    return out;
}

}  // namespace

bool CRegistryHive::SplitPath(const char* keyPath, std::vector<std::string>& components)
{
    components.clear();
    if (keyPath == nullptr) return false;
    std::string current;
    for (const char* p = keyPath; *p != '\0';) {
        const char* next = plat::NextChar(p);
        // p stands at the start of a character, so this cannot be a second byte 0x5C. Empty
        // components are dropped: "\Software\\a\" gives "Software" and "a".
        if (*p == '\\') {
            if (!current.empty()) components.push_back(current);
            current.clear();
        } else {
            current.append(p, static_cast<size_t>(next - p));
        }
        p = next;
    }
    if (!current.empty()) components.push_back(current);
    return !components.empty();
}

bool CRegistryHive::Load(const char* logicalFile)
{
    // Cleared before anything can fail, so a failed load leaves an empty hive and not the former
    // keys.
    m_keys.clear();
    if (!plat::FileExists(logicalFile)) {
        // Nothing there yet is an empty hive; a folder or anything else in the way is a failure.
        std::string host;
        return !plat::ResolvePath(logicalFile, host);
    }
    CIniFile file;
    if (!file.Load(logicalFile, kOpenRead)) return false;
    for (size_t s = 0; s < file.GetSectionCount(); ++s) {
        const CIniFileSection* section = file.GetSection(s);
        std::vector<std::string> path;
        std::vector<std::string> escaped;
        // The name is split before it is unescaped, so an escaped byte cannot turn into a
        // separator.
        if (!SplitPath(section->GetName().GetBuffer(), escaped)) continue;
        for (const std::string& component : escaped) {
            std::string name = Unescape(component.c_str());
            if (!name.empty()) path.push_back(std::move(name));
        }
        if (path.empty()) continue;
        // Sections whose paths differ only in ASCII case end up in one key. A section without
        // entries still makes its key, which keeps empty keys across a save and load.
        Key& key = Make(path);
        for (size_t k = 0; k < section->GetKeyCount(); ++k) {
            const CIniFileKey* entry = section->GetKey(k);
            const std::string name = Unescape(entry->GetName().GetBuffer());
            // The first entry of a name wins: after "Name=1", a later "name=2" is ignored.
            if (FindValue(key, name.c_str()) != nullptr) continue;
            key.values.push_back({name, Unescape(entry->GetValue().GetBuffer())});
        }
    }
    return true;
}

// The text is built completely in memory and handed over in a single atomic write. A key without
// values still writes its section line, or it would be lost at the next load.
bool CRegistryHive::Save(const char* logicalFile) const
{
    std::string bytes;
    for (const Key& key : m_keys) {
        bytes += '[';
        bytes += JoinPath(key.path);
        bytes += "]\r\n";
        for (const Value& value : key.values) {
            bytes += Escape(value.name, true);
            bytes += '=';
            bytes += Escape(value.text, false);
            bytes += "\r\n";
        }
        bytes += "\r\n";
    }
    return plat::WriteFileAtomic(logicalFile, bytes.data(), bytes.size());
}

CRegistryHive::Key* CRegistryHive::Find(const std::vector<std::string>& path)
{
    for (Key& key : m_keys) {
        // Equal length together with the prefix test means the same path.
        if (key.path.size() == path.size() && IsWithin(key.path, path)) return &key;
    }
    return nullptr;
}

const CRegistryHive::Key* CRegistryHive::Find(const std::vector<std::string>& path) const
{
    return const_cast<CRegistryHive*>(this)->Find(path);
}

// Adds only this key, not those above it, which Exists and Children infer from its path. An
// existing key keeps its first spelling. Use the reference before the next Make or Remove, as both
// change m_keys.
CRegistryHive::Key& CRegistryHive::Make(const std::vector<std::string>& path)
{
    if (Key* key = Find(path)) return *key;
    m_keys.push_back(Key{path, {}});
    return m_keys.back();
}

// A stored "Software\a\b" is enough for "Software" to exist here, although Find returns null for
// it.
bool CRegistryHive::Exists(const std::vector<std::string>& path) const
{
    return std::any_of(m_keys.begin(), m_keys.end(),
                       [&](const Key& key) { return IsWithin(key.path, path); });
}

// Takes the key and everything below it, and returns how many stored keys went. An empty path
// would match the entire hive; SplitPath returns false for such a path.
size_t CRegistryHive::Remove(const std::vector<std::string>& path)
{
    const size_t before = m_keys.size();
    m_keys.erase(std::remove_if(m_keys.begin(), m_keys.end(),
                                [&](const Key& key) { return IsWithin(key.path, path); }),
                 m_keys.end());
    return before - m_keys.size();
}

std::vector<std::string> CRegistryHive::Children(const std::vector<std::string>& path) const
{
    std::vector<std::string> names;
    for (const Key& key : m_keys) {
        // Only strictly longer paths pass, so the component read next exists. With "Software\a\x"
        // and "Software\A\y" stored, the children of "Software" are just "a", in the spelling met
        // first.
        if (key.path.size() <= path.size() || !IsWithin(key.path, path)) continue;
        const std::string& name = key.path[path.size()];
        const bool known = std::any_of(names.begin(), names.end(),
                                       [&](const std::string& n) { return SameName(n, name); });
        if (!known) names.push_back(name);
    }
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        return plat::CompareNoCase(a.c_str(), b.c_str()) < 0;
    });
    return names;
}

// The pointer leads into key.values, so use it before values are added or removed. An empty name
// finds the default value.
CRegistryHive::Value* CRegistryHive::FindValue(Key& key, const char* name)
{
    for (Value& value : key.values) {
        if (plat::CompareNoCase(value.name.c_str(), name) == 0) return &value;
    }
    return nullptr;
}

}  // namespace org
