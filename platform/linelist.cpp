#include "platform/linelist.h"

#include "core/version.h"
#include "platform/controls.h"

#include <QFile>
#include <QStyledItemDelegate>

namespace platform {

namespace {

constexpr int kItemHeight = 13;

class LineDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        return {QStyledItemDelegate::sizeHint(option, index).width(), kItemHeight};
    }

    // No focus frame around the current line: only a clicked line looks highlighted.
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        QStyleOptionViewItem plain(option);
        plain.state &= ~QStyle::State_HasFocus;
        QStyledItemDelegate::paint(painter, plain, index);
    }
};

} // namespace

LineList::LineList(QWidget* parent, const char* objectName, const QRect& bounds)
    : QListWidget(parent) {
    setObjectName(QString::fromLatin1(objectName));
    setGeometry(bounds);
    setItemDelegate(new LineDelegate(this));
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setTextElideMode(Qt::ElideNone);
    setUniformItemSizes(true);
    setSortingEnabled(false);
    QPalette colours = palette();
    colours.setColor(QPalette::Base, clWindow);
    setPalette(colours);
}

void LineList::setLines(const QStringList& lines) {
    clear();
    addItems(lines);
    // The first line is current but not highlighted until the user clicks a line.
    if (count() > 0)
        selectionModel()->setCurrentIndex(model()->index(0, 0), QItemSelectionModel::NoUpdate);
}

QStringList readLines(const QString& resource) {
    QFile file(resource);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QString text = QString::fromUtf8(file.readAll());
    text.replace(QLatin1String("@VERSION@"), QLatin1String(kProgramVersion));
    QStringList lines = text.split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast(); // every line ends with a line feed, the last one too
    return lines;
}

} // namespace platform
