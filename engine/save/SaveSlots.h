// The save slot files of one game folder: "<game folder>\Save\data%03d.sav" for slots 0-999.
// Slots are plain files of that folder, never looked up in archives or on the disc. Every write
// replaces a whole file atomically (a failed write leaves the old file); reads take the whole
// file, refusing one over kSaveFileMaxBytes.
//
// Slot numbers: 0-79 the player's (page x 8 + row), 80-87 quick saves (80 newest), 88-91 shown
// on the automatic page, 92 before a return to the title, 93 before a quick load, 94 at the
// previous choice, 95 at the last exit.
#pragma once

#include <cstddef>
#include <string>

#include "engine/save/SaveSlotFile.h"
#include "foundation/Buffer.h"

namespace kuv {

class IFile;

enum : int {
    SAVE_SLOT_PLAYER_COUNT = 80,
    SAVE_SLOT_QUICK_FIRST = 80,
    SAVE_SLOT_QUICK_LAST = 87,
    SAVE_SLOT_RETURN_TITLE = 92,
    SAVE_SLOT_QUICK_LOAD = 93,
    SAVE_SLOT_PREV_CHOICE = 94,
    SAVE_SLOT_EXIT = 95,
    SAVE_SLOT_MAX = 999,
};

class CSaveSlots {
public:
    // gameFolder: logical (CP932, "\"-separated) path of the game folder.
    explicit CSaveSlots(std::string gameFolder = std::string()) : m_gameFolder(std::move(gameFolder)) {}
    void SetGameFolder(std::string gameFolder) { m_gameFolder = std::move(gameFolder); }

    // "<game folder>\Save\data%03d.sav" into buffer; false for a slot outside 0-999 or when
    // the path and its terminator do not fit size.
    bool GetSavePath(int slot, char* buffer, size_t size) const;
    std::string Path(int slot) const;
    // Something is at the slot's path: a save, or what cannot be read as one (a damaged file, a
    // FIFO, a folder, a link to a device), which the slot's readers then refuse.
    bool SaveFileExists(int slot) const;

    // Opens the slot file for reading and writing through the file access layer (no search),
    // making the folder "Save" first; with create, a missing file is made empty. Null for a slot
    // over 999 or when it cannot be opened. The caller closes it through the file access layer.
    IFile* OpenSaveFile(int slot, bool create) const;

    // The whole file. False when missing, unreadable or over kSaveFileMaxBytes.
    bool ReadFile(int slot, std::string& bytes) const;
    // ReadFile, then ParseSaveSlotFile.
    bool Load(int slot, SAVE_SLOT& out) const;
    // Makes the folder "Save" and replaces the slot file with bytes.
    bool WriteFile(int slot, const std::string& bytes) const;

    // A directory block, sized to the block. False as ReadSaveBlockBytes.
    bool ReadSaveBlock(int slot, int block, org::CBuffer& out) const;
    // The block into buffer: false when size is smaller than the block; only the block's bytes
    // are copied.
    bool ReadSaveBlockTo(int slot, int block, void* buffer, size_t size) const;
    // Replaces the comment block of an existing slot file (cut at a character boundary to the
    // block's size), rewriting the file atomically.
    bool SetSaveComment(int slot, const std::string& comment) const;

    // Renames a slot file; with keep an existing destination makes it fail.
    bool MoveSave(int from, int to, bool keep) const;
    bool DeleteSave(int slot) const;

    // The quick-save rotation with bytes as the newest quick save: the bytes are written to a
    // temporary file of the folder first, and only then slot 87 is dropped, 86 .. 80 move one
    // up and the new file becomes slot 80. A failed write leaves all eight slots untouched; a
    // move that fails stops the rotation with every older save still in a slot (false), the new
    // one in slot 80 when that was freed.
    bool RotateQuickSaves(const std::string& bytes) const;
    // What a kill left of a write, at start-up, before anything is saved: a rotation cut short
    // is finished with the new save in slot 80 (the quick slots below the first free one move up
    // one, slot 87 goes only when all eight are taken, so no older save is lost that the
    // rotation would have kept), a new save that does not parse or is no regular file of the
    // folder is removed (a link itself, not what it names), and the temporary files of atomic
    // writes are removed from the folder. False when a new save was left over and could not be
    // placed (it stays for the next start).
    bool RecoverInterruptedWrites() const;

private:
    std::string Folder() const;
    // The new quick save while the rotation makes room for it.
    std::string FreshQuickSavePath() const;

    std::string m_gameFolder;
};

}  // namespace kuv
