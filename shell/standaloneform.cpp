#include "shell/standaloneform.h"

#include "platform/errorbox.h"
#include "shell/mainform.h"

#include <QCloseEvent>
#include <QCoreApplication>

using namespace platform;

TKestrovaStandaloneForm::TKestrovaStandaloneForm()
    : FormWindow({.caption = QStringLiteral("Kestrovas"),
                  .bounds = {246, 246, 737, 473},
                  .colour = clAqua,
                  .titleIcons = SystemMenu | Minimize,
                  .maximized = true}) {
    setObjectName(QStringLiteral("KestrovaStandaloneForm"));
    const LabelLook bold{.bold = true};

    Label1 = makeLabel(this, "Label1", {152, 8},
                       QStringLiteral("K E S T R O V A S    O F     W A V E     E R R O R S"),
                       {.pixelSize = 13, .bold = true});
    Label4 = makeLabel(this, "Label4", {320, 32}, QStringLiteral("Kestrovas, version 1.0"));
    Label2 =
        makeLabel(this, "Label2", {288, 64}, QStringLiteral("Allows quick but rough estimates"));
    Label3 = makeLabel(this, "Label3", {72, 88},
                       QStringLiteral("Read the information section of this program (with "
                                      "examples) carefully about how to apply this program"),
                       bold);
    Button1 =
        makeButton(this, "Button1", {280, 120, 185, 25}, QStringLiteral("C O N T I N U E"), 16);
    Label5 =
        makeLabel(this, "Label5", {200, 160},
                  QStringLiteral(
                      "NOTE.  This program is an offshoot of a larger project on Ronchi Testing."));
    Label6 = makeLabel(this, "Label6", {48, 184},
                       QStringLiteral("Since the complete work will not be ready for ages, and no "
                                      "program of this type is readily available, this has been "
                                      "prepared because "));
    Label9 = makeLabel(this, "Label9", {168, 200},
                       QStringLiteral("it has immediate use during glassworking - mainly in the "
                                      "rough figuring process."));
    Label10 = makeLabel(this, "Label10", {32, 240},
                        QStringLiteral("The intention is for ESTIMATES rather than high accuracy "
                                       "and is NOT intended as a means of accutately assessing "
                                       "Paraboiloidal correction."));
    Label7 = makeLabel(this, "Label7", {64, 280},
                       QStringLiteral("PLEASE explore and familiarise yourself with the "
                                      "LIMITATIONS of this material.   It's importance accounts "
                                      "for the large size of "));
    Label11 = makeLabel(this, "Label11", {160, 296},
                        QStringLiteral("a program which is simply another weapon in the limited "
                                       "arsenal of the amateur optician."));
    Label8 = makeLabel(this, "Label8", {16, 344},
                       QStringLiteral("Amateur Opticians with limited means who work glass will "
                                      "be interested.    Those who  evaluate  fine naunces of "
                                      "the paraboloid  will be dissapointed."));

    onClick(Button1, this, [this] { Button1Click(); });
}

void TKestrovaStandaloneForm::Button1Click() {
    TKestrovaMainForm::instance()->showScreen();
}

void TKestrovaStandaloneForm::closeEvent(QCloseEvent* event) {
    // The run ends at once; the other screens are not asked to close first.
    event->accept();
    QCoreApplication::exit(0);
}
