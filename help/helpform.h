#pragma once

#include "platform/formwindow.h"

#include <QRect>
#include <QString>

#include <vector>

class QListWidget;

namespace platform {
class Picture;
}

// A help screen: stay-on-top, maximized, one or two pictures at the top and
// a list of fixed text lines, all at fixed positions. Its content comes from
// data: the lines from a text resource, the pictures from picture resources.
struct HelpPictureFrame {
    const char* control; // "Image1" or "Image2"
    QRect frame;         // the picture shows at its natural size from the top-left, clipped
};

struct HelpScreenData {
    const char* className;
    const char* caption;
    QRect bounds; // restored bounds
    std::vector<HelpPictureFrame> pictures;
    QRect list;
    const char* textFile; // under help/texts
};

class HelpForm : public platform::FormWindow {
    Q_OBJECT
public:
    explicit HelpForm(const HelpScreenData& data);

    platform::Picture* Image1 = nullptr;
    platform::Picture* Image2 = nullptr;
    QListWidget* ListBox1 = nullptr;
};

// The lines of a help text resource, one list item each.
QStringList helpTextLines(const QString& textFile);

// Fills a list box with fixed lines: 13 px items, no horizontal scrolling, a
// vertical scroll bar only when the lines do not fit.
QListWidget* makeHelpList(QWidget* parent, const char* objectName, const QRect& bounds,
                          const QStringList& lines);
