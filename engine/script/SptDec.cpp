/*
 * Blanks the comments of a script text and decodes the text in place, one line per NextCmd call.
 * Initialize builds the command list and SetText hands over the buffer; both must come before
 * NextCmd can run a command. NextCmd skips comment and empty lines, tries the command list first
 * and otherwise goes by the first byte to a label, an assignment, a call or a message. The read
 * pointer, the line start and the jumped flag are shared state: a handler that moves the position
 * sets the flag, and the decoder then leaves out its own step to the next line.
 */
#include "engine/script/SptDec.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>

#include "engine/BuildSettings.h"
#include "engine/ErrLog.h"
#include "engine/script/Eval.h"
#include "engine/script/SptArgs.h"
#include "engine/script/Variables.h"
#include "foundation/Binary.h"
#include "platform/HostPath.h"
#include "platform/Sjis.h"

namespace kuv {

using sptargs::FindLineEnd;
using sptargs::SkipSpaces;

namespace {

// A line comment starts here (";", "//" or "*"), compared at p itself.
bool StartsLineComment(const char* p)
{
    return p[0] == ';' || p[0] == '*' || (p[0] == '/' && p[1] == '/');
}

// The counted-buffer view of comment blanking: the text ends at length or at the first NUL.
class CCommentBlanker {
public:
    CCommentBlanker(char* text, uint32_t length) : m_text(text), m_length(length) {}

    // Quotes are tested before comment starts, so in BG "a;b" ;x the first semicolon stays and the
    // second is blanked together with the x. A quoted stretch may run over line ends, since just
    // its closing quote or the end of the text stops it.
    void Run()
    {
        uint32_t i = 0;
        while (!AtEnd(i)) {
            const char c = m_text[i];
            if (c == '"') {
                i = SkipQuoted(i);
            } else if (c == '/' && ByteAt(i + 1) == '*') {
                i = BlankBlock(i);
            } else if (c == ';' || c == '*' || (c == '/' && ByteAt(i + 1) == '/')) {
                i = BlankToLineEnd(i);
            } else {
                i += CharLength(i);
            }
        }
    }

private:
    bool AtEnd(uint32_t i) const { return i >= m_length || m_text[i] == '\0'; }
    char ByteAt(uint32_t i) const { return i < m_length ? m_text[i] : '\0'; }
    bool IsCRLF(uint32_t i) const { return ByteAt(i) == '\r' && ByteAt(i + 1) == '\n'; }
    // A double-byte character counts as one unit unless its second byte is missing or cannot
    // follow a lead byte (a line end after a lone lead byte stays a line end).
    uint32_t CharLength(uint32_t i) const { return static_cast<uint32_t>(plat::CharSize(m_text, i, m_length)); }
    // Writes as many spaces as the character has bytes, so the offsets of everything behind a
    // comment stay the same.
    uint32_t Blank(uint32_t i)
    {
        const uint32_t n = CharLength(i);
        for (uint32_t k = 0; k < n; ++k) m_text[i + k] = ' ';
        return i + n;
    }

    // i is the opening quote; returns the position after the closing one (or the end).
    uint32_t SkipQuoted(uint32_t i) const
    {
        ++i;
        while (!AtEnd(i) && m_text[i] != '"') i += CharLength(i);
        return AtEnd(i) ? i : i + 1;
    }
    // Blanks up to the CR LF of the line, which stays.
    uint32_t BlankToLineEnd(uint32_t i)
    {
        while (!AtEnd(i) && !IsCRLF(i)) i = Blank(i);
        return i;
    }
    // i is the "/" of "/*": blanks to the "*" of the first "*/", which then starts a line
    // comment, so the rest of the closing line goes too.
    uint32_t BlankBlock(uint32_t i)
    {
        // Both opening bytes go first, so the star of the opener cannot also serve as the start of
        // the closing pair. A CR LF inside the block is blanked as well, which joins the lines it
        // spans into one.
        i = Blank(Blank(i));
        while (!AtEnd(i) && !(m_text[i] == '*' && ByteAt(i + 1) == '/')) i = Blank(i);
        return BlankToLineEnd(i);
    }

