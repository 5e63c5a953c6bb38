#include "shell/screenregistry.h"
#include "shell/standaloneform.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false); // only the main window's close ends the run
    ScreenRegistry screens;
    TKestrovaStandaloneForm::instance()->showScreen();
    return QApplication::exec();
}
