// The script's stored state outside the frames: the local and global variable arrays
// (kuv::CSptVariables), the application's event-flag bytes (kuv::CEventFlags) and the record of
// text already read (kuv::CReadTracker). CSptCtrl owns one CSptVariables and one CReadTracker and
// forwards its variable and read-tracking operations to them; the application owns the event
// flags. The save code stores all three through the Save.../Load... blocks below, whose layouts
// are fixed by existing save files (little-endian, no padding).
//
// Nothing here writes sys.sav: a caller that changes a global variable or an event flag writes
// the system save itself when the setter returns true.
#pragma once

#include <cstdint>
#include <list>
#include <string>
#include <unordered_map>

#include "foundation/Archive.h"
#include "foundation/Array.h"
#include "foundation/String.h"
#include "engine/script/ScriptVariables.h"

namespace kuv {

// Variable numbers 0 .. kMaxVariables - 1 exist; writes to others are refused. The growth rule
// never makes an array larger than kMaxVariables entries, and a saved block with more values is
// refused, so a corrupt index or file cannot make an array grow without bound.
constexpr int32_t kMaxVariables = kMaxScriptVariableIndex + 1;

// Entries an array of variables needs so that index is inside it: ((index + 1) / 8) * 8 + 8,
// capped at kMaxVariables; 0 for an index outside 0 .. kMaxVariables - 1.
int32_t VariableArraySize(int32_t index);

// Also the evaluator's view of the variables (IScriptVariables).
class CSptVariables : public IScriptVariables {
public:
    CSptVariables() = default;
    CSptVariables(const CSptVariables&) = delete;
    CSptVariables& operator=(const CSptVariables&) = delete;

    // The value, or 0 for an index outside the array (negative ones included).
    int32_t GetLocal(int32_t index) const { return Get(m_local, index); }
    int32_t GetGlobal(int32_t index) const { return Get(m_global, index); }
    // The same as IScriptVariables: false (value 0) outside the array.
    bool GetLocal(int32_t index, int32_t& value) const override { return Find(m_local, index, value); }
    bool GetGlobal(int32_t index, int32_t& value) const override { return Find(m_global, index, value); }

    // Stores the low 16 bits of value as a signed 16-bit number (40000 reads back as -25536),
    // growing the array as needed. False (and a log line) for an index outside
    // 0 .. kMaxVariables - 1 or when memory runs out; the array is then unchanged.
    bool SetLocal(int32_t index, int32_t value) { return Set(m_local, index, value, "SetLocal"); }
    bool SetGlobal(int32_t index, int32_t value) { return Set(m_global, index, value, "SetGlobal"); }

    int32_t GetLocalCount() const { return m_local.GetCount(); }
    int32_t GetGlobalCount() const { return m_global.GetCount(); }

    // Block: u32 byte length (2 x count), then count int16 values in index order. Used for the
    // global variables of sys.sav and, after its type byte, for chunk 4 of a save slot. False
    // for a null file or a short write.
    bool SaveLocals(org::IArchive* file) const { return SaveBlock(m_local, file); }
    bool SaveGlobals(org::IArchive* file) const { return SaveBlock(m_global, file); }

    // Reads a block starting at its length field from size available bytes; on success *used
    // (when not null) receives the bytes the block takes. Value i replaces variable i (the array
    // grows as for a write; other values are kept; an odd final byte is skipped). Nothing is
    // applied when the length runs past size or the block holds more than kMaxVariables values.
    bool LoadLocals(const void* data, uint32_t size, uint32_t* used)
    {
        return LoadBlock(m_local, data, size, used, "LoadLocals");
    }
    bool LoadGlobals(const void* data, uint32_t size, uint32_t* used)
    {
        return LoadBlock(m_global, data, size, used, "LoadGlobals");
    }

private:
    using Values = org::CArray<int16_t>;

    static int32_t Get(const Values& values, int32_t index);
    static bool Find(const Values& values, int32_t index, int32_t& value);
    static bool Set(Values& values, int32_t index, int32_t value, const char* method);
    // The one growth path of every writer: makes index part of the array by the growth rule.
    static bool GrowFor(Values& values, int32_t index, const char* method);
    static bool SaveBlock(const Values& values, org::IArchive* file);
    static bool LoadBlock(Values& values, const void* data, uint32_t size, uint32_t* used,
                          const char* method);

