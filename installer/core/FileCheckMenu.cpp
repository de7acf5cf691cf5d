/*
 * Loads the title lists into memory, finds a title's registry values and files through its list,
 * and turns finished jobs into display lines. CTitleLists::Load reads each file through
 * LoadCheckList and has to run before the lookups, which search only what it kept. A further Load
 * destroys the earlier lists, so pointers obtained from GetList or FindByTitle must not be kept
 * across it.
 */
#include "installer/core/FileCheckMenu.h"

#include <cstring>

#include "foundation/Archive.h"
#include "foundation/IniFile.h"
#include "foundation/PathSplit.h"
#include "foundation/Registry.h"
#include "installer/core/FileCheckJobs.h"
#include "installer/core/FileInfoIni.h"
#include "installer/core/FileList.h"
#include "installer/core/TypeList.h"
#include "platform/HostPath.h"
#include "platform/InputFile.h"
#include "platform/Sjis.h"

namespace inst {

namespace {

// A list is a few kilobytes; anything far larger is no list.
constexpr uint64_t kMaxListSize = 16u << 20;

std::string FileNameOf(const std::string& path)
{
    const org::PathParts parts = org::SplitPath(path.c_str());
    return parts.fname + parts.ext;
}

}  // namespace

// ReadFileInfo fills the types as well and names the refused section; both are dropped here, as
// only the files and the success matter.
bool ReadTitleFiles(const org::CIniFile& list, CFileList& files)
{
    CTypeList types;
    std::string error;
    return ReadFileInfo(list, files, types, error);
}

bool LoadCheckList(const char* logical, org::CIniFile& list)
{
    list.Clear();
    plat::CInputFile file;
    // The size is tested before the buffer is allocated, so an oversized file costs no memory. The
    // limit also keeps the 32-bit cast of the size below lossless.
    if (!file.Open(logical) || file.GetSize() > kMaxListSize) return false;
    std::string bytes(static_cast<size_t>(file.GetSize()), '\0');
    size_t filled = 0;
    // One Read may deliver less than asked, so the loop goes on from the filled position. An end
    // or error before the announced size fails the load, so a partly read list is never parsed.
    while (filled < bytes.size()) {
        const int64_t got = file.Read(&bytes[filled], bytes.size() - filled);
        if (got <= 0) return false;
        filled += static_cast<size_t>(got);
    }
    org::CArchive archive(std::make_unique<org::CArchiveBuffer>(
                              static_cast<const void*>(bytes.data()), static_cast<uint32_t>(bytes.size())),
                          logical);
    return list.Parse(&archive);
}

CTitleLists::CTitleLists() = default;
CTitleLists::~CTitleLists() = default;

size_t CTitleLists::Load(const char* baseFolder)
{
    m_lists.clear();
    if (baseFolder == nullptr) return 0;
    std::string folder = baseFolder;
    // "D:\game" and "D:\game\" both lead to "D:\game\finfo".
    if (!folder.empty() && !org::EndsWithBackslash(folder.data(), folder.size())) folder += '\\';
    folder += "finfo";
    std::vector<plat::FolderEntry> entries;
    if (!plat::ListFolder(folder.c_str(), entries)) return 0;
    for (const plat::FolderEntry& entry : entries) {
        if (entry.isFolder || entry.name.compare(0, 2, "..") == 0) continue;
        const size_t length = entry.name.size();
        // The length test comes first because length - 4 would wrap around for a shorter name and
        // point outside it.
        if (length < 4 || plat::CompareNoCase(entry.name.c_str() + length - 4, ".ini") != 0) continue;
        auto list = std::make_unique<org::CIniFile>();
        if (!LoadCheckList((folder + "\\" + entry.name).c_str(), *list)) break;
        m_lists.push_back(std::move(list));
    }
    return m_lists.size();
}

const org::CIniFile* CTitleLists::GetList(size_t index) const
{
    return index < m_lists.size() ? m_lists[index].get() : nullptr;
}

std::string CTitleLists::GetTitle(size_t index) const
{
    const org::CIniFile* list = GetList(index);
    return list == nullptr ? std::string() : org::ToStdString(list->GetString("system", "title"));
}

const org::CIniFile* CTitleLists::FindByTitle(const char* title) const
{
    if (title == nullptr) return nullptr;
    for (size_t i = 0; i < m_lists.size(); ++i) {
        if (GetTitle(i) == title) return m_lists[i].get();
    }
    return nullptr;
}

bool ReadTitleValue(const org::CIniFile& list, const org::IRegistry& registry, const char* valueName,
                    std::string& value)
{
    const std::string brand = org::ToStdString(list.GetString("system", "brand"));
    const std::string codeName = org::ToStdString(list.GetString("system", "code_name"));
    // An empty level would name another key ("Software\\x" reads as "Software\x").
    if (brand.empty() || codeName.empty() || valueName == nullptr) return false;
    const std::string key = "Software\\" + brand + "\\" + codeName;
    org::CString text;
    // On failure the caller's value keeps what it held before.
    if (!registry.QueryValue(org::RegHive::kCurrentUser, key.c_str(), valueName, text)) return false;
    value = org::ToStdString(text);
    return true;
}

std::vector<std::string> MakeCheckResultLines(const CFileCheckJobs& check, bool installCheck)
{
    // Jobs may be only partly done after a cancel, so their results are not looked at.
    if (check.IsCancelled()) return {"キャンセルされました。"};
    std::vector<std::string> lines;
    for (const CheckJob& job : check.GetJobs()) {
        const std::string name = FileNameOf(job.path);
        const bool correct = IsCorrectFile(job.result);
        // The install check lists only failures, the folder check lists the files it could open.
        // With one correct, one differing and one unopenable file, the former gives two error
        // lines, the latter one line for the correct file and one error line.
        if (installCheck) {
            if (!correct) lines.push_back(name + "：エラー");
        } else if (correct) {
            lines.push_back(name + "：正常");
        } else if (job.result != kCheckCannotOpen) {
            lines.push_back(name + "：エラー");
        }
    }
    // No lines can mean all correct or no jobs at all; the job test keeps an empty check from
    // being reported as a good installation.
    if (installCheck && lines.empty() && !check.GetJobs().empty()) {
        lines.push_back("正常にインストールされています。");
    }
    return lines;
}

}  // namespace inst
