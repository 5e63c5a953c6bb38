#include "platform/linelist.h"

#include "core/version.h"
#include "platform/controls.h"

#include <QApplication>
#include <QFile>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTextLayout>

#include <cmath>
#include <memory>
#include <vector>

namespace platform {

namespace {

constexpr int kItemHeight = 13;

// Paints a line as the style paints an item view's text item, from a text
// layout kept for each row. The style lays a line out three times at every
// paint, and a help screen or book page repaints every visible line each time
// it is shown; the kept layout is the one the style would draw, placed where
// the style would place it, so the pixels are the same, but for the font's
// hinting, which the list keeps vertical (lineFont()).
class LineDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        return {QStyledItemDelegate::sizeHint(option, index).width(), kItemHeight};
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        QStyleOptionViewItem item(option);
        initStyleOption(&item, index);
        // No focus frame around the current line: only a clicked line looks highlighted.
        item.state &= ~QStyle::State_HasFocus;
        const QWidget* widget = item.widget;
        QStyle* style = widget ? widget->style() : QApplication::style();
        const bool textOnly = (item.features & ~QStyleOptionViewItem::HasDisplay) == 0 &&
                              !(item.state & QStyle::State_Editing) &&
                              item.textElideMode == Qt::ElideNone;
        if (!textOnly) {
            style->drawControl(QStyle::CE_ItemViewItem, &item, painter, widget);
            return;
        }
        painter->save();
        painter->setClipRect(item.rect);
        style->drawPrimitive(QStyle::PE_PanelItemViewItem, &item, painter, widget);
        if (!item.text.isEmpty()) {
            QPalette::ColorGroup group =
                item.state & QStyle::State_Enabled ? QPalette::Normal : QPalette::Disabled;
            if (group == QPalette::Normal && !(item.state & QStyle::State_Active))
                group = QPalette::Inactive;
            painter->setPen(item.palette.color(group, item.state & QStyle::State_Selected
                                                          ? QPalette::HighlightedText
                                                          : QPalette::Text));
            const int margin =
                style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
            const QRect textRect = item.rect.adjusted(margin, 0, -margin, 0);
            const QTextLayout& layout = layoutOf(index.row(), item, textRect.width());
            const QRect placed =
                QStyle::alignedRect(Qt::LayoutDirectionAuto, item.displayAlignment,
                                    layout.boundingRect().size().toSize(), textRect);
            layout.draw(painter, QPointF(textRect.x(), placed.top()));
        }
        painter->restore();
    }

private:
    struct KeptLine {
        QString text;
        QFont font;
        int width = 0;
        Qt::Alignment alignment;
        Qt::LayoutDirection direction = Qt::LeftToRight;
        QTextLayout layout;
    };

    // The row's layout, made anew when its text, font, width or alignment changed.
    const QTextLayout& layoutOf(int row, const QStyleOptionViewItem& item, int width) const {
        if (row >= static_cast<int>(kept_.size()))
            kept_.resize(row + 1);
        std::unique_ptr<KeptLine>& line = kept_[row];
        if (!line || line->text != item.text || line->font != item.font || line->width != width ||
            line->alignment != item.displayAlignment || line->direction != item.direction) {
            line = std::make_unique<KeptLine>();
            line->text = item.text;
            line->font = item.font;
            line->width = width;
            line->alignment = item.displayAlignment;
            line->direction = item.direction;
            line->layout.setText(item.text);
            line->layout.setFont(lineFont(item.font));
            QTextOption option;
            option.setWrapMode(QTextOption::ManualWrap);
            option.setTextDirection(item.direction);
            option.setAlignment(QStyle::visualAlignment(item.direction, item.displayAlignment));
            line->layout.setTextOption(option);
            line->layout.setCacheEnabled(true); // keeps the shaped glyphs after the layout
            line->layout.beginLayout();
            qreal height = 0;
            for (QTextLine text = line->layout.createLine(); text.isValid();
                 text = line->layout.createLine()) {
                text.setLineWidth(width);
                text.setPosition({0, height});
                height += text.height();
            }
            line->layout.endLayout();
        }
        return line->layout;
    }

    mutable std::vector<std::unique_ptr<KeptLine>> kept_;
};

} // namespace

QFont lineFont(const QFont& font) {
    QFont hinted(font);
    hinted.setHintingPreference(QFont::PreferVerticalHinting);
    return hinted;
}

int lineWidth(const QFont& font, const QString& line) {
    QTextLayout layout(line, lineFont(font));
    QTextOption option;
    option.setWrapMode(QTextOption::ManualWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine text = layout.createLine();
    layout.endLayout();
    return text.isValid() ? int(std::ceil(text.naturalTextWidth())) : 0;
}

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
