#include "platform/controls.h"

#include <QFontDatabase>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <QTextLayout>

#include <algorithm>

namespace platform {

namespace {

// The family the screens are drawn in: the first of these that is installed.
//
// On Windows that is "Microsoft Sans Serif", the outline cut of "MS Sans Serif" with the same
// letters and widths. "MS Sans Serif" itself is a bitmap font with a few fixed sizes, and Qt
// picks among them by their whole cell height where Windows then looks for the letter height:
// 11 px, the screens' usual size, comes out in the 10-point bitmap with 13-pixel letters, and no
// size asked for reaches the 8-point one. Where neither is installed (under Wine, say),
// Liberation Sans stands in, as it does elsewhere.
#ifdef Q_OS_WIN
const QStringList kScreenFamilies{QStringLiteral("Microsoft Sans Serif"),
                                  QStringLiteral("Liberation Sans")};
#else
const QStringList kScreenFamilies{QStringLiteral("MS Sans Serif"),
                                  QStringLiteral("Liberation Sans")};
#endif

} // namespace

QFont screenFont(int pixelSize, bool bold) {
    // Asking for the family by name, rather than for a missing family with a
    // substitution, spares every new size or weight a failed match and a
    // fallback search; the letters drawn are the same. A family counts as
    // there when it is installed under its own name: hasFamily() would also
    // run the name through the font configuration's substitutions first,
    // which costs as much as a match, to find any alias it has, which is not
    // the font.
    static const QString family = [] {
        const QStringList installed = QFontDatabase::families();
        for (const QString& candidate : kScreenFamilies)
            if (installed.contains(candidate, Qt::CaseInsensitive))
                return candidate;
        return kScreenFamilies.last();
    }();
    QFont font(family);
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

void PushButton::keyPressEvent(QKeyEvent* event) {
    // Qt leaves Enter to a dialog's default button; here the focused button takes it.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier && !event->isAutoRepeat()) {
        click();
        return;
    }
    QPushButton::keyPressEvent(event);
}

struct Label::Line {
    QString text;
    QFont font;
    QTextLayout layout;
    qreal width = 0;  // of the text, trailing spaces included
    qreal height = 0; // of the line, without leading
};

Label::Label(QWidget* parent) : QLabel(parent) {}

Label::~Label() = default;

bool Label::isOneLineOfPlainText() const {
    const QString caption = text();
    const Qt::Alignment align = alignment();
    // A label that can take the focus lays its text out in a text document, as a selectable one
    // does.
    return textFormat() == Qt::PlainText && !wordWrap() && frameWidth() == 0 && indent() <= 0 &&
           focusPolicy() == Qt::NoFocus && pixmap().isNull() &&
           !(align & (Qt::AlignRight | Qt::AlignBottom | Qt::AlignJustify)) &&
           !(textInteractionFlags() &
             (Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard | Qt::TextEditable)) &&
           !caption.isEmpty() && !caption.isRightToLeft() &&
           std::none_of(caption.begin(), caption.end(), [](QChar c) {
               return c == QLatin1Char('&') || c == QLatin1Char('\t') || c == QLatin1Char('\n') ||
                      c == QLatin1Char('\r') || c == QChar::LineSeparator ||
                      c == QChar::ParagraphSeparator || c == QChar::Nbsp;
           });
}

const Label::Line& Label::line() const {
    const QString caption = text();
    // Any other font object, even an equal one, may stand for another screen's resolution.
    if (line_ && line_->text == caption && line_->font.isCopyOf(font()))
        return *line_;
    line_ = std::make_unique<Line>();
    line_->text = caption;
    line_->font = font();
    // One line, left to right, trailing spaces counted, as QPainter::drawText()
    // and QFontMetrics::boundingRect() lay out a text that is not wrapped.
    QTextLayout& layout = line_->layout;
    layout.setText(caption);
    layout.setFont(line_->font);
    QTextOption option;
    option.setTextDirection(Qt::LeftToRight);
    option.setAlignment(Qt::AlignLeft);
    option.setFlags(QTextOption::IncludeTrailingSpaces);
    layout.setTextOption(option);
    layout.setCacheEnabled(true);
    layout.beginLayout();
    QTextLine first = layout.createLine();
    first.setLineWidth(0x01000000);
    first.setPosition(QPointF(0, 0));
    layout.endLayout();
    line_->width = first.naturalTextWidth();
    line_->height = first.ascent() + first.descent();
    return *line_;
}

QSize Label::sizeHint() const {
    if (!isOneLineOfPlainText())
        return QLabel::sizeHint();
    ensurePolished();
    const Line& text = line();
    const QMargins contents = contentsMargins();
    const int extra = 2 * margin();
    const QSize bounds = QRectF(0, 0, text.width, text.height).toAlignedRect().size();
    return (bounds + QSize(extra + contents.left() + contents.right(),
                           extra + contents.top() + contents.bottom()))
        .expandedTo(minimumSize());
}

QSize Label::minimumSizeHint() const {
    return isOneLineOfPlainText() ? sizeHint() : QLabel::minimumSizeHint();
}

void Label::paintEvent(QPaintEvent* event) {
    if (!isOneLineOfPlainText() || !isEnabled()) {
        QLabel::paintEvent(event);
        return;
    }
    const Line& text = line();
    QPainter painter(this);
    QRect area = contentsRect();
    area.adjust(margin(), margin(), -margin(), -margin());
    // Placed in its area as QPainter::drawText() places a line: centred on
    // fractions of a pixel, and clipped to the area where it overflows.
    const Qt::Alignment align = alignment();
    const qreal y = area.y() + ((align & Qt::AlignVCenter) ? (area.height() - text.height) / 2 : 0);
    const qreal x = area.x() + ((align & Qt::AlignHCenter) ? (area.width() - text.width) / 2 : 0);
    const QTextLine first = text.layout.lineAt(0);
    const qreal advanceX =
        area.x() +
        ((align & Qt::AlignHCenter) ? (area.width() - first.horizontalAdvance()) / 2 : 0);
    if (!QRectF(area).contains(QRectF(x, y, text.width, text.height)))
        painter.setClipRect(area, Qt::IntersectClip);
    painter.setPen(QPen(palette().brush(foregroundRole()), painter.pen().widthF()));
    first.draw(&painter, QPointF(advanceX, y));
}

void ClickLabel::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
    Label::mouseReleaseEvent(event);
}

void ClickLabel::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    if ((key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) &&
        !event->isAutoRepeat()) {
        emit clicked();
        return;
    }
    Label::keyPressEvent(event);
}

} // namespace platform
