// What the main menu's file check works with besides the jobs: the per-title lists
// "finfo\*.ini" of the source folder, the recorded installation of a title, and the lines of the
// result dialog.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace org {
class CIniFile;
class IRegistry;
}  // namespace org

namespace inst {

class CFileCheckJobs;
class CFileList;

// Loads a list the way the file check reads outside files: only a regular file (a FIFO or a
// device would block or never end), parsed as an ini file. False when it cannot be read.
bool LoadCheckList(const char* logical, org::CIniFile& list);

// The files a title's list names, which the menu's check looks for (the lists of two titles name
// different files). False, with files empty, when the list is refused (ReadFileInfo).
bool ReadTitleFiles(const org::CIniFile& list, CFileList& files);

class CTitleLists {
public:
    CTitleLists();
    ~CTitleLists();
    CTitleLists(const CTitleLists&) = delete;
    CTitleLists& operator=(const CTitleLists&) = delete;

    // Loads every "*.ini" (extension in any case) of baseFolder + "\finfo" in name order,
    // skipping folders and names beginning with "..". A file that cannot be loaded stops the
    // loading; the lists before it stay. Returns the number loaded.
    size_t Load(const char* baseFolder);

    size_t GetCount() const { return m_lists.size(); }
    const org::CIniFile* GetList(size_t index) const;
    // [system] title of a list (empty when it has none).
    std::string GetTitle(size_t index) const;
    // The first list whose title equals the text exactly; null when none.
    const org::CIniFile* FindByTitle(const char* title) const;

private:
    std::vector<std::unique_ptr<org::CIniFile>> m_lists;
};

// A value of the user's key "Software\brand\code name" named by the list's [system] brand and
// code_name. False when either is empty or the value is missing.
bool ReadTitleValue(const org::CIniFile& list, const org::IRegistry& registry, const char* valueName,
                    std::string& value);

// The result dialog's lines after a check: "キャンセルされました。" alone when cancelled; for the
// install check a line "name：エラー" per file not correct and not of an old version, or
// "正常にインストールされています。" when there is none; for a folder check "name：正常" for
// correct and old-version files and "name：エラー" for the rest, files that could not be opened
// left out. A check without jobs gives no lines: nothing was found to check.
std::vector<std::string> MakeCheckResultLines(const CFileCheckJobs& check, bool installCheck);

}  // namespace inst