    Values m_local;
    Values m_global;
};

// Event-flag bytes 0 .. kMaxEventBytes - 1 exist; each holds flags at bits 0-7.
constexpr int32_t kMaxEventBytes = 32768;

class CEventFlags {
public:
    CEventFlags() = default;
    CEventFlags(const CEventFlags&) = delete;
    CEventFlags& operator=(const CEventFlags&) = delete;

    // Sets bit of byte index; the array grows to index + 2 bytes (capped at kMaxEventBytes) when
    // index is not below the count. False (and a log line) for an index outside
    // 0 .. kMaxEventBytes - 1 or a bit outside 0-7: nothing grows and nothing is set.
    bool SetEventFlag(int32_t index, int32_t bit);
    bool IsEventFlag(int32_t index, int32_t bit) const;
    // The byte, or 0 outside the array.
    uint8_t GetByte(int32_t index) const;
    int32_t GetCount() const { return m_bytes.GetCount(); }

    // Block: u32 count, then the bytes in index order (the event flags of sys.sav). False for a
    // null file or a short write.
    bool SaveBlock(org::IArchive* file) const;
    // Reads a block starting at its count from size available bytes; *used as for the variables.
    // Byte i replaces flag byte i. Nothing is applied when the count runs past size or exceeds
    // kMaxEventBytes.
    bool LoadBlock(const void* data, uint32_t size, uint32_t* used);

private:
    bool GrowTo(int32_t count);

    org::CArray<uint8_t> m_bytes;
};

struct READ_LABEL {
    org::CString label;
    int maximum = 0;   // highest step count reached after this label
};

struct READ_SCRIPT {
    org::CString name;
    std::list<READ_LABEL> labels;   // in order of creation

    // The first record of label (length bytes), or null.
    READ_LABEL* Find(const char* label, uint32_t length);
    // Appends a record and indexes it when it is the first of its label.
    READ_LABEL& Append(READ_LABEL record);

private:
    // First record per label text: scripts with thousands of labels stay fast to look up.
    std::unordered_map<std::string, READ_LABEL*> m_first;
};

// Read tracking: for each label of each script, how far the player has ever read past it. After
// a label the first decoded line has step count 1, the second 2, ...; a line with count k counts
// as read when an earlier visit started decoding at least the line after it.
class CReadTracker {
public:
    CReadTracker() = default;
    CReadTracker(const CReadTracker&) = delete;
    CReadTracker& operator=(const CReadTracker&) = delete;

    // Called at the start of every decoded line: the current record's maximum takes the step
    // counter when that is larger, then the counter advances.
    void CountStep();
    // Closes the current record (maximum = the larger of it and the step counter), resets the
    // counter and makes FindReadLabel(scriptName, label) current. The caller stores the label
    // (empty for null) as its frame's label. Always true.
    bool SetLabel(const char* scriptName, const char* label);
    // True when there is a current record and its maximum >= the step counter.
    bool IsRead() const;

    // The first script record named scriptName (exact bytes; null reads as empty), appended when
    // none. With a null label its first label record, or a new one with an empty label when it
    // has none; otherwise the first record with that label, appended with maximum 0 when none.
    READ_LABEL* FindReadLabel(const char* scriptName, const char* label);

    int GetStepCounter() const { return m_step; }
    // For frames left and returned to, and for a restored save.
    void SetStepCounter(int step) { m_step = step; }
    const READ_LABEL* GetCurrentRecord() const { return m_current; }
    const std::list<READ_SCRIPT>& GetScripts() const { return m_scripts; }

    // READ_TABLE block: per script record, byte 1, u32 length, name; then per label record,
    // byte 2, u32 length, label, u32 maximum; finally byte 255. Nothing at all without script
    // records. False for a null file or a short write.
    bool SaveReadTable(org::IArchive* file) const;
    // Parses a whole READ_TABLE block and appends its records to those that exist (nothing is
    // merged; two records of one name both stay). False, with nothing appended, for null data,
    // size <= 0, an unknown item byte, a label before the first script, an item that does not
    // fit or a block without its end byte.
    bool LoadReadTable(const void* data, int32_t size);

private:
    std::list<READ_SCRIPT> m_scripts;
    READ_LABEL* m_current = nullptr;
    int m_step = 0;
};

}  // namespace kuv
