// org::CRegistryHive: one hive of the registry store in memory, and its file form (described in
// foundation/RegistryStore.h). Used by org::CRegistryStore.
#pragma once

#include <string>
#include <vector>

namespace org {

class CRegistryHive {
public:
    struct Value {
        std::string name;
        std::string text;
    };
    struct Key {
        std::vector<std::string> path;   // components, at least one
        std::vector<Value> values;
    };

    // Components of a key path ('\' separated, double-byte aware, empty ones dropped). False for
    // a null path or one without components.
    static bool SplitPath(const char* keyPath, std::vector<std::string>& components);

    // Reads the file. A missing file is an empty hive; false (hive empty) when the file exists
    // but cannot be read.
    bool Load(const char* logicalFile);
    // Writes the whole hive atomically; false with the old file left as it was.
    bool Save(const char* logicalFile) const;

    // The key of exactly this path, or null.
    Key* Find(const std::vector<std::string>& path);
    const Key* Find(const std::vector<std::string>& path) const;
    // The key of this path, appended when missing.
    Key& Make(const std::vector<std::string>& path);
    // The key itself or any key below it is present.
    bool Exists(const std::vector<std::string>& path) const;
    // Removes the key and every key below it; the number of keys removed.
    size_t Remove(const std::vector<std::string>& path);
    // Names of the keys directly below the path, each once (first spelling), sorted with ASCII
    // letters folded.
    std::vector<std::string> Children(const std::vector<std::string>& path) const;

    // The first value of the name in the key, or null.
    static Value* FindValue(Key& key, const char* name);

    const std::vector<Key>& GetKeys() const { return m_keys; }

private:
    std::vector<Key> m_keys;
};

}  // namespace org
