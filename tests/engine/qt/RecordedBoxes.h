// Answers every message box the engine shows with OK and keeps its text. The hook comes off when
// the recorder goes, also when an assertion ends the test early.
#pragma once

#include <QMessageBox>

#include <string>
#include <vector>

#include "platform/qt/GameMessageBox.h"

namespace testsupport {

class RecordedBoxes {
public:
    RecordedBoxes()
    {
        plat::SetMessageBoxHookForTesting([this](QMessageBox& box) {
            texts.push_back(box.text().toStdString());
            return QMessageBox::Ok;
        });
    }
    ~RecordedBoxes() { plat::SetMessageBoxHookForTesting(nullptr); }
    RecordedBoxes(const RecordedBoxes&) = delete;
    RecordedBoxes& operator=(const RecordedBoxes&) = delete;

    std::vector<std::string> texts;
};

}  // namespace testsupport
