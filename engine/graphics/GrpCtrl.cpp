#include "engine/graphics/GrpCtrl.h"

#include <cstring>
#include <new>
#include <string>

#include "engine/ErrLog.h"
#include "engine/FileNameText.h"
#include "engine/Messages.h"
#include "engine/data/FileCtrl.h"
#include "foundation/PathSplit.h"

namespace kuv {

namespace {

const char* Printable(const char* text)
{
    return text == nullptr ? "" : text;
}

// The companion cell file of an image: the same drive, folder and file name with ".txt".
std::string CellFileName(const char* imageName)
{
    const org::PathParts parts = org::SplitPath(imageName);
    return parts.drive + parts.dir + parts.fname + ".txt";
}

}  // namespace

CGrpCtrl::~CGrpCtrl()
{
    for (org::CListPos<CGraphic*> pos = m_images.GetHeadPosition(); pos.IsValid();) {
        CGraphic* image = m_images.GetNext(pos).node->value;
        WriteErrLog("non release graphic file = %s\n", Printable(image->GetName()));
        delete image;
    }
    m_images.RemoveAll();
    m_getGrpDec = nullptr;
    // The search folders and the library go with the bases.
}

bool CGrpCtrl::Initialize(const char* path)
{
    m_getGrpDec = nullptr;
    if (!CLibBase::Initialize(path)) {
        WriteErrLog("err = %s ロード失敗\n", Printable(path));
        return false;
    }
    m_getGrpDec = reinterpret_cast<GetGrpDecProc>(GetProcAdd(kGetGrpDecName));
    return m_getGrpDec != nullptr;
}

void CGrpCtrl::Release()
{
    m_getGrpDec = nullptr;
    CLibBase::Release();
}

CGraphic* CGrpCtrl::AllocateImage()
{
    return new (std::nothrow) CGraphic;
}

IGraphic* CGrpCtrl::NewEmpty()
{
    CGraphic* image = AllocateImage();
    if (image != nullptr && !m_images.AddTail(image)) {
        delete image;
        image = nullptr;
    }
    if (image == nullptr) {
        ShowKeyMessage("FILED_MEMLOC");
        return nullptr;
    }
    image->SetPool(this);
    return image;
}

IGraphic* CGrpCtrl::New(int32_t width, int32_t height)
{
    // NewEmpty has already told the player when memory ran out.
    IGraphic* image = NewEmpty();
    if (image == nullptr) return nullptr;
    if (!image->Create(width, height, 255)) {
        Delete(image);
        return nullptr;
    }
    return image;
}

void CGrpCtrl::ReportMissing(const char* name) const
{
    const std::string shown = TextNamingFile("「%s」が見つかりません。", name);
    ShowMessage(shown.c_str());
}

void CGrpCtrl::ReportIfMissing(const char* name)
{
    IFile* file = FileOpen(name, CFileCtrl::kFilterImage);
    if (file == nullptr) {
        ReportMissing(name);
        return;
    }
    FileClose(file);
}

IGraphic* CGrpCtrl::New(const char* name, bool showError)
{
    IGraphic* image = NewEmpty();
    if (image == nullptr) return nullptr;

    // Load fails quietly when nothing was opened; when the file opened but did not decode, it
    // has named the file to the player itself.
    IFile* file = FileOpen(name, CFileCtrl::kFilterImage);
    if (!image->Load(file)) {
        Delete(image);
        if (file != nullptr) {
            FileClose(file);
        } else if (showError) {
            ReportMissing(name);
        }
        WriteErrLog("err = CGrpCtrl::New( %s );\n", Printable(name));
        return nullptr;
    }
    FileClose(file);

    const std::string cellName = CellFileName(name);
    if (IFile* cells = FileOpen(cellName.c_str(), CFileCtrl::kFilterNone)) {
        image->LoadCellDef(cells);
        FileClose(cells);
    }
    return image;
}

IGraphic* CGrpCtrl::Clone(IGraphic* image)
{
    if (image == nullptr) return nullptr;
    IGraphic* copy = NewEmpty();
    if (copy == nullptr) return nullptr;

    // The pixels are copied as they are: drawing them would give black for a hidden source,
    // whose opacity 0 makes every draw a no-op.
    if (!copy->Create(image->GetWidth(), image->GetHeight(), image->GetAlpha()) ||
        image->GetBits() == nullptr || copy->GetSize() != image->GetSize()) {
        Delete(copy);
        return nullptr;
    }
    std::memcpy(copy->GetBits(), image->GetBits(), copy->GetSize());

    copy->SetFlag(image->GetFlag());
    copy->SetPos(image->GetX(), image->GetY());
    const std::string name = std::string(Printable(image->GetName())) + " clone";
    copy->SetName(name.c_str());
    return copy;
}

void CGrpCtrl::Delete(IGraphic* image)
{
    if (image == nullptr) return;
    for (org::CListPos<CGraphic*> pos = m_images.GetHeadPosition(); pos.IsValid(); pos.Next()) {
        CGraphic* held = pos.node->value;
        if (static_cast<IGraphic*>(held) != image) continue;
        m_images.RemoveAt(pos);
        delete held;
        return;
    }
}

}  // namespace kuv
