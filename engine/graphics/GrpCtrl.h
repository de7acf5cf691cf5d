// CGrpCtrl: the image pool, the single owner of every image of the engine. It binds the image
// decoder library, makes images (empty, at a size, from a file, as a clone), keeps them in one
// list, deletes them on request and, when it is destroyed, reports and deletes the images nobody
// gave back. Its search folders (CCurrentDir) find the image files.
//
// Holders keep IGraphic pointers and give them back with Delete; they never delete an image.
// Main thread only.
#pragma once

#include <cstdint>

#include "decoders/graphic/GrpDec.h"
#include "engine/LibBase.h"
#include "engine/data/CurrentDir.h"
#include "engine/graphics/CGraphic.h"
#include "foundation/List.h"

namespace kuv {

class CGrpCtrl : public CLibBase, public CCurrentDir {
public:
    CGrpCtrl() = default;
    // Writes "non release graphic file = <name>" to the error log for every image still in the
    // list, in the order they were made, and deletes them; then unloads the library.
    ~CGrpCtrl() override;

    // Loads the decoder library (a previous one is unloaded first). False, with the log line
    // "err = <path> ロード失敗", when it cannot be loaded; false without a line when it does not
    // export GetGrpDec. Without a factory every load from a file fails.
    bool Initialize(const char* path) override;
    // Forgets the factory and unloads the library. Images already made keep their pixels.
    void Release() override;

    // A new empty image at the tail of the list. Null, after the message FILED_MEMLOC, when it
    // cannot be had.
    IGraphic* NewEmpty();
    // A new opaque black image of the size; null when the size is refused (no message) or
    // memory runs out (FILED_MEMLOC once).
    IGraphic* New(int32_t width, int32_t height);
    // An image loaded from a file found through the search folders (image files only). On
    // failure: null and the log line "err = CGrpCtrl::New( <name> );"; a file that is there but
    // does not decode is named to the player by the image's Load, a missing one (with showError)
    // by ReportMissing. A companion file of the same name with the extension ".txt", found
    // through the same folders, gives the image its cells. Names of any length.
    IGraphic* New(const char* name, bool showError);
    // After a load that failed elsewhere (the variant loader loads quietly): names a picture that
    // the search folders do not find; one that is there was named when it did not decode.
    void ReportIfMissing(const char* name);
    // A copy of the image's pixels, size, opacity, flag byte and position, named after it with
    // " clone" appended; default text style and no cells. Null for null or an empty image.
    IGraphic* Clone(IGraphic* image);
    // Gives an image back: it is deleted when it is in this pool's list; anything else (null, an
    // image given back before, another pool's image) is left alone.
    void Delete(IGraphic* image);

    // The decoder library's GetGrpDec, or null before Initialize succeeded.
    GetGrpDecProc GetDecoderFactory() const { return m_getGrpDec; }
    // How many images are alive in the list.
    int32_t GetCount() const { return m_images.GetCount(); }

protected:
    // "「<name>」が見つかりません。", the name as the player's system writes it.
    void ReportMissing(const char* name) const;
    // Allocates one image object; null when memory runs out. Tests override it to fail.
    virtual CGraphic* AllocateImage();

private:
    org::CList<CGraphic*> m_images;
    GetGrpDecProc m_getGrpDec = nullptr;
};

// The engine's one image pool (defined with the other engine globals in Globals.cpp).
extern CGrpCtrl g_GrpCtrl;

}  // namespace kuv
