// org::CRegistryStore: the registry kept as one ini file per hive, "registry-user.ini" and
// "registry-machine.ini", in the project's folder "kuv" of the user's configuration folder
// ($XDG_CONFIG_HOME, else ~/.config).
//
// File form (CP932, the saved form of org::CIniFile, so the files read as plain ini files):
//   [Software\brand\code name]
//   INST_DIR=\home\me\games\title\ (a folder ends with a backslash)
// A key is a section named by its full path; its values are the section's entries. Empty
// sections are kept: they are keys without values. Sections of the same path are merged when
// read (the first entry of a value name wins), as an ini reader finds the first.
//
// The ini syntax cannot hold every text as it stands, so names and values are escaped as "%XX"
// (two upper-case hex digits) where they would break it, and only there:
// - everywhere: '%', CR and LF, and a lead byte that no trail byte follows (it would swallow the
//   byte after it when the line is read again);
// - in value names also '=', and '[' as the first byte (the line would read as a section);
// - an empty name or value is written as "%00": text cannot hold a zero byte, so "%00" decodes
//   to nothing, and the entry is not dropped as an entry without a value would be.
// A '%' that does not begin such an escape reads as itself, so hand-written files read as
// expected. '[', ']' and '=' in key paths need no escape: a section line is "[" + name + "]"
// whatever lies between.
//
// Every query reads the file again and every change reads, changes and writes the whole file
// atomically (plat::WriteFileAtomic), so the engine and the setup program see each other's
// changes. A file that exists but cannot be read is never overwritten. Two processes changing the
// same hive at the same moment are not coordinated: the later write wins.
#pragma once

#include <string>

#include "foundation/Registry.h"

namespace org {

class CRegistryStore : public IRegistry {
public:
    // folder: logical name of the folder that holds the two files (tests pass a temporary one);
    // null for the user's configuration folder + "\kuv". The folder is made when first written.
    explicit CRegistryStore(const char* folder = nullptr);
    ~CRegistryStore() override;

    bool KeyExists(RegHive hive, const char* keyPath) const override;
    bool CreateKey(RegHive hive, const char* keyPath) override;
    bool QueryValue(RegHive hive, const char* keyPath, const char* valueName,
                    CString& value) const override;
    bool SetValue(RegHive hive, const char* keyPath, const char* valueName,
                  const char* value) override;
    bool DeleteValue(RegHive hive, const char* keyPath, const char* valueName) override;
    bool DeleteKey(RegHive hive, const char* keyPath) override;
    bool ListSubKeys(RegHive hive, const char* keyPath,
                     std::vector<CString>& names) const override;

    // Logical name of a hive's file; empty when no folder could be had.
    std::string GetFilePath(RegHive hive) const;

private:
    std::string m_folder;   // logical, empty when the configuration folder is unknown
};

}  // namespace org
