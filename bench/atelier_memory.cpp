// quarnel-atelier's window with a text of LENGTH characters (the first argument), shown and
// drawn at the zoom it opens with, then with the whole line in sight. It exits then, so that
// whoever started it reads its peak resident memory; run with 0 and with 10 000 characters,
// the difference is what the frames of the text cost.
#include "atelier_sample_text.h"
#include "atelier_window.h"
#include "frame_view.h"
#include "paint_counter.h"

#include <QApplication>
#include <QEvent>

namespace {

using quarnel::bench::PaintCounter;

void waitForPaints(const PaintCounter& paints, int count) {
    while (paints.count() < count)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

} // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    const int length = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 0;
    quarnel::atelier::AtelierWindow window;
    quarnel::atelier::AtelierState state;
    state.text = quarnel::bench::atelierSampleText(length);
    window.setState(state);
    QWidget* line = window.frameView()->viewport();
    const PaintCounter paints(line);
    window.show();
    waitForPaints(paints, 1);
    window.frameView()->showAll();
    line->update(); // an empty line has nothing to zoom, and is drawn again all the same
    waitForPaints(paints, 2);
    return window.state().text.size() == length ? 0 : 1;
}
