// org::CSndItem: one sound channel's row on the sound page (its slider with the MIN and MAX
// labels, and a test button for the channels that have one). It remembers the channel's use flag
// and enables its controls only while the channel is in use.
#pragma once

#include "engine/data/Config.h"

namespace kuv {
class CPageCtlTable;
}

namespace org {

class CSndItem {
public:
    // The slider's range and page size.
    static constexpr int kVolumeMax = 499;
    static constexpr int kPageSize = 62;

    CSndItem() = default;
    virtual ~CSndItem() = default;

    // Takes the channel's use and mute flags and volume and the controls (0 = none). False, and
    // nothing stored, without a control table or without a slider id the table knows. The slider
    // runs 0-499 with page size 62 and stands at the volume (held inside that range); then
    // Enable(true).
    virtual bool Init(const kuv::SOUND_CHANNEL_SETTING& channel, kuv::CPageCtlTable* controls,
                      int minLabelId, int maxLabelId, int sliderId, int testId);
    // Each of the item's controls is enabled when the channel is in use and on is true, else
    // disabled. Nothing before a successful Init.
    virtual void Enable(bool on);

    bool IsUsed() const { return m_use != 0; }
    bool IsMuted() const { return m_mute != 0; }
    int GetVolume() const { return m_volume; }
    int GetSliderId() const { return m_sliderId; }

private:
    uint8_t m_use = 0;
    uint8_t m_mute = 0;
    int m_volume = 0;
    kuv::CPageCtlTable* m_controls = nullptr;
    int m_sliderId = 0;
    int m_ids[4] = {0, 0, 0, 0};  // MIN label, MAX label, slider, test button
};

}  // namespace org
