#include "MainWindow.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    // The map and tutorial pages share GL contexts with the widgets.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);

    MainWindow w;
    w.setWindowTitle(MainWindow::appTitle());
    w.show();
    return app.exec();
}