    char* m_text;
    uint32_t m_length;
};

}  // namespace

CSptDec::~CSptDec() = default;

bool CSptDec::StripComment(char* text, uint32_t length)
{
    if (text == nullptr) return false;
    CCommentBlanker(text, length).Run();
    return true;
}

bool CSptDec::Initialize()
{
    const int count = GetCmdCount();
    if (count <= 0) {
        WriteErrLog("CSptDec nCmdCnt = 0\n");
        return false;
    }
    std::unique_ptr<CMD_LIST[]> list(new (std::nothrow) CMD_LIST[count]);
    if (!list) {
        WriteErrLog("new CMD_LIST[%d]\n", count);
        return false;
    }
    for (int i = 0; i < count; ++i) {
        // An unused index keeps its entry: position i in the list must stay index i of the table,
        // because the result of FindCmd goes straight to CMD_Proc.
        const char* name = GetCmdName(i);
        list[i].name.SetString(name != nullptr ? name : "");
        list[i].flag = GetCmdFlag(i);
    }
    m_pCmdList = std::move(list);
    m_cmdCount = count;
    return true;
}

int CSptDec::FindCmd(const char* text, const CMD_LIST* list, int count, const char** args)
{
    if (text == nullptr || list == nullptr) return -1;
    // Entries are tried in table order and the first match wins. For the text BG 0,1 and the name
    // BG the length is 2, the blank at byte 2 ends the word and args is set to the 0 at byte 3.
    for (int i = 0; i < count; ++i) {
        const int length = list[i].name.GetStrLength();
        if (length <= 0) continue;
        if (plat::CompareNoCaseN(list[i].name.GetBuf(), text, static_cast<size_t>(length)) != 0) {
            continue;
        }
        // The name must end at a blank or the line end, so "BG" never takes "BG2 ...".
        const char* after = text + length;
        if (!CBinary::IsBlank(after) && !CBinary::IsCRLF(after)) continue;
        const char* first = CBinary::SkipBlank(after, -1);
        if (first == nullptr) continue;
        if (args != nullptr) *args = first;
        return i;
    }
    return -1;
}

bool CSptDec::SetText(char* text, uint32_t size)
{
    // Everything about the old text goes first, the label index too because its offsets belong to
    // that text. If the new text is refused there is no position, and the next NextCmd fails.
    m_pText = nullptr;
    m_textLength = 0;
    m_labelLines.clear();
    m_labelsIndexed = false;
    ClearPosition();
    if (text == nullptr) return false;
    // Later scans run without a length check, so a NUL inside the given size is a condition for
    // taking the buffer. The buffer is not copied and must stay in place while it is decoded.
    const void* terminator = std::memchr(text, '\0', size);
    if (terminator == nullptr) return false;
    m_pText = text;
    m_textLength = static_cast<uint32_t>(static_cast<const char*>(terminator) - text);
    SetPosition(0);
    return true;
}

bool CSptDec::SetPosition(uint32_t offset)
{
    if (m_pText == nullptr || offset >= m_textLength) return false;
    m_pNowBuff = m_pText + offset;
    m_pLineStart = m_pNowBuff;
    // Tells RunCommand that its handler chose the position, so it must not go on to the line after
    // the arguments.
    m_jumped = 1;
    return true;
}

void CSptDec::ClearPosition()
{
    m_pNowBuff = nullptr;
    m_pLineStart = nullptr;
    // Counts as a jump too: RunCommand would otherwise step to the next line and undo the cleared
    // position.
    m_jumped = 1;
}

int64_t CSptDec::GetLineStartOffset() const
{
    return m_pLineStart != nullptr && m_pText != nullptr ? m_pLineStart - m_pText : -1;
}

int64_t CSptDec::GetReadOffset() const
{
    return m_pNowBuff != nullptr && m_pText != nullptr ? m_pNowBuff - m_pText : -1;
}

int64_t CSptDec::FindLabel(const char* label) const
{
    if (label == nullptr || m_pText == nullptr) return -1;
    // One pass over the text finds every label line; later jumps look the name up.
    if (!m_labelsIndexed) {
        for (const char* line = m_pText; line != nullptr; line = CBinary::NextLine(line)) {
            const char* open = SkipSpaces(line);
            if (*open != '[') continue;
            const char* close = open + 1;
            // The scan steps by whole characters because the byte value of the closing bracket
            // also occurs as the second byte of Shift-JIS characters.
            while (*close != '\0' && *close != ']' && !CBinary::IsCRLF(close)) {
                close = CBinary::NextChar(close);
            }
            if (*close != ']') continue;
            // emplace keeps an existing entry, so of two labels with the same name the first one
            // counts. If the text starts with a, CR, LF, two blanks and [x], the second line
            // starts at 3 and x is stored with offset 5.
            m_labelLines.emplace(std::string(open + 1, close), static_cast<uint32_t>(open - m_pText));
        }
        m_labelsIndexed = true;
    }
    const auto found = m_labelLines.find(label);
    return found != m_labelLines.end() ? static_cast<int64_t>(found->second) : -1;
}

bool CSptDec::MoveToNextLine()
{
    const char* next = CBinary::NextLine(m_pNowBuff);
    if (next == nullptr) {
        WriteErrLog("CSptDec::NextCmd(){ m_pNowBuff = CBinary::NextLine( m_pNowBuff ) == NULL }\n");
        return false;
    }
    m_pNowBuff = next;
    m_pLineStart = next;
    return true;
}

int CSptDec::NextCmd()
{
    if (m_pNowBuff == nullptr || *m_pNowBuff == '\0') {
        WriteErrLog("CSptDec::NextCmd(){ IsEffective( m_pNowBuff ) == false }\n");
        return -1;
    }
    m_jumped = 0;
    // Taken before comments and empty lines are skipped: resuming at this offset skips them again
    // and reaches the same command.
    m_pLineStart = m_pNowBuff;
    // Counts once per call, so the comment and empty lines passed by the loop below add no steps
    // of their own.
    if (m_host != nullptr) m_host->OnCountStep();

    while (StartsLineComment(m_pNowBuff) || CBinary::IsCRLF(m_pNowBuff)) {
        const char* next = CBinary::NextLine(m_pNowBuff);
        if (next == nullptr) {
            WriteErrLog("CSptDec::NextCmd(){ m_pNowBuff = CBinary::NextLine( m_pNowBuff ) == NULL }\n");
            return -1;
        }
        m_pNowBuff = next;
    }
    const char* first = CBinary::SkipBlank(m_pNowBuff, -1);
    if (first == nullptr) {
        WriteErrLog("CSptDec::NextCmd(){ m_pNowBuff = CBinary::SkipBlank( m_pNowBuff ) == NULL ) }\n");
        return -1;
    }
    m_pNowBuff = first;

    const char* args = nullptr;
    // The command list goes first, so a line that starts with a command name and a blank runs as
    // that command, even if it was meant as a message.
    const int index = FindCmd(first, m_pCmdList.get(), m_cmdCount, &args);
    if (index >= 0) {
        m_pNowBuff = args;
        return RunCommand(index);
    }
    switch (*first) {
    case '[':
        OnLabel();
        return MoveToNextLine() ? 0 : -1;
    case '@':
        if (Assign() < 0) {
            WriteErrLog("CSptDec::NextCmd(){ Assign() == false }\n");
            return -1;
        }
        return MoveToNextLine() ? 0 : -1;
    case '#':
        return CallGlobal();
    default:
        return Message();
    }
}

int CSptDec::RunCommand(int index)
{
    Trace("run : %s(", m_pCmdList[index].name.GetBuf());
    // Where the arguments began: the readers may leave the pointer anywhere (or null).
    const char* arguments = m_pNowBuff;
    if (!CMD_Proc(index)) {
        WriteErrLog("CSptDec::NextCmd(){ CMD_Proc( %d ) == false }\n", index);
        return -1;
    }
    Trace(" )\n");
    // After a jump the handler's position stands, even a null one, which makes the next call fail.
    if (m_jumped == 0) {
        m_pNowBuff = CBinary::NextLine(arguments);
        if (m_pNowBuff == nullptr) {
            WriteErrLog("CSptDec::NextCmd(){ m_pNowBuff == NULL }\n");
            return -1;
        }
    }
    m_pLineStart = m_pNowBuff;
    return m_pCmdList[index].flag != 0 ? 1 : 0;
}

void CSptDec::OnLabel()
{
    const char* open = m_pNowBuff;
    const char* close = open + 1;
    while (*close != '\0' && *close != ']' && !CBinary::IsCRLF(close)) close = CBinary::NextChar(close);
    if (*close != ']') return;
    const std::string name(open + 1, close);
    if (m_host != nullptr) m_host->OnLabel(name.c_str());
}

int CSptDec::Assign()
{
    // For @G12 = 3+4 the G selects the global variables, index becomes 12, the expression is 3+4
    // and the value 7 is stored. A lower-case g is not taken as the prefix.
    const char* p = m_pNowBuff + 1;
    const bool global = *p == 'G';
    if (global) ++p;
    int index = 0;
    p = sptargs::ReadLineInt(p, index);
    p = SkipSpaces(p);
    if (*p != '=') return 1;
    p = SkipSpaces(p + 1);
    const std::string expression(p, FindLineEnd(p));

    if (m_variables == nullptr) {
        WriteErrLog("CSptDec::Assign(){ m_variables == NULL }\n");
        return -1;
    }
    int32_t value = 0;
    CEval2 eval(expression.c_str(), *m_variables);
    const EVAL_RESULT result = eval.Evaluate(value);
    if (result == EVAL_EMPTY) return 1;
    // A bad expression (division by zero, overflow, too long) fails the line; the evaluator has
    // logged why.
    if (result == EVAL_ERROR) return -1;
    const bool stored = global ? m_variables->SetGlobal(index, value) : m_variables->SetLocal(index, value);
    if (!stored) return -1;
    if (global && m_host != nullptr) m_host->OnGlobalAssigned();
    Trace("@%d = %d(%s)\r\n", index, value, expression.c_str());
    return 1;
}

int CSptDec::CallGlobal()
{
    const char* begin = m_pNowBuff + 1;
    const char* end = begin;
    while (*end != '\0' && *end != ' ' && *end != '\t' && *end != '\r' && *end != '\n') {
        end = CBinary::NextChar(end);
    }
    if (*end == '\0') return -1;
    const char* next = CBinary::NextLine(end);
    if (next == nullptr) return -1;
    const std::string name(begin, end);
    // The following line is where the call returns to.
    m_pNowBuff = next;
    // Moved before the host is asked: a host that keeps the line start as its return offset then
    // gets the following line and not this call, which would run again.
    m_pLineStart = next;
    if (m_host == nullptr || !m_host->OnCallGlobal(name.c_str())) m_pNowBuff = nullptr;
    return m_pNowBuff != nullptr ? 0 : -1;
}

int CSptDec::Message()
{
    const char* end = FindLineEnd(m_pNowBuff);
    if (*end == '\0') return -1;
    // A line of blanks only: the next call skips its CR LF, so it costs one tick.
    if (end == m_pNowBuff) return 0;
    const std::string text(m_pNowBuff, end);
    if (m_host != nullptr) m_host->OnMessage(text.c_str(), static_cast<int>(text.size()));
    // Steps over CR and LF. The position is set after OnMessage has returned, so a position the
    // host sets during that call would be overwritten.
    m_pNowBuff = end + 2;
    m_pLineStart = m_pNowBuff;
    Trace(" mes = %s\n", text.c_str());
    return 0;
}

void CSptDec::Trace(const char* format, ...)
{
    if (!IsDebug() && m_traceSink == nullptr) return;
    va_list args;
    va_start(args, format);
    va_list copy;
    // The first vsnprintf uses up its argument list while measuring, so it gets a copy and the
    // real list is left for the writing pass.
    va_copy(copy, args);
    const int length = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string text(length > 0 ? static_cast<size_t>(length) : 0, '\0');
    if (length > 0) std::vsnprintf(&text[0], text.size() + 1, format, args);
    va_end(args);

    if (m_traceSink != nullptr) {
        *m_traceSink += text;
        return;
    }
    // Created empty by the first trace of a run, then appended to.
    static FILE* file = plat::OpenFile("CmdLog.txt", "wb");
    if (file == nullptr) return;
    std::fwrite(text.data(), 1, text.size(), file);
    std::fflush(file);
}

}  // namespace kuv
