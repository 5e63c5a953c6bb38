#include "shell/mainform.h"

#include "estimate/isolatedform.h"
#include "estimate/saform.h"
#include "estimate/turnededgeform.h"
#include "help/books.h"
#include "help/helpscreens.h"
#include "platform/errorbox.h"
#include "platform/localenumbers.h"

using namespace platform;

TKestrovaMainForm::TKestrovaMainForm()
    : FormWindow({.caption = QStringLiteral("         K E S T R O V A       M A I N       M E N U"),
                  .bounds = {0, 3, 497, 392},
                  .colour = clBtnFace,
                  .titleIcons = SystemMenu,
                  .stayOnTop = true}) {
    setObjectName(QStringLiteral("KestrovaMainForm"));
    const LabelLook lime{.pixelSize = 16, .bold = true, .background = clLime};

    // Three lines of one instruction; the middle one overlaps both neighbours.
    Label1 = makeFixedLabel(this, "Label1", {48, 8, 380, 20},
                            QStringLiteral("        ENTER  ESSENTIAL INFORMATION         "), lime,
                            Qt::AlignLeft | Qt::AlignTop);
    Label2 = makeFixedLabel(this, "Label2", {48, 40, 382, 20},
                            QStringLiteral("PROGRESS TO THE  SECTION  OF INTEREST"), lime,
                            Qt::AlignLeft | Qt::AlignTop);
    Label3 = makeFixedLabel(this, "Label3", {48, 24, 380, 20},
                            QStringLiteral("             IN THE YELLOW AREAS THEN            "),
                            lime, Qt::AlignLeft | Qt::AlignTop);
    Label3->raise();

    RadioGroup1 = new RadioGroup(this, "RadioGroup1", {64, 80, 169, 49},
                                 QStringLiteral("   Position of Ronchi Grid  "),
                                 {QStringLiteral("Inside"), QStringLiteral("Outside")}, 2);
    Button5 = makeButton(this, "Button5", {16, 96, 33, 25}, QStringLiteral("?"), 19);
    Button8 = makeButton(this, "Button8", {264, 80, 177, 57}, QStringLiteral("H E L P"), 24);
    Button4 = makeButton(this, "Button4", {16, 144, 33, 25}, QStringLiteral("?"), 19);
    StringGrid1 = new EntryGrid(this, "StringGrid1", {56, 144, 52, 92}, 3);
    Label4 = makeLabel(this, "Label4", {128, 152},
                       QStringLiteral("WAVELENGTH for reporting wave errors"));
    Button1 = makeButton(this, "Button1", {16, 176, 33, 25}, QStringLiteral("?"), 19);
    Label5 = makeLabel(this, "Label5", {128, 176},
                       QStringLiteral("GRATING LINE PAIR spacing measured in mm."));
    Button2 = makeButton(this, "Button2", {16, 208, 33, 25}, QStringLiteral("?"), 19);
    Label6 = makeLabel(
        this, "Label6", {128, 208},
        QStringLiteral("F:NO OF TEST BEAM. This is double the F:NO of a Concave Mirror."));
    Button3 =
        makeButton(this, "Button3", {8, 248, 353, 25},
                   QStringLiteral("C O N T I N U E  Turned  Edge  Estimate                 "), 13);
    Button6 = makeButton(this, "Button6", {8, 280, 353, 25},
                         QStringLiteral("C O N T I N U E  Spherical  Aberration  Estimate   "), 13);
    Button7 =
        makeButton(this, "Button7", {8, 312, 353, 25},
                   QStringLiteral("C O N T I N U E   Isolated  Defect  Estimate            "), 13);

    // Tab order: Button1, Button2, Button3, Button4, StringGrid1, RadioGroup1,
    // Button5, Button6, Button7, Button8.
    setTabOrder(Button1, Button2);
    setTabOrder(Button2, Button3);
    setTabOrder(Button3, Button4);
    setTabOrder(Button4, StringGrid1);
    setTabOrder(StringGrid1, RadioGroup1);
    setTabOrder(RadioGroup1, Button5);
    setTabOrder(Button5, Button6);
    setTabOrder(Button6, Button7);
    setTabOrder(Button7, Button8);

    onClick(Button3, this, [this] { Button3Click(); });
    onClick(Button6, this, [this] { Button6Click(); });
    onClick(Button7, this, [this] { Button7Click(); });
    onClick(Button5, this, [this] { Button5Click(); });
    onClick(Button4, this, [this] { Button4Click(); });
    onClick(Button1, this, [this] { Button1Click(); });
    onClick(Button2, this, [this] { Button2Click(); });
    onClick(Button8, this, [this] { Button8Click(); });

    FormCreate();
}

void TKestrovaMainForm::FormCreate() {
    StringGrid1->setText(0, floatToStr(0.55));
}

void TKestrovaMainForm::Button3Click() {
    TRonchiTurnedEdgeEstimateForm::instance()->showScreen();
}
void TKestrovaMainForm::Button6Click() {
    TRonchiSAestimateForm::instance()->showScreen();
}
void TKestrovaMainForm::Button7Click() {
    TRonchiIsolatedEstimateForm::instance()->showScreen();
}
void TKestrovaMainForm::Button5Click() {
    TKestrovaPositionHelpForm::instance()->showScreen();
}
void TKestrovaMainForm::Button4Click() {
    TKestrovaWavelengthHelpForm::instance()->showScreen();
}
void TKestrovaMainForm::Button1Click() {
    TKestrovaSpacingHelpForm::instance()->showScreen();
}
void TKestrovaMainForm::Button2Click() {
    TKestrovaFNOHelpForm::instance()->showScreen();
}
void TKestrovaMainForm::Button8Click() {
    TKestrovaHelpForm::instance()->showScreen();
}
