// The floor under the start-up figure: an empty Qt window of the workbench's size, with the same first-frame
// probe, so that `bench_startup 5 build/bin/bare_window` shows what Qt and the display cost on this machine.
#include "app/firstframeprobe.h"

#include <QApplication>
#include <QWidget>

int main(int argc, char **argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.resize(1000, 680);
    FirstFrameProbe probe;
    window.winId();
    window.windowHandle()->installEventFilter(&probe);
    window.show();
    return app.exec();
}
