/*
 * Each key or value operation loads one hive's ini file into a local CRegistryHive and works on
 * that copy; a change then saves the whole file. Nothing of a hive stays in the object between
 * calls: its only state is the folder name. Argument, path and file name checks come before the
 * load, and a failed load ends the call before any save, so an unreadable file is not replaced by
 * an empty hive.
 */
#include "foundation/RegistryStore.h"

#include <cstring>

#include "foundation/RegistryHive.h"
#include "platform/UserFolders.h"

namespace org {

IRegistry::~IRegistry() = default;

namespace {

// Every hive other than kLocalMachine gets the user file, so a further RegHive value would share
// it until it is named here.
const char* FileName(RegHive hive)
{
    return hive == RegHive::kLocalMachine ? "registry-machine.ini" : "registry-user.ini";
}

bool SetText(CString& out, const std::string& text)
{
    return out.Set(text.data(), static_cast<uint32_t>(text.size()));
}

}  // namespace

// A given folder is taken as it is; an empty string leaves the store without files, like an
// unknown configuration folder.
CRegistryStore::CRegistryStore(const char* folder)
{
    if (folder != nullptr) {
        m_folder = folder;
    } else if (plat::GetUserConfigFolder(m_folder)) {
        m_folder += "\\kuv";
    } else {
        m_folder.clear();
    }
}

CRegistryStore::~CRegistryStore() = default;

std::string CRegistryStore::GetFilePath(RegHive hive) const
{
    if (m_folder.empty()) return std::string();
    std::string path = m_folder;
    // back() needs the empty check above. "\tmp\a" and "\tmp\a\" both give
    // "\tmp\a\registry-user.ini".
    if (path.back() != '\\') path += '\\';
    return path + FileName(hive);
}

bool CRegistryStore::KeyExists(RegHive hive, const char* keyPath) const
{
    std::vector<std::string> path;
    CRegistryHive data;
    const std::string file = GetFilePath(hive);
    // The order matters: SplitPath fills path and Load fills data before Exists reads them.
    return CRegistryHive::SplitPath(keyPath, path) && !file.empty() && data.Load(file.c_str()) &&
           data.Exists(path);
}

bool CRegistryStore::CreateKey(RegHive hive, const char* keyPath)
{
    std::vector<std::string> path;
    CRegistryHive data;
    const std::string file = GetFilePath(hive);
    if (!CRegistryHive::SplitPath(keyPath, path) || file.empty() || !data.Load(file.c_str())) {
        return false;
    }
    // A key that is present only through a key below it counts too: with just "a\b" stored,
    // creating "a" succeeds and writes nothing.
    if (data.Exists(path)) return true;
    data.Make(path);
    return plat::MakeFolders(m_folder.c_str()) && data.Save(file.c_str());
}

bool CRegistryStore::QueryValue(RegHive hive, const char* keyPath, const char* valueName,
                                CString& value) const
{
    std::vector<std::string> path;
    CRegistryHive data;
    const std::string file = GetFilePath(hive);
    if (valueName == nullptr || !CRegistryHive::SplitPath(keyPath, path) || file.empty() ||
        !data.Load(file.c_str())) {
        return false;
    }
    // Find wants the exact path, so a key known only through its subkeys gives null here and the
    // query fails.
    CRegistryHive::Key* key = data.Find(path);
    const CRegistryHive::Value* found =
        key == nullptr ? nullptr : CRegistryHive::FindValue(*key, valueName);
    return found != nullptr && SetText(value, found->text);
}

bool CRegistryStore::SetValue(RegHive hive, const char* keyPath, const char* valueName,
                              const char* value)
{
    std::vector<std::string> path;
    CRegistryHive data;
    const std::string file = GetFilePath(hive);
    if (valueName == nullptr || value == nullptr || !CRegistryHive::SplitPath(keyPath, path) ||
        file.empty() || !data.Load(file.c_str())) {
        return false;
    }
    // Make may append the key, but only in the local copy; the file changes at Save alone.
    CRegistryHive::Key& key = data.Make(path);
    if (CRegistryHive::Value* existing = CRegistryHive::FindValue(key, valueName)) {
        existing->text = value;
    } else {
        key.values.push_back({valueName, value});
    }
    return plat::MakeFolders(m_folder.c_str()) && data.Save(file.c_str());
}

bool CRegistryStore::DeleteValue(RegHive hive, const char* keyPath, const char* valueName)
{
    std::vector<std::string> path;
    CRegistryHive data;
    const std::string file = GetFilePath(hive);
    if (valueName == nullptr || !CRegistryHive::SplitPath(keyPath, path) || file.empty() ||
        !data.Load(file.c_str())) {
        return false;
    }
    CRegistryHive::Key* key = data.Find(path);
    CRegistryHive::Value* found =
        key == nullptr ? nullptr : CRegistryHive::FindValue(*key, valueName);
    if (found == nullptr) return false;
    // The values lie contiguously, so the pointer difference is the index: the third value gives
    // 2. key cannot be null once found is set. The key stays, even without values.
    key->values.erase(key->values.begin() + (found - key->values.data()));
    return data.Save(file.c_str());
}

bool CRegistryStore::DeleteKey(RegHive hive, const char* keyPath)
{
    std::vector<std::string> path;
    CRegistryHive data;
    const std::string file = GetFilePath(hive);
    // Remove must come last, as it needs the split path and the loaded hive. A count of 0 means no
    // such key, and the file is not rewritten.
    if (!CRegistryHive::SplitPath(keyPath, path) || file.empty() || !data.Load(file.c_str()) ||
        data.Remove(path) == 0) {
        return false;
    }
    return data.Save(file.c_str());
}

bool CRegistryStore::ListSubKeys(RegHive hive, const char* keyPath,
                                 std::vector<CString>& names) const
{
    names.clear();
    std::vector<std::string> path;
    CRegistryHive data;
    const std::string file = GetFilePath(hive);
    if (!CRegistryHive::SplitPath(keyPath, path) || file.empty() || !data.Load(file.c_str()) ||
        !data.Exists(path)) {
        return false;
    }
    for (const std::string& name : data.Children(path)) {
        names.emplace_back();
        // A failed copy empties the list, so the caller never gets part of the names. A key
        // without subkeys gives true and an empty list.
        if (!SetText(names.back(), name)) {
            names.clear();
            return false;
        }
    }
    return true;
}

}  // namespace org
