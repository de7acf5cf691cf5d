// What any Qt program pays to show a window: a top-level window with a menu bar over an
// 800 x 600 area painted one colour, and nothing else. With --quit-when-shown it ends once the
// area was painted the first time.
#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QPainter>
#include <QTimer>
#include <QWidget>

#include <cstring>

namespace {

class Area : public QWidget {
public:
    explicit Area(bool quitWhenShown) : m_quitWhenShown(quitWhenShown) { setFixedSize(800, 600); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter(this).fillRect(rect(), QColor(0x46, 0x82, 0xD2));
        if (m_quitWhenShown) QTimer::singleShot(0, qApp, &QApplication::quit);
    }

private:
    bool m_quitWhenShown;
};

}  // namespace

int main(int argc, char** argv)
{
    const bool quitWhenShown = argc > 1 && std::strcmp(argv[1], "--quit-when-shown") == 0;
    QApplication application(argc, argv);
    QMainWindow window;
    window.menuBar()->addMenu("File");
    window.setCentralWidget(new Area(quitWhenShown));
    window.show();
    return application.exec();
}
