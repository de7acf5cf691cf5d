// CGalleryDef: the extras gallery's definition of one page, the game-data file "data\cg_0N"
// (N = page + 1, no extension). Section "SAM_cc_ii" (cell + 1, image + 1, two digits each) names
// the cell's image ii: NAME, the picture file, and FLAG, the variant mask it is loaded with. A
// cell's images are numbered from 1 without gaps: the first section without a usable NAME or
// without FLAG ends them.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/data/ProFile.h"

namespace kuv {

struct GALLERY_IMAGE {
    std::string name;
    uint32_t flag = 0;
};

class CGalleryDef {
public:
    // Longest picture name taken (terminator excluded); a longer one ends the cell's images.
    static constexpr size_t kMaxName = 260;

    // "data\cg_01" ... "data\cg_04" for pages 0-3; empty for any other page.
    static std::string FileName(int page);

    // Reads the page's file whole; a page without a file has no images.
    explicit CGalleryDef(int page);
    // A definition from text (CR LF lines), for the tests.
    CGalleryDef(const void* text, uint32_t length);

    // Image image of cell cell (both from 0). False when the section has no NAME, an empty one,
    // one over kMaxName bytes (logged), or no FLAG.
    bool Find(int cell, int image, GALLERY_IMAGE& out) const;

private:
    std::unique_ptr<CProFile> m_file;
};

}  // namespace kuv
