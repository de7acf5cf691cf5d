/*
 * Turns a page number into a definition file and picks single pictures out of it by section names
 * built from cell and image. A constructor loads the text once, and Find afterwards only reads
 * from that object, so lookups may come in any order. A caller lists a cell by raising the image
 * number until Find returns false.
 */
#include "engine/screens/GalleryDef.h"

#include <cstdio>

#include "engine/ErrLog.h"
#include "foundation/String.h"

namespace kuv {

namespace {

// Cells and images are numbered with two digits in the section names.
constexpr int kMaxNumber = 99;

}  // namespace

std::string CGalleryDef::FileName(int page)
{
    if (page < 0 || page > 3) return std::string();
    char name[16];
    std::snprintf(name, sizeof name, "data\\cg_%02d", page + 1);
    return name;
}

CGalleryDef::CGalleryDef(int page)
{
    const std::string name = FileName(page);
    m_file = name.empty() ? std::make_unique<CProFile>() : std::make_unique<CProFile>(name.c_str());
}

CGalleryDef::CGalleryDef(const void* text, uint32_t length) : m_file(std::make_unique<CProFile>())
{
    m_file->SetText(text, length);
}

bool CGalleryDef::Find(int cell, int image, GALLERY_IMAGE& out) const
{
    // Numbers in the file start at 1, so cell 98 becomes "99", and cell 99 is refused before it
    // would need a third digit.
    if (cell < 0 || image < 0 || cell >= kMaxNumber || image >= kMaxNumber) return false;
    char section[16];
    std::snprintf(section, sizeof section, "SAM_%02d_%02d", cell + 1, image + 1);
    org::CString name;
    org::CString flag;
    m_file->GetString(section, "NAME", "", name);
    m_file->GetString(section, "FLAG", "", flag);
    const size_t nameLength = static_cast<size_t>(name.GetStrLength());
    if (nameLength == 0 || flag.GetStrLength() == 0) return false;
    if (nameLength > kMaxName) {
        WriteErrLog("CGalleryDef::Find(){ %s NAME longer than %u bytes }\n", section, static_cast<unsigned>(kMaxName));
        return false;
    }
    int32_t mask = 0;
    m_file->GetInt(section, "FLAG", 0, 0, &mask);
    out.name.assign(name.GetBuf(), nameLength);
    out.flag = static_cast<uint32_t>(mask);
    return true;
}

}  // namespace kuv
