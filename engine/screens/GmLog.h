// CGmLog: what every message-history screen has: the history it shows. The screen that is
// actually made is CGmLogB (GmLogB.h); this class is never made on its own.
#pragma once

#include "engine/screens/GmBase.h"

namespace kuv {

class CBackLog;

class CGmLog : public CGmBase {
public:
    explicit CGmLog(IGmHost* host = nullptr) : CGmBase(host) {}

protected:
    // The application's history, taken at Initialize. Not owned.
    CBackLog* m_backLog = nullptr;
};

}  // namespace kuv
