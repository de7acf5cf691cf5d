// The disc prompt of the copy: "DiscNを…ドライブに入れてOKを押して下さい。" with OK (1) and Cancel
// (2). While it is open it looks for the wanted disc once a second and answers OK by itself when
// the disc has been mounted, so the user need not press OK after inserting it.
#pragma once

#include <functional>
#include <string>

#include <QDialog>

namespace inst {

class CDiscPromptDlg : public QDialog {
    Q_OBJECT
public:
    // text and caption: CP932. inserted: whether the disc can be found now (may be empty).
    CDiscPromptDlg(const std::string& text, const std::string& caption, std::function<bool()> inserted,
                   QWidget* parent = nullptr);

    // Milliseconds between two looks for the disc.
    static constexpr int kPollInterval = 1000;

protected:
    void timerEvent(QTimerEvent* event) override;

private:
    std::function<bool()> m_inserted;
    int m_timerId = 0;
};

}  // namespace inst
