#pragma once

#include <QColor>
#include <QFont>
#include <QLabel>
#include <QPushButton>

#include <memory>

// The standard colours the screens use, their font, and the two controls whose
// behaviour Qt's own do not give: a button that centres its caption with its
// spaces, and a label that acts on a click.
namespace platform {

inline const QColor clAqua{0x00, 0xFF, 0xFF};
inline const QColor clBtnFace{0xD4, 0xD0, 0xC8};
inline const QColor clLime{0x00, 0xFF, 0x00};
inline const QColor clRed{0xFF, 0x00, 0x00};
inline const QColor clSilver{0xC0, 0xC0, 0xC0};
inline const QColor clTeal{0x00, 0x80, 0x80};
inline const QColor clWhite{0xFF, 0xFF, 0xFF};
inline const QColor clWindow{0xFF, 0xFF, 0xFF};
inline const QColor clWindowText{0x00, 0x00, 0x00};
inline const QColor clYellow{0xFF, 0xFF, 0x00};

// The screens' font, "MS Sans Serif", at a pixel size; on Windows its outline
// cut, "Microsoft Sans Serif"; where the family is missing it is drawn in
// Liberation Sans, whose widths match it closely.
QFont screenFont(int pixelSize, bool bold = false);

// Paints `widget`'s background in `colour`.
void setBackground(QWidget* widget, const QColor& colour);

// How a control's text looks.
struct Look {
    int pixelSize = 11;
    bool bold = false;
    QColor background; // invalid: transparent, the parent's colour shows
    QColor text = clWindowText;
    bool centred = false; // a box label's text, centred in its box
};

// A push button whose caption is centred with its leading and trailing spaces,
// so that padding spaces shift the text as they are meant to. Enter and Return
// press it as Space does.
class PushButton : public QPushButton {
    Q_OBJECT
public:
    using QPushButton::QPushButton;

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};

// A label that lays its text out once. QLabel lays a text out three times for
// its size hints (for its own width, for the height of one line and for the
// narrowest width, which for one line of plain text, not wrapped, all come to
// the same) and once more each time it paints. This label keeps the layout of
// such a text from the size hint and paints it, to the pixel as QLabel does.
// Any other text (wrapped, several lines, right to left, with a mnemonic,
// selectable, right-aligned or disabled) and a label that takes the focus are
// left to QLabel.
class Label : public QLabel {
    Q_OBJECT
public:
    explicit Label(QWidget* parent = nullptr);
    ~Label() override;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    struct Line;

    bool isOneLineOfPlainText() const;
    // The text laid out as QPainter lays out a text it draws in a rectangle;
    // laid out again when the text or the font has changed.
    const Line& line() const;

    mutable std::unique_ptr<Line> line_;
};

// A label that acts on a click, or on Enter, Return or Space when it has the focus.
class ClickLabel : public Label {
    Q_OBJECT
public:
    using Label::Label;

signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};

} // namespace platform
