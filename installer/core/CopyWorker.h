// The copy worker of an install run: copies every file item marked for copying from the game
// disc to the install folder (the file list's name) on a thread of its own, asks for another disc
// when a file's disc is not found, and tells whether every item was handled. The dialog that
// shows it (CInstallProgressDlg) reads its progress and flags from the GUI thread; nothing here
// touches a widget.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "installer/core/DiscLocator.h"

namespace plat {
class CInputFile;
class CMountTable;
}

namespace inst {

class CFileItem;
class CFileList;
class CInstallRecord;

// The worker's questions and messages, answered by whoever shows them (the progress dialog on
// the GUI thread, a script in tests). Called on the worker thread; each call returns only once
// the user has answered.
class ICopyUser {
public:
    virtual ~ICopyUser();
    // A message box: type holds the plat::MB_* button set and icon; the result is plat::ID_OK,
    // ID_CANCEL, ID_YES or ID_NO. A null caption stands for the application's name.
    virtual int MessageBox(const char* text, const char* caption, int type) = 0;
    // The disc prompt (OK and Cancel, information icon): ID_OK to look for the disc again,
    // ID_CANCEL to ask whether to stop. inserted() tells whether the wanted disc can be found
    // now (thread-safe; a prompt may poll it and answer OK by itself).
    virtual int AskForDisc(const char* text, const char* caption, int discNo,
                           const std::function<bool()>& inserted) = 0;
};

struct CopySettings {
    std::string sourceFolder;   // logical CP932 folder the menu was started for (the disc)
    std::string title;          // game title: caption of the disc prompts, disc matching
    std::string appName;        // caption of the boxes that have none of their own (empty: null)
    int mediaType = 1;          // 0 CD-ROM texts, 1 DVD-ROM texts, other values: no disc prompt
    // Relative paths (as in the file list) of programs to make executable besides the libraries
    // (".so" files), whose execute bits discs often leave out: the game, the setup program.
    std::vector<std::string> programs;
    // Before its first file the run makes the install folder and writes the mark of an
    // unfinished run there (UnfinishedInstall.h); the install flow removes it once it has
    // recorded the install as finished.
    bool markUnfinished = false;
    // Mounted discs to look at; null: only the source folder (the progress dialog then supplies
    // the system's mount table).
    const plat::CMountTable* mounts = nullptr;
};

class CCopyWorker {
public:
    // list and record are not owned and must outlive the worker; record receives every folder
    // and file this run creates, also when it ends unfinished.
    CCopyWorker(const CFileList* list, CopySettings settings, ICopyUser& user, CInstallRecord& record);
    CCopyWorker(const CCopyWorker&) = delete;
    CCopyWorker& operator=(const CCopyWorker&) = delete;
    // Cancels a run still going and waits for it.
    ~CCopyWorker();

    // Starts Run on a new thread; false when one is already running or it cannot start.
    bool Start();
    // True once a started thread has finished Run (the dialog's timer polls this).
    bool HasEnded() const { return m_ended.load(); }
    // Waits for the thread started by Start.
    void Wait();

    // The whole copy on the calling thread. Completed afterwards only when every item was
    // handled; the user has then seen no message. Every failure has been shown through the
    // ICopyUser before it returns (except a cancel between files, which shows none). A file that
    // was there before the run is kept aside until the run ends: a completed run drops it, an
    // unfinished one puts it back in place of the new one, so the record's replaced files are
    // as they were and a rollback leaves them alone. What an earlier run left in the install
    // folder is settled before anything is copied (EarlierFiles.h).
    void Run();

    bool IsCompleted() const { return m_completed.load(); }

    // The dialog's side: pausing holds the worker between two blocks (the dialog's "中断しますか？"
    // box sets it while open); cancelling stops it before the next block.
    void SetPaused(bool paused) { m_paused.store(paused); }
    void Cancel() { m_cancelled.store(true); }
    bool IsCancelled() const { return m_cancelled.load(); }

    // Progress for the bar: position and range in 64 KiB units of the listed sizes (all items,
    // marked or not), or in items when the list gives no sizes. range is at least 1; position
    // never passes range. After a completed run: 100 of 100.
    void GetProgress(uint32_t& position, uint32_t& range) const;
    // Bytes written so far in this run.
    uint64_t CopiedBytes() const { return m_copiedBytes.load(); }
    // Relative path of the file being copied (empty before the first).
    std::string CurrentFile() const;

    // Copies one file from source to destination (logical names): the data goes to a temporary
    // file next to the destination, which is flushed to disk and renamed over the destination
    // only when every byte was read and written. False when the copy is cancelled or fails; the
    // destination is then as it was before. Reports open failures through the ICopyUser. Public
    // for the tests of its failure paths.
    bool CopyFileChunked(const std::string& source, const std::string& destination, bool executable);

private:
    bool RunItems();
    // False ends the run unfinished (the user has been told, where there is something to tell).
    bool CopyItem(const CFileItem& item);
    // The item's source file on its disc, asking for the disc while it cannot be found.
    bool LocateSource(const CFileItem& item, std::string& source);
    bool WaitWhilePaused() const;   // false when cancelled
    bool MakeFolders(const std::string& folder);
    bool ReadBlock(plat::CInputFile& file, char* buffer, size_t count);
    void AddCopied(uint64_t bytes);
    void AddPassed(uint64_t listedSize);
    void ShowSystemError(const std::string& path, int errorNumber);
    // "%sのコピーに失敗しました。" with the path as the player spells it.
    void TellCopyFailed(const std::string& relativePath);
    bool IsProgram(const std::string& relativePath) const;
    // Makes the install folder and writes the mark of an unfinished run into it; false (the
    // user told) when it cannot.
    bool MarkRunUnfinished(const std::string& installFolder);
    // Moves an existing destination aside for the rest of the run; false when it cannot be.
    bool KeepEarlierFile(const std::string& destination);
    // At the end of the run: puts the earlier files back (unfinished), or marks the copy done
    // and then drops them, the mark last (completed).
    void SettleEarlierFiles(bool completed);
    const char* AppCaption() const;

    const CFileList* m_list;
    CopySettings m_settings;
    CDiscLocator m_locator;
    ICopyUser& m_user;
    CInstallRecord& m_record;

    std::thread m_thread;
    std::atomic<bool> m_ended{false};
    std::atomic<bool> m_completed{false};
    std::atomic<bool> m_paused{false};
    std::atomic<bool> m_cancelled{false};
    std::atomic<uint64_t> m_copiedBytes{0};
    // The bar counts bytes of the listed sizes, or items when the list gives no sizes.
    std::atomic<uint64_t> m_progress{0};
    std::atomic<uint64_t> m_progressTotal{0};
    std::atomic<bool> m_countItems{false};
    std::atomic<bool> m_barFull{false};
    int m_startDisc = 0;   // the disc the menu was started from: asked for when a file without a disc is missing

    struct KeptFile {
        std::string destination;
        std::string kept;   // where the earlier file waits
    };
    std::vector<KeptFile> m_kept;

    mutable std::mutex m_currentMutex;
    std::string m_currentFile;
};

}  // namespace inst
