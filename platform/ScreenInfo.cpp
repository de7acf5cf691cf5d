/*
 * Hands out a copy of fixed screen facts, if present.
 */
#include "platform/ScreenInfo.h"

namespace plat {

bool CFixedScreenInfo::GetPrimaryScreen(ScreenFacts& facts) const
{
    if (!m_present) return false;
    facts = m_facts;
    return true;
}

}  // namespace plat
