#include "help/books.h"

#include "platform/controls.h"

using namespace platform;

TKestrovaInformationForm::TKestrovaInformationForm()
    : FormWindow({.caption = QStringLiteral("Kestrova Information"),
                  .bounds = {192, 24, 696, 679}, // client 688 x 652
                  .colour = clBtnFace,
                  .border = Border::Dialog,
                  .titleIcons = SystemMenu,
                  .stayOnTop = true,
                  .maximized = true}) {
    setObjectName(QStringLiteral("KestrovaInformationForm"));
}

TKestrovaHelpForm::TKestrovaHelpForm()
    : FormWindow({.caption = QStringLiteral("Kestrova Help"),
                  .bounds = {184, 0, 696, 719},
                  .colour = clBtnFace,
                  .titleIcons = SystemMenu,
                  .stayOnTop = true,
                  .maximized = true}) {
    setObjectName(QStringLiteral("KestrovaHelpForm"));
}
