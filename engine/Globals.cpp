// The engine's global objects. They are all defined in this one file, in the order they must be
// built: the application object, the image pool, the sound manager, the global timer, the input
// object. Within one file, static construction follows the order of definition (and destruction
// runs in reverse), so the order is fixed here and nowhere else.
#include "engine/GrpCtrl.h"

namespace kuv {

CGrpCtrl g_GrpCtrl;

}  // namespace kuv
