/*
 * Splits a text file into an array of lines, edits them by index in memory and joins them again to
 * save. Load opens the file, wraps it in an archive and hands it to Read, which takes the rest of
 * the stream as one block and cuts it at each LineEnd. Edits reach the disk only through Save,
 * which writes to the name it is given and not to the remembered one.
 */
#include "foundation/TextFile.h"

#include <climits>
#include <string>

#include "foundation/Buffer.h"
#include "platform/HostPath.h"
#include "platform/Sjis.h"

namespace org {

namespace {

constexpr char kCR = 0x0D;
constexpr char kLF = 0x0A;

// End of the line starting at start: the next CR or LF that is not the second byte of a
// double-byte character (CR and LF never are, so a lone lead byte before them ends its line).
uint32_t LineEnd(const char* block, uint32_t length, uint32_t start)
{
    uint32_t i = start;
    while (i < length && block[i] != kCR && block[i] != kLF) i += static_cast<uint32_t>(plat::CharSize(block, i, length));
    return i;
}

}  // namespace

CTextFile::~CTextFile()
{
    CTextFile::Clear();
}

bool CTextFile::Read(CArchive* archive)
{
    // The qualified call runs this class's Clear even when a derived class overrides it.
    CTextFile::Clear();
    if (archive == nullptr || archive->GetStream() == nullptr) return false;
    IArchive& stream = *archive->GetStream();

    const uint32_t length = stream.GetLength();
    const uint32_t position = stream.GetPosition();
    // A position at or past the end gives 0 instead of a wrapped, huge count.
    const uint32_t remaining = position < length ? length - position : 0;
    CBuffer block;
    if (!block.Alloc(remaining)) return false;
    if (remaining > 0 && stream.Read(block.GetBuffer(), remaining) != remaining) return false;

    const char* bytes = block.GetBuffer();
    uint32_t i = 0;
    // "a", CR LF, CR LF, "b" gives the lines "a", "" and "b". A line end at the very end of the
    // block adds no empty line after it.
    while (i < remaining) {
        const uint32_t end = LineEnd(bytes, remaining, i);
        // Indexes and GetLineCount are int, so the array must not outgrow INT_MAX.
        if (m_lines.size() >= static_cast<size_t>(INT_MAX)) {
            CTextFile::Clear();
            return false;
        }
        m_lines.emplace_back();
        if (!m_lines.back().Set(bytes + i, end - i)) {
            CTextFile::Clear();
            return false;
        }
        i = end;
        // One CR, then one LF: CR LF, a lone CR and a lone LF each end one line; LF CR is two.
        if (i < remaining && bytes[i] == kCR) ++i;
        if (i < remaining && bytes[i] == kLF) ++i;
    }
    // The name is set last, so a failed Read leaves it cleared.
    m_fileName = archive->GetName();
    return true;
}

bool CTextFile::Load(const char* name, int mode)
{
    CTextFile::Clear();
    CFile file;
    if (!file.Open(name, mode)) return false;
    CArchive archive(std::make_unique<CArchiveFile2>(&file), name);
    // Read is virtual, so a derived class's version is used. The archive works on the local file
    // through a pointer and is therefore closed first.
    const bool ok = Read(&archive);
    archive.Close();
    file.Close();
    return ok;
}

void CTextFile::Clear()
{
    ClearLines();
    m_fileName.Free();
}

void CTextFile::ClearLines()
{
    m_lines.clear();
    m_lines.shrink_to_fit();
}

bool CTextFile::Save(const char* name, int mode)
{
    if (name == nullptr || (mode != kOpenWrite && mode != kOpenReadWrite)) return false;
    std::string bytes;
    for (const CString& line : m_lines) {
        // A null line still writes its CR LF, which keeps the later lines at their indexes.
        if (!line.IsNull()) bytes.append(line.GetBuffer(), line.GetLength());
        bytes += "\r\n";
    }
    return plat::WriteFileAtomic(name, bytes.data(), bytes.size());
}

bool CTextFile::DeleteLine(int index)
{
    if (index < 0 || static_cast<size_t>(index) >= m_lines.size()) return false;
    m_lines.erase(m_lines.begin() + index);
    return true;
}

bool CTextFile::AddLine(const char* text)
{
    if (m_lines.size() >= static_cast<size_t>(INT_MAX)) return false;
    CString line;
    if (text != nullptr && !line.SetString(text)) return false;
    m_lines.push_back(std::move(line));
    return true;
}

bool CTextFile::SetLine(int index, const char* text)
{
    if (index < 0 || static_cast<size_t>(index) >= m_lines.size() || text == nullptr) return false;
    return m_lines[static_cast<size_t>(index)].SetString(text);
}

// The pointer leads into the array, so adding or deleting lines, clearing or reading again can
// make it invalid.
const CString* CTextFile::GetLine(int index) const
{
    if (index < 0 || static_cast<size_t>(index) >= m_lines.size()) return nullptr;
    return &m_lines[static_cast<size_t>(index)];
}

}  // namespace org
