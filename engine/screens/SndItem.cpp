/*
 * Fills one channel's row of controls from its settings, then switches the whole row on or off as
 * one, with the stored use flag overruling the caller.
 */
#include "engine/screens/SndItem.h"

#include <algorithm>

#include "engine/screens/PageCtlTable.h"

namespace org {

bool CSndItem::Init(const kuv::SOUND_CHANNEL_SETTING& channel, kuv::CPageCtlTable* controls,
                    int minLabelId, int maxLabelId, int sliderId, int testId)
{
    if (controls == nullptr || sliderId == 0 || !controls->Has(sliderId)) return false;
    m_use = channel.use;
    m_mute = channel.mute;
    // A stored volume of 600 becomes 499 here, so the slider gets a position inside its range.
    m_volume = std::clamp<int>(channel.volume, 0, kVolumeMax);
    m_controls = controls;
    m_sliderId = sliderId;
    m_ids[0] = minLabelId;
    m_ids[1] = maxLabelId;
    m_ids[2] = sliderId;
    m_ids[3] = testId;
    controls->SetRange(sliderId, 0, kVolumeMax, kPageSize);
    controls->SetPos(sliderId, m_volume);
    Enable(true);
    return true;
}

void CSndItem::Enable(bool on)
{
    if (m_controls == nullptr) return;
    // A channel without a test button has id 0, which is skipped.
    for (int id : m_ids) {
        if (id != 0) m_controls->Enable(id, m_use != 0 && on);
    }
}

}  // namespace org
