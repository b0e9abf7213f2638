#include <QApplication>

#include "control_panel.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("rotaxis");
    // The view window ends the program when it closes; the control panel
    // only hides.
    QApplication::setQuitOnLastWindowClosed(false);
    TControl_Panel Control_Panel;
    return QApplication::exec();
}
