#include "help/helpform.h"

#include "help/picture_table.h"
#include "platform/controls.h"
#include "platform/picture.h"

#include <QFile>
#include <QListWidget>
#include <QStyledItemDelegate>

using namespace platform;

namespace {

constexpr int kItemHeight = 13;

} // namespace

QStringList helpTextLines(const QString& textFile) {
    QFile file(QStringLiteral(":/help/texts/") + textFile);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast(); // every line ends with a line feed, the last one too
    return lines;
}

namespace {

// Every line of a help list is one 13 px item.
class LineDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        return {QStyledItemDelegate::sizeHint(option, index).width(), kItemHeight};
    }
};

} // namespace

QListWidget* makeHelpList(QWidget* parent, const char* objectName, const QRect& bounds,
                          const QStringList& lines) {
    auto* list = new QListWidget(parent);
    list->setObjectName(QString::fromLatin1(objectName));
    list->setGeometry(bounds);
    list->setItemDelegate(new LineDelegate(list));
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setTextElideMode(Qt::ElideNone);
    list->setUniformItemSizes(true);
    list->setSortingEnabled(false);
    QPalette colours = list->palette();
    colours.setColor(QPalette::Base, clWindow);
    list->setPalette(colours);
    list->addItems(lines);
    // The first line is current but not highlighted until the user clicks a line.
    if (list->count() > 0)
        list->selectionModel()->setCurrentIndex(list->model()->index(0, 0),
                                                QItemSelectionModel::NoUpdate);
    return list;
}

HelpForm::HelpForm(const HelpScreenData& data)
    : FormWindow({.caption = QString::fromLatin1(data.caption),
                  .bounds = data.bounds,
                  .colour = clBtnFace,
                  .titleIcons = SystemMenu,
                  .stayOnTop = true,
                  .maximized = true}) {
    setObjectName(
        QString::fromLatin1(data.className).mid(1)); // TKestrovaFooForm -> KestrovaFooForm
    for (const HelpPictureFrame& frame : data.pictures) {
        const std::string_view file = kestrova::pictureFile(data.className, frame.control);
        auto* picture = new Picture(this, frame.control, frame.frame,
                                    QStringLiteral(":/pictures/") +
                                        QString::fromUtf8(file.data(), file.size()));
        (QLatin1String(frame.control) == QLatin1String("Image1") ? Image1 : Image2) = picture;
    }
    ListBox1 = makeHelpList(this, "ListBox1", data.list,
                            helpTextLines(QString::fromLatin1(data.textFile)));
    ListBox1->setFocus();
}
