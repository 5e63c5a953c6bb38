#pragma once

#include <QPointer>
#include <QTableWidget>

class QLineEdit;

namespace platform {

// A one-column grid of editable cells. The user types straight into a cell;
// text() answers what the cell shows, the text being typed included, so an
// entry counts even if the user never pressed Enter or left the cell.
class EntryGrid : public QTableWidget {
    Q_OBJECT
public:
    EntryGrid(QWidget* parent, const char* objectName, const QRect& bounds, int rows);

    QString text(int row) const;
    void setText(int row, const QString& text);

    // Names the rows for screen readers: a cell reads as its row's name, a
    // colon and the text it holds.
    void setRowNames(const QStringList& names);

private:
    friend class EntryGridDelegate;
    void nameCell(int row);

    QPointer<QLineEdit> editor_;
    int editorRow_ = -1;
    QStringList rowNames_;
};

} // namespace platform
