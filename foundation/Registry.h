// org::IRegistry: the settings store shared by the engine and the setup program, laid out as the
// system registry was: two hives of keys ("Software\brand\code name"), each key holding named
// text values and sub-keys.
//
// Contract for every implementation:
// - Key paths are CP932 components separated by '\' (a double-byte character whose second byte
//   is 0x5C is no separator); empty components are ignored, so "\Software\\a\" names
//   "Software\a". A path without any component is refused. '/' is an ordinary character.
// - Key and value names match with ASCII letters folded, as the registry matched them; a name
//   keeps the case it was first written with.
// - Value names and values are any CP932 text, empty included (an empty value name is the key's
//   default value); every one of them reads back exactly as written.
// - Keys above a key exist as long as something below them does; a key made by CreateKey or by
//   writing a value exists, without values, until it is deleted.
// - Every change is stored before the call returns; a change that cannot be stored returns false
//   and leaves the stored state as it was.
#pragma once

#include <vector>

#include "foundation/String.h"

namespace org {

enum class RegHive {
    kCurrentUser,    // HKEY_CURRENT_USER: the player's settings
    kLocalMachine,   // HKEY_LOCAL_MACHINE: the list of installed programs
};

class IRegistry {
public:
    virtual ~IRegistry();

    // True when the key exists (also when only keys below it hold anything).
    virtual bool KeyExists(RegHive hive, const char* keyPath) const = 0;
    // Makes the key (and the keys above it) when missing; true when it exists afterwards.
    virtual bool CreateKey(RegHive hive, const char* keyPath) = 0;
    // The value's text; false (value untouched) when the key or the value is missing or the
    // store cannot be read.
    virtual bool QueryValue(RegHive hive, const char* keyPath, const char* valueName,
                            CString& value) const = 0;
    // Sets the value, making the key when missing. False for a null argument.
    virtual bool SetValue(RegHive hive, const char* keyPath, const char* valueName,
                          const char* value) = 0;
    // Removes one value; false when it did not exist.
    virtual bool DeleteValue(RegHive hive, const char* keyPath, const char* valueName) = 0;
    // Removes the key with all its values and every key below it; false when it did not exist.
    virtual bool DeleteKey(RegHive hive, const char* keyPath) = 0;
    // Names of the keys directly below the key, each once, sorted with ASCII letters folded.
    // False (names cleared) when the key does not exist.
    virtual bool ListSubKeys(RegHive hive, const char* keyPath,
                             std::vector<CString>& names) const = 0;
};

}  // namespace org
