// CSptDec: reads a loaded script text one line at a time. It blanks comments at load, decodes
// command, label, assignment, call and message lines, looks commands up in the command list the
// command table supplies (through the four table operations a derived class implements) and
// offers the command handlers their argument readers.
//
// The text is a buffer that ends in a NUL; a line ends only at CR LF. The decoder works in place:
// it copies nothing but message texts, label names and expressions. Whatever it cannot do itself
// (read tracking, labels, calls into the common script, message output, writing the system save)
// goes to the host.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "foundation/String.h"

namespace kuv {

class CSptVariables;

// What the decoder asks of the script control and the application.
class ISptDecHost {
public:
    virtual ~ISptDecHost() = default;
    // At the start of every decoded line (read tracking).
    virtual void OnCountStep() = 0;
    // A label line "[name]" was decoded; name may be empty.
    virtual void OnLabel(const char* name) = 0;
    // A "#name" line: call label name of the common script. The decoder's position has already
    // moved to the following line (where the call returns to); the host may replace the text and
    // position. False fails the line.
    virtual bool OnCallGlobal(const char* name) = 0;
    // A message line: length bytes of text, followed by a NUL.
    virtual void OnMessage(const char* text, int length) = 0;
    // A global variable was assigned: the system save is written at once.
    virtual void OnGlobalAssigned() = 0;
};

// One entry of the command list: the name and whether the next line runs in the same tick.
struct CMD_LIST {
    org::CString name;
    uint8_t flag = 0;
};

class CSptDec {
public:
    CSptDec() = default;
    virtual ~CSptDec();
    CSptDec(const CSptDec&) = delete;
    CSptDec& operator=(const CSptDec&) = delete;

    // The command table, supplied by the derived class. GetCmdName may return null for an unused
    // index; CMD_Proc runs a handler, which reads its arguments through GetNum/GetString/GetVarNo.
    virtual bool CMD_Proc(int index) = 0;
    virtual const char* GetCmdName(int index) const = 0;
    virtual uint8_t GetCmdFlag(int index) const = 0;
    virtual int GetCmdCount() const = 0;

    // Builds the command list from the table operations. False (and a log line) for an empty
    // table.
    bool Initialize();
    int GetCmdListCount() const { return m_cmdCount; }

    // Decodes and executes one line: 1 = go on in the same tick, 0 = end the tick, -1 = error.
    int NextCmd();

    // Argument readers for the command handlers (see SptArgs.cpp). Each fails when the argument
    // list of the line is used up.
    bool GetNum(int& value);
    bool GetString(org::CString& value);
    bool GetVarNo(int& index);

    // Blanks the comments of a loaded script in place with spaces: ";", "//" and "*" to the line
    // end, "/*" to the first "*/" and the rest of that line; quoted stretches are left alone. The
    // length never changes, CR LF of line comments stays, and blanking twice changes nothing.
    // Scans at most length bytes and stops at the first NUL (so the terminator is never lost).
    static bool StripComment(char* text, uint32_t length);

    // The first entry of list[0 .. count - 1] whose name (ASCII case folded) starts the text and
    // is followed by a blank or CR LF with something non-blank after it; *args (when not null)
    // then receives the first non-blank byte after the name. -1 when none matches.
    static int FindCmd(const char* text, const CMD_LIST* list, int count, const char** args);

    // The text to decode: size bytes at text, which must hold a NUL (the text ends at the first
    // one). The position is set to the start. False for a null text or one without a NUL.
    bool SetText(char* text, uint32_t size);
    const char* GetText() const { return m_pText; }
    uint32_t GetTextLength() const { return m_textLength; }

    // Moves decoding to byte offset of the text (line start and read pointer) and sets the jumped
    // flag. False, with nothing changed, for an offset at or past the end of the text.
    bool SetPosition(uint32_t offset);
    // Makes the read pointer null (a failed frame change): the next line fails.
    void ClearPosition();
    // Offset of the start of the line being executed, or -1 when there is no position.
    int64_t GetLineStartOffset() const;
    // Offset of the read pointer, or -1 when it is null.
    int64_t GetReadOffset() const;

    // Offset of the "[" of the first label line "[label]" of the text: a line whose first
    // non-blank byte is "[" and whose name up to the first "]" of the line is exactly label.
    // -1 when there is none (or for a null label).
    int64_t FindLabel(const char* label) const;

    void SetHost(ISptDecHost* host) { m_host = host; }
    void SetVariables(CSptVariables* variables) { m_variables = variables; }
    bool IsJumped() const { return m_jumped != 0; }

    // The command trace "CmdLog.txt", written only in debug builds. A test may capture the trace
    // text instead (null stops it).
    void Trace(const char* format, ...) __attribute__((format(printf, 2, 3)));
    void SetTraceSinkForTesting(std::string* sink) { m_traceSink = sink; }

private:
    void OnLabel();
    // 1 = done (or ignored as malformed), -1 = the assignment failed.
    int Assign();
    int RunCommand(int index);
    int CallGlobal();
    int Message();
    // Moves read pointer and line start to the next line; false (and the log line) when none.
    bool MoveToNextLine();
    // After a value has been read up to p: the read pointer goes past the next comma of the line,
    // or becomes null when the line (or a ";") ends first.
    void NextArgument(const char* p);

    char* m_pText = nullptr;
    uint32_t m_textLength = 0;   // bytes before the NUL
    const char* m_pLineStart = nullptr;
    const char* m_pNowBuff = nullptr;
    uint8_t m_jumped = 0;
    std::unique_ptr<CMD_LIST[]> m_pCmdList;
    int m_cmdCount = 0;
    ISptDecHost* m_host = nullptr;
    CSptVariables* m_variables = nullptr;
    std::string* m_traceSink = nullptr;
    // Offset of the first label line of each name, built on the first search in a text.
    mutable std::unordered_map<std::string, uint32_t> m_labelLines;
    mutable bool m_labelsIndexed = false;
};

}  // namespace kuv
