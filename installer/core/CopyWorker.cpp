#include "installer/core/CopyWorker.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <limits>
#include <vector>

#include "foundation/PathUtil.h"
#include "installer/core/AppUninstallHost.h"
#include "installer/core/CopyDoneMark.h"
#include "installer/core/Directories.h"
#include "installer/core/EarlierFiles.h"
#include "installer/core/FileInfoIni.h"
#include "installer/core/FileList.h"
#include "installer/core/InstallRecord.h"
#include "installer/core/InstallerApp.h"
#include "installer/core/PlayerPath.h"
#include "installer/core/UnfinishedInstall.h"
#include "installer/core/UninstallSteps.h"
#include "platform/GameWindow.h"
#include "platform/HostPath.h"
#include "platform/InputFile.h"
#include "platform/OutputFile.h"
#include "platform/Sjis.h"

namespace inst {

namespace {

const char kInternalError[] = "内部エラーがおきました。";
const char kAskAbort[] = "中断しますか？";
const char kInterrupted[] = "インストールが中断されました。";
const char kCopyFailed[] = "%sのコピーに失敗しました。";
const char kDiscPromptDvd[] = "Disc%dをDVD-ROMドライブに入れてOKを押して下さい。";
const char kDiscPromptCd[] = "Disc%dをCD-ROMドライブに入れてOKを押して下さい。";

// Bytes moved per read and write: the cancel and pause checks and the bar's steps come between
// two blocks.
constexpr size_t kBlockSize = 4096;
// Opens, reads and writes are tried this often in a row before the copy gives up.
constexpr int kAttempts = 4;
constexpr auto kPauseStep = std::chrono::milliseconds(100);

std::string Format(const char* pattern, const std::string& text)
{
    std::vector<char> buffer(std::strlen(pattern) + text.size() + 1);
    std::snprintf(buffer.data(), buffer.size(), pattern, text.c_str());
    return buffer.data();
}

std::string Format(const char* pattern, int number)
{
    char buffer[160];
    std::snprintf(buffer, sizeof buffer, pattern, number);
    return buffer;
}

std::string Join(std::string folder, const std::string& relative)
{
    AddBackslash(folder);
    return folder + relative;
}

// Drive and folder of a logical path without trailing backslash; empty at the top.
std::string DirectoryOf(const std::string& path)
{
    std::vector<char> buffer(path.size() + 2);
    if (!GetDirectory(buffer.data(), static_cast<int>(buffer.size()), path.c_str())) return {};
    return buffer.data();
}

bool EndsWithNoCase(const std::string& text, const char* suffix)
{
    const size_t n = std::strlen(suffix);
    return text.size() >= n && plat::CompareNoCase(text.c_str() + text.size() - n, suffix) == 0;
}

// Shared libraries, which the engine and the setup program load by their ".dll" names too.
bool IsLibrary(const std::string& relativePath)
{
    return EndsWithNoCase(relativePath, ".so") || EndsWithNoCase(relativePath, ".dll") ||
           relativePath.find(".so.") != std::string::npos;
}

}  // namespace

ICopyUser::~ICopyUser() = default;

CCopyWorker::CCopyWorker(const CFileList* list, CopySettings settings, ICopyUser& user,
                         CInstallRecord& record)
    : m_list(list),
      m_settings(std::move(settings)),
      m_locator(m_settings.sourceFolder, m_settings.title, m_settings.mounts),
      m_user(user),
      m_record(record)
{
}

CCopyWorker::~CCopyWorker()
{
    Cancel();
    Wait();
}

bool CCopyWorker::Start()
{
    if (m_thread.joinable()) return false;
    m_ended.store(false);
    try {
        m_thread = std::thread([this] {
            Run();
            m_ended.store(true);
        });
    } catch (const std::system_error&) {
        m_ended.store(true);
        return false;
    }
    return true;
}

void CCopyWorker::Wait()
{
    if (m_thread.joinable()) m_thread.join();
}

void CCopyWorker::Run()
{
    m_completed.store(false);
    m_barFull.store(false);
    m_copiedBytes.store(0);
    m_progress.store(0);
    const bool completed = RunItems();
    SettleEarlierFiles(completed);
    if (completed) {
        m_barFull.store(true);
        m_completed.store(true);
    }
}

bool CCopyWorker::KeepEarlierFile(const std::string& destination)
{
    std::string kept = KeptFileName(destination, 1);
    for (int n = 2; plat::FileExists(kept.c_str()) || plat::FolderExists(kept.c_str()); ++n) {
        kept = KeptFileName(destination, n);
    }
    if (!plat::RenameFile(destination.c_str(), kept.c_str(), true)) return false;
    m_kept.push_back(KeptFile{destination, kept});
    return true;
}

void CCopyWorker::SettleEarlierFiles(bool completed)
{
    if (completed && !m_kept.empty()) {
        std::vector<std::string> destinations;
        for (const KeptFile& file : m_kept) destinations.push_back(file.destination);
        // The new files and the names their earlier ones wait under are on disk before the mark
        // says the copy is done; from then on a start removes what waits instead of putting it
        // back. The mark goes once nothing waits.
        SyncFoldersOf(destinations);
        const std::string installFolder = org::ToStdString(m_list->GetName());
        if (WriteCopyDoneMark(installFolder)) {
            // What cannot be removed now waits under the mark for the next start.
            SettleEarlierRun(installFolder, ListedPaths(*m_list));
            m_kept.clear();
            return;
        }
    }
    // Without a mark, last kept first, should a list name one file twice.
    for (auto it = m_kept.rbegin(); it != m_kept.rend(); ++it) {
        if (completed) {
            plat::RemoveFile(it->kept.c_str());
        } else {
            plat::RenameFile(it->kept.c_str(), it->destination.c_str(), false);
        }
    }
    m_kept.clear();
}

bool CCopyWorker::RunItems()
{
    if (m_list == nullptr) {
        m_user.MessageBox(kInternalError, m_settings.title.c_str(), plat::MB_OK_ONLY);
        return false;
    }
    int32_t items = 0;
    for (int32_t i = 0; i < m_list->GetSize(); ++i) {
        if (m_list->GetAt(i) != nullptr) ++items;
    }
    // A list without sizes still copies: the bar then counts files.
    const uint64_t totalSize = SumFileSizes(*m_list);
    m_countItems.store(totalSize == 0);
    m_progressTotal.store(totalSize == 0 ? static_cast<uint64_t>(items) : totalSize);
    const std::string installFolder = org::ToStdString(m_list->GetName());
    if (items == 0 || installFolder.empty()) {
        m_user.MessageBox(kInternalError, m_settings.title.c_str(), plat::MB_OK_ONLY);
        return false;
    }
    // Every path is checked before the first byte is written, so a bad list copies nothing.
    for (int32_t i = 0; i < m_list->GetSize(); ++i) {
        const CFileItem* item = m_list->GetAt(i);
        if (item == nullptr || !item->copy || item->path.GetLength() == 0) continue;
        if (!IsSafeRelativePath(item->path.GetBuf())) {
            TellCopyFailed(org::ToStdString(item->path));
            return false;
        }
    }
    // What an earlier run left in the folder is settled first and its mark cleared: what this
    // run sets aside must never pass for the leftovers of a completed copy.
    if (!SettleEarlierRun(installFolder, ListedPaths(*m_list))) {
        m_user.MessageBox(kInternalError, m_settings.title.c_str(), plat::MB_OK_ONLY);
        return false;
    }
    if (m_settings.markUnfinished && !MarkRunUnfinished(installFolder)) return false;
    m_startDisc = m_locator.DiscInFolder(m_settings.sourceFolder);
    for (int32_t i = 0; i < m_list->GetSize(); ++i) {
        const CFileItem* item = m_list->GetAt(i);
        if (item == nullptr) continue;
        if (!CopyItem(*item)) return false;
    }
    return true;
}

bool CCopyWorker::CopyItem(const CFileItem& item)
{
    const std::string relative = org::ToStdString(item.path);
    if (relative.empty() || !item.copy) {
        AddPassed(item.size);
        return true;
    }
    const std::string installFolder = org::ToStdString(m_list->GetName());
    const std::string destination = Join(installFolder, relative);
    const std::string folder = DirectoryOf(destination);
    // A folder below the install folder that is a link would carry the file elsewhere.
    if (!plat::IsPlainFolderPath(installFolder.c_str(), DirectoryOf(relative).c_str())) {
        TellCopyFailed(relative);
        return false;
    }
    if (!MakeFolders(folder)) {
        ShowSystemError(folder, errno);
        TellCopyFailed(relative);
        return false;
    }
    std::string source;
    if (!LocateSource(item, source)) return false;
    {
        std::lock_guard<std::mutex> lock(m_currentMutex);
        m_currentFile = relative;
    }
    const bool executable = plat::HasExecuteBit(source.c_str()) || IsProgram(relative) || IsLibrary(relative);
    const bool replaced = plat::FileExists(destination.c_str());
    if (replaced && !KeepEarlierFile(destination)) {
        ShowSystemError(destination, errno);
        TellCopyFailed(relative);
        return false;
    }
    if (!CopyFileChunked(source, destination, executable)) {
        if (IsCancelled()) {
            m_user.MessageBox(kInterrupted, AppCaption(), plat::MB_OK_ONLY);
        } else {
            TellCopyFailed(relative);
        }
        return false;
    }
    m_record.AddFile(destination, replaced);
    if (m_countItems.load()) m_progress.fetch_add(1);
    if (!WaitWhilePaused()) return false;
    return true;
}

bool CCopyWorker::MarkRunUnfinished(const std::string& installFolder)
{
    const std::string folder = WithoutTrailingSeparator(installFolder);
    if (!MakeFolders(folder)) {
        ShowSystemError(folder, errno);
        return false;
    }
    errno = 0;
    if (!WriteUnfinishedMark(installFolder, ListedPaths(*m_list))) {
        ShowSystemError(folder, errno != 0 ? errno : EACCES);
        return false;
    }
    return true;
}

bool CCopyWorker::LocateSource(const CFileItem& item, std::string& source)
{
    const std::string relative = org::ToStdString(item.path);
    // A file that names no disc is on every disc: it is taken from the disc in the drive, and
    // only when that one lacks it is the disc the menu was started from asked for.
    const bool anyDisc = item.discNo < 1;
    const int disc = anyDisc ? m_startDisc : item.discNo;
    const char* prompt = m_settings.mediaType == 1 ? kDiscPromptDvd
                       : m_settings.mediaType == 0 ? kDiscPromptCd
                                                   : nullptr;
    const std::function<bool()> inserted = [this, disc] {
        std::string folder;
        return m_locator.FindDisc(disc, folder);
    };
    for (;;) {
        // Stopped from the dialog while the prompt was open: an end between files, shown by none.
        if (IsCancelled()) return false;
        std::string folder;
        if (anyDisc && m_locator.FindOnAnyDisc(relative, folder)) {
            source = Join(folder, relative);
            return true;
        }
        if (m_locator.FindDisc(disc, folder)) {
            source = Join(folder, relative);
            if (plat::FileExists(source.c_str())) return true;
            // The right disc without the file: asking for the disc again would never end.
            TellCopyFailed(relative);
            return false;
        }
        if (prompt == nullptr || disc < 1) {
            TellCopyFailed(relative);
            return false;
        }
        const std::string text = Format(prompt, disc);
        if (m_user.AskForDisc(text.c_str(), m_settings.title.c_str(), disc, inserted) == plat::ID_OK) continue;
        if (m_user.MessageBox(kAskAbort, m_settings.title.c_str(),
                              plat::MB_YESNO_BUTTONS | plat::MB_ICON_QUESTION) == plat::ID_YES) {
            return false;
        }
    }
}

bool CCopyWorker::CopyFileChunked(const std::string& source, const std::string& destination,
                                  bool executable)
{
    plat::CInputFile input;
    int attempts = 0;
    errno = 0;
    while (!input.Open(source.c_str())) {
        if (++attempts == kAttempts) {
            // A name that is no regular file (a FIFO, a device) is refused without an error number.
            ShowSystemError(source, errno != 0 ? errno : EINVAL);
            return false;
        }
    }
    plat::COutputFile output;
    attempts = 0;
    while (!output.Create(destination.c_str(), executable)) {
        if (++attempts == kAttempts) {
            ShowSystemError(destination, errno);
            return false;
        }
    }
    const uint64_t size = input.GetSize();
    std::vector<char> buffer(kBlockSize);
    bool written = true;
    uint64_t offset = 0;
    while (offset < size) {
        if (!WaitWhilePaused()) {
            written = false;
            break;
        }
        const size_t count = static_cast<size_t>(std::min<uint64_t>(kBlockSize, size - offset));
        if (!ReadBlock(input, buffer.data(), count)) {
            written = false;
            break;
        }
        attempts = 0;
        while (!output.WriteAt(offset, buffer.data(), count) && ++attempts < kAttempts) {
        }
        if (attempts == kAttempts) {
            written = false;
            break;
        }
        offset += count;
        AddCopied(count);
    }
    if (written && !WaitWhilePaused()) written = false;
    if (written && output.Commit()) return true;
    if (!output.Discard() && !output.TemporaryName().empty()) {
        // Left behind: the rollback has to know about it.
        m_record.AddFile(output.TemporaryName(), false);
    }
    return false;
}

bool CCopyWorker::ReadBlock(plat::CInputFile& file, char* buffer, size_t count)
{
    // A short read moves the position by what it returned, so the next read goes on from there.
    size_t got = 0;
    int failures = 0;
    while (got < count) {
        const int64_t n = file.Read(buffer + got, count - got);
        if (n < 0) {
            if (++failures == kAttempts) return false;
            continue;
        }
        if (n == 0) return false;   // the file got shorter while it was copied
        got += static_cast<size_t>(n);
    }
    return true;
}

bool CCopyWorker::WaitWhilePaused() const
{
    while (m_paused.load() && !m_cancelled.load()) std::this_thread::sleep_for(kPauseStep);
    return !m_cancelled.load();
}

bool CCopyWorker::MakeFolders(const std::string& folder)
{
    // The folders this run makes, parents first, for the rollback.
    std::vector<std::string> missing;
    for (std::string at = folder; !at.empty() && !plat::FolderExists(at.c_str()); at = DirectoryOf(at)) {
        missing.insert(missing.begin(), at);
    }
    if (missing.empty()) return true;
    const bool made = MakeDirectories(folder.c_str());
    const int error = errno;
    for (const std::string& at : missing) {
        if (plat::FolderExists(at.c_str())) m_record.AddFolder(at);
    }
    errno = error;
    return made;
}

void CCopyWorker::AddCopied(uint64_t bytes)
{
    m_copiedBytes.fetch_add(bytes);
    if (!m_countItems.load()) m_progress.fetch_add(bytes);
}

void CCopyWorker::AddPassed(uint64_t listedSize)
{
    m_progress.fetch_add(m_countItems.load() ? 1 : listedSize);
}

void CCopyWorker::ShowSystemError(const std::string& path, int errorNumber)
{
    errno = errorNumber;
    org::CString text;
    if (!FormatErrorText(text)) return;
    m_user.MessageBox((ToPlayerPath(path) + "\n" + org::ToStdString(text)).c_str(), AppCaption(), plat::MB_OK_ONLY);
}

void CCopyWorker::TellCopyFailed(const std::string& relativePath)
{
    m_user.MessageBox(Format(kCopyFailed, ToPlayerPath(relativePath)).c_str(), AppCaption(), plat::MB_OK_ONLY);
}

const char* CCopyWorker::AppCaption() const
{
    return m_settings.appName.empty() ? nullptr : m_settings.appName.c_str();
}

bool CCopyWorker::IsProgram(const std::string& relativePath) const
{
    for (const std::string& program : m_settings.programs) {
        if (plat::CompareNoCase(program.c_str(), relativePath.c_str()) == 0) return true;
    }
    return false;
}

void CCopyWorker::GetProgress(uint32_t& position, uint32_t& range) const
{
    if (m_barFull.load()) {
        position = range = 100;
        return;
    }
    uint64_t total = m_progressTotal.load();
    uint64_t done = m_progress.load();
    // 64 KiB steps as long as the bar then has at least one; smaller lists count bytes.
    if (!m_countItems.load() && (total >> 16) > 0) {
        total >>= 16;
        done >>= 16;
    }
    const uint64_t limit = static_cast<uint64_t>(std::numeric_limits<int32_t>::max());
    range = static_cast<uint32_t>(std::max<uint64_t>(1, std::min(total, limit)));
    position = static_cast<uint32_t>(std::min<uint64_t>(done, range));
}

std::string CCopyWorker::CurrentFile() const
{
    std::lock_guard<std::mutex> lock(m_currentMutex);
    return m_currentFile;
}

}  // namespace inst
