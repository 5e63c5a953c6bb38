#include "platform/radiogroup.h"

#include "platform/controls.h"

#include <QButtonGroup>
#include <QRadioButton>

#include <algorithm>

namespace platform {

namespace {

// Room the frame and caption take from the group's rectangle.
constexpr int kSideMargin = 8;
constexpr int kCaptionHeight = 14;
constexpr int kBottomMargin = 4;

} // namespace

RadioGroup::RadioGroup(QWidget* parent, const char* objectName, const QRect& bounds,
                       const QString& caption, const QStringList& items, int columns, int pixelSize)
    : QGroupBox(caption, parent), buttons_(new QButtonGroup(this)) {
    setObjectName(QString::fromLatin1(objectName));
    setGeometry(bounds);
    setBackground(this, clYellow);
    setFont(screenFont(pixelSize, true));
    buttons_->setExclusive(true);

    const int rows = (static_cast<int>(items.size()) + columns - 1) / columns;
    const int columnWidth = (bounds.width() - 2 * kSideMargin) / columns;
    const int rowHeight = (bounds.height() - kCaptionHeight - kBottomMargin) / rows;
    for (int index = 0; index < items.size(); ++index) {
        auto* button = new QRadioButton(items[index], this);
        button->setObjectName(QStringLiteral("%1Item%2").arg(objectName).arg(index));
        const int column = index / rows;
        const int row = index % rows;
        button->setGeometry(kSideMargin + column * columnWidth, kCaptionHeight + row * rowHeight,
                            columnWidth, rowHeight);
        buttons_->addButton(button, index);
    }
    updateTabStop();
    connect(buttons_, &QButtonGroup::idToggled, this, [this] { updateTabStop(); });
}

void RadioGroup::updateTabStop() {
    const int stop = std::max(itemIndex(), 0);
    for (QAbstractButton* button : buttons_->buttons())
        button->setFocusPolicy(buttons_->id(button) == stop ? Qt::StrongFocus : Qt::ClickFocus);
}

QList<QWidget*> RadioGroup::items() const {
    QList<QWidget*> items;
    for (int index = 0; buttons_->button(index); ++index)
        items << buttons_->button(index);
    return items;
}

int RadioGroup::itemIndex() const {
    return buttons_->checkedId();
}

QRadioButton* RadioGroup::item(int index) const {
    return qobject_cast<QRadioButton*>(buttons_->button(index));
}

} // namespace platform
