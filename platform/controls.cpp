#include "platform/controls.h"

#include <QMouseEvent>
#include <QStyleOptionButton>
#include <QStylePainter>

namespace platform {

QFont screenFont(int pixelSize, bool bold) {
    static const bool substituted = [] {
        QFont::insertSubstitution(QStringLiteral("MS Sans Serif"),
                                  QStringLiteral("Liberation Sans"));
        return true;
    }();
    Q_UNUSED(substituted);
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

void setBackground(QWidget* widget, const QColor& colour) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, colour);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

static void applyLook(QLabel* label, const LabelLook& look) {
    label->setFont(screenFont(look.pixelSize, look.bold));
    label->setTextFormat(Qt::PlainText);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, look.text);
    label->setPalette(palette);
    if (look.background.isValid())
        setBackground(label, look.background);
}

void placeLabel(QLabel* label, const char* objectName, QPoint topLeft, const QString& caption,
                const LabelLook& look) {
    label->setObjectName(QString::fromLatin1(objectName));
    applyLook(label, look);
    label->setText(caption);
    label->setMargin(0);
    label->move(topLeft);
    label->adjustSize();
}

QLabel* makeFixedLabel(QWidget* parent, const char* objectName, const QRect& bounds,
                       const QString& caption, const LabelLook& look, Qt::Alignment alignment) {
    auto* label = new QLabel(caption, parent);
    label->setObjectName(QString::fromLatin1(objectName));
    applyLook(label, look);
    label->setAlignment(alignment);
    label->setGeometry(bounds);
    return label;
}

void PushButton::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    const QString caption = option.text;
    option.text.clear();
    painter.drawControl(QStyle::CE_PushButton, option);
    QRect textArea = rect();
    if (isDown())
        textArea.translate(1, 1);
    painter.setPen(palette().color(QPalette::ButtonText));
    painter.drawText(
        textArea, Qt::AlignCenter | Qt::TextIncludeTrailingSpaces | Qt::TextShowMnemonic, caption);
}

PushButton* makeButton(QWidget* parent, const char* objectName, const QRect& bounds,
                       const QString& caption, int pixelSize, bool bold) {
    auto* button = new PushButton(caption, parent);
    button->setObjectName(QString::fromLatin1(objectName));
    button->setFont(screenFont(pixelSize, bold));
    button->setGeometry(bounds);
    button->setAutoDefault(false);
    return button;
}

void ClickLabel::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
    QLabel::mouseReleaseEvent(event);
}

} // namespace platform
