// A save slot file "Save\dataNNN.sav" in memory: what the save/load sheet shows without loading
// (directory blocks) and what restores a game (body chunks). The layout is fixed by existing
// files (little-endian, CP932 text without terminators):
//   header (80 bytes): "DATAFILE" padded to 16 bytes, u32 body offset, five directory entries
//     {u32 block id, u32 offset, u32 size}; an unwritten block keeps id 5, offset 0, size 0.
//   blocks 0-4: save time (SYSTEMTIME), 100 x 75 BGRA thumbnail, title, 256-byte comment,
//     backlog (per entry u32 length + text, u32 length + voice file).
//   body: SYSTEMTIME; chunks 4 (locals), 0 (image slots), 2 (script position), 3 (choice
//     button image and buttons), 6 (sounds), 7 (pending input); end byte 255.
// Building and parsing touch no file and nothing of the running game: a file is parsed whole
// into a SAVE_SLOT before anything is restored from it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kuv {

constexpr uint32_t kSaveHeaderBytes = 80;
constexpr int kSaveBlockCount = 5;
enum : int { SAVE_BLOCK_TIME = 0, SAVE_BLOCK_THUMBNAIL = 1, SAVE_BLOCK_TITLE = 2, SAVE_BLOCK_COMMENT = 3,
             SAVE_BLOCK_BACKLOG = 4 };
constexpr int32_t kSaveThumbnailWidth = 100;
constexpr int32_t kSaveThumbnailHeight = 75;
constexpr uint32_t kSaveThumbnailBytes = kSaveThumbnailWidth * kSaveThumbnailHeight * 4;
constexpr uint32_t kSaveCommentBytes = 256;
// What the save writer puts of the message text into the comment block: two zero bytes always
// remain after it.
constexpr uint32_t kSaveCommentTextBytes = 254;
// The image slots a save can hold (chunk 0's slot number is below this).
constexpr int kSaveImageSlots = 16;
// Options of a saved choice: one per button index 0-254.
constexpr uint32_t kSaveMaxChoices = 255;
// The longest image file name chunk 0 holds; the writer stores a longer one as empty, so a file
// with a longer one was not written by it.
constexpr uint32_t kSaveImageNameMaxBytes = 259;
// Larger files are refused unread: a real save is a few tens of KiB (the thumbnail, 128 backlog
// messages and the scene's names).
constexpr uint64_t kSaveFileMaxBytes = 16u * 1024 * 1024;

// The Windows SYSTEMTIME layout: eight u16.
struct SAVE_TIME {
    uint16_t year = 0, month = 0, dayOfWeek = 0, day = 0, hour = 0, minute = 0, second = 0, milliseconds = 0;
};

struct SAVE_BACKLOG_ENTRY {
    std::string text;    // as shown: speaker part and markup included
    std::string voice;   // empty when the message had none
};

// Chunk 0: one image slot of the scene.
struct SAVE_IMAGE {
    uint8_t slot = 0;       // below kSaveImageSlots
    uint8_t drawn = 0;      // 1: part of the current picture
    int16_t x = 0, y = 0;   // the slot record's position
    uint16_t width = 0, height = 0;
    uint8_t rate = 255;
    int32_t value = 0;      // the slot record's variant mask
    std::string fileName;   // name and extension, no folder
};

// Chunk 2: where the script stands.
struct SAVE_POSITION {
    std::string frameBlock;   // the script control's frame-stack block, as it wrote it
    uint8_t mesWndOpen = 0;
    int32_t steps = 0;        // steps since the current label, minus one (0 when not positive)
    uint8_t zoomAllowed = 0;
    std::string label;        // the current frame's label
    std::string text;         // the message window's current text
};

// A chunk-3 button record.
struct SAVE_CHOICE_BUTTON {
    uint8_t index = 0;        // at most 254
    int16_t x = 0, y = 0;
    uint8_t enabled = 1;
    std::string caption;
};

// Chunk 6: one loaded sound.
struct SAVE_SOUND {
    uint8_t slot = 0;
    uint8_t looping = 0;
    uint8_t playing = 0;
    uint8_t channel = 0;
    std::string file;    // empty for two-part music
    std::string intro;
    std::string loop;
};

struct SAVE_SLOT {
    // Directory. A file without the "DATAFILE" header is a bare body: it has no blocks, and
    // loading it leaves title and backlog alone.
    bool hasHeader = true;
    bool hasBlock[kSaveBlockCount] = {true, true, true, true, true};
    SAVE_TIME time;
    std::vector<uint8_t> thumbnail;   // kSaveThumbnailBytes when present
    std::string title;
    std::string comment;              // up to kSaveCommentBytes, trailing zero bytes dropped
    std::vector<SAVE_BACKLOG_ENTRY> backlog;

    // Body.
    SAVE_TIME bodyTime;
    std::vector<std::string> locals;   // each chunk 4's int16 values as stored
    std::vector<SAVE_IMAGE> images;
    bool hasPosition = false;
    SAVE_POSITION position;
    bool hasChoice = false;            // chunk 3's first record
    std::string choiceGraphic;
    std::vector<SAVE_CHOICE_BUTTON> choiceButtons;
    std::vector<SAVE_SOUND> sounds;
    uint8_t choiceActive = 0;          // chunk 7
    std::vector<std::string> choiceLabels;
    uint8_t waiting = 0;
};

// The file's bytes: header, the blocks marked present, the body and the end byte.
std::string BuildSaveSlotFile(const SAVE_SLOT& slot);

// Parses a whole file. False for anything that is not a complete save: shorter than any field
// it announces, a chunk of an unexpected type where chunk 7 or the end byte must stand, an image
// slot of 16 or more, a choice button index of 255, a count or size that runs past its chunk or
// the file (or, for a sound, does not match its names), an image name longer than
// kSaveImageNameMaxBytes, a choice of more than kSaveMaxChoices options, a directory entry
// outside the file or with a wrong size, a file over kSaveFileMaxBytes. Also refused is whatever
// the writer never makes: no frame or more than kMaxSptFrames, a frame without script name, a
// second chunk 4 or one over kMaxVariables values, an image slot, a button index or a sound
// number of a channel twice, a sound channel of 4 or more, and any file name it carries (script,
// picture, button image, sound, a backlog entry's voice, the voice of the shown text) that is not
// StaysInsideFolder: a save names only files of the game folder and its archives, so nothing
// elsewhere is opened because of one. Bytes after the end byte are ignored; of the backlog block
// only the newest CBackLog::kLimit entries are kept (the store would drop the others). out is
// only complete on true.
bool ParseSaveSlotFile(const void* data, uint64_t size, SAVE_SLOT& out);

// Block access on a file's bytes through its directory. False without a "DATAFILE" header, for
// a block that was not written or one that lies outside the data.
bool ReadSaveBlockBytes(const std::string& file, int block, std::string& out);
// Replaces the comment block keeping its size: comment cut at a character boundary to the
// block, zero-padded. False when the file has no comment block.
bool ReplaceSaveComment(std::string& file, const std::string& comment);

// The longest prefix of text of at most maxBytes bytes that does not split a double-byte
// character (CP932).
std::string CutAtCharBoundary(const std::string& text, size_t maxBytes);

}  // namespace kuv
