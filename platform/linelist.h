#pragma once

#include <QFont>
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

// The font a LineList draws its lines in: `font` hinted only vertically, so that a system that
// rounds each letter's advance to whole pixels (Windows, or Linux set to full hinting) does not
// widen a line of many narrow letters, a rule of dashes, past the list.
QFont lineFont(const QFont& font);
// The width a line takes in a LineList, in pixels, rounded up.
int lineWidth(const QFont& font, const QString& line);

// The lines of a UTF-8 text resource, one per line feed, with @VERSION@
// standing for the program's version.
QStringList readLines(const QString& resource);

} // namespace platform
