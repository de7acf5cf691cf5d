// The engine's global objects. They are all defined in this one file, in the order they must be
// built: the application object, the image pool, the sound manager, the global timer, the input
// object. Within one file, static construction follows the order of definition (and destruction
// runs in reverse), so the order is fixed here and nowhere else.
#include "engine/Input.h"
#include "engine/app/KuvApp.h"
#include "engine/graphics/GrpCtrl.h"
#include "engine/sound/DxSound.h"
#include "foundation/GlobalTimer.h"

namespace kuv {

CKuvApp g_Kuv;
CGrpCtrl g_GrpCtrl;
CDxSound g_SndCtrl;

}  // namespace kuv

namespace org {

CGlobalTimer g_GlobalTimer;
CInput g_Input;

}  // namespace org
