// org::CTextFile: a text file held as an array of lines (CP932 bytes, without their line ends).
// Lines end at CR LF, a lone CR or a lone LF; the second byte of a double-byte character never
// ends a line. Saving writes every line followed by CR LF and replaces the file atomically.
#pragma once

#include <vector>

#include "foundation/Archive.h"
#include "foundation/String.h"

namespace org {

class CTextFile {
public:
    CTextFile() = default;
    CTextFile(const CTextFile&) = delete;
    CTextFile& operator=(const CTextFile&) = delete;
    virtual ~CTextFile();

    // Clears, then reads the stream from its position to its end and splits it into lines; the
    // archive's name becomes the file name. False for a null archive or stream, or a short read.
    virtual bool Read(CArchive* archive);
    // Opens the file (modes of foundation/File.h) and reads it; Read's result.
    virtual bool Load(const char* name, int mode);
    // Deletes every line and forgets the file name.
    virtual void Clear();
    // Writes every line followed by CR LF to a temporary file beside the target and renames it
    // over the target. Only the write modes (2 and 4) save. False, with the old file left as it
    // was, when anything fails.
    virtual bool Save(const char* name, int mode);
    // False for an index outside [0, count); otherwise removes that line.
    virtual bool DeleteLine(int index);
    // Appends a copy of the text (a null text gives a null line).
    virtual bool AddLine(const char* text);
    // False for an index outside [0, count) or a null text; otherwise replaces the line's text.
    virtual bool SetLine(int index, const char* text);

    int GetLineCount() const { return static_cast<int>(m_lines.size()); }
    // The line at index, or null outside [0, count).
    const CString* GetLine(int index) const;
    const CString& GetFileName() const { return m_fileName; }

protected:
    // Empties the line array and keeps the file name.
    void ClearLines();

private:
    std::vector<CString> m_lines;
    CString m_fileName;
};

}  // namespace org
