#pragma once

#include <QListWidget>

namespace platform {

// Fixed lines of text, one 13 px row each, never wrapped: a line wider than
// the list is cut at its right edge, and a vertical scroll bar shows only
// when the lines do not fit. Single selection; no line is highlighted until
// the user clicks one.
class LineList : public QListWidget {
    Q_OBJECT
public:
    LineList(QWidget* parent, const char* objectName, const QRect& bounds);

    void setLines(const QStringList& lines);
};

// The lines of a UTF-8 text resource, one per line feed, with @VERSION@
// standing for the program's version.
QStringList readLines(const QString& resource);

} // namespace platform
