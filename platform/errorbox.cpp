#include "platform/errorbox.h"

#include "core/errors.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QTextBoundaryFinder>
#include <QTextDocument>

namespace platform {

namespace {

// A word of more characters than this may be broken anywhere; shorter ones
// fit on a line of the box and move to the next line whole.
constexpr qsizetype kLongestWholeWord = 40;

// The text with a zero-width space between the characters (as the eye sees
// them: a letter with its accents, a surrogate pair) of each word longer
// than kLongestWholeWord: places where a line may break, which draw as
// nothing.
QString breakableAnywhere(const QString& text) {
    QString breakable;
    qsizetype start = 0;
    while (start < text.size()) {
        qsizetype end = start;
        while (end < text.size() && !text[end].isSpace())
            ++end;
        const QString word = text.mid(start, end - start);
        if (word.size() > kLongestWholeWord) {
            QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, word);
            qsizetype from = 0;
            for (qsizetype to = characters.toNextBoundary(); to > 0 && to <= word.size();
                 to = characters.toNextBoundary()) {
                if (from > 0)
                    breakable += QChar(0x200B);
                breakable += word.mid(from, to - from);
                from = to;
            }
        } else {
            breakable += word;
        }
        if (end < text.size())
            breakable += text[end];
        start = end + 1;
    }
    return breakable;
}

// Qt breaks a label's lines between words only, so a long word, such as a
// pasted cell of up to 200 characters quoted in the message, would run past
// the box's right edge. The box keeps the message exactly as given: its
// text(), and what a screen reader reads from the label, are unchanged. Only
// the text document the label draws from, which a label with selectable text
// fills from its text when first laid out, gets the break opportunities.
void wrapLongWords(QMessageBox& box) {
    auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    const QString drawn = breakableAnywhere(box.text());
    if (!label || drawn == box.text())
        return;
    box.setTextInteractionFlags(box.textInteractionFlags() | Qt::TextSelectableByMouse);
    label->minimumSizeHint(); // lays the text out, which fills the document
    if (auto* document = label->findChild<QTextDocument*>())
        document->setPlainText(drawn);
}

} // namespace

void showErrorBox(const QString& message) {
    QMessageBox box(QMessageBox::Critical, QString::fromLatin1(kApplicationTitle),
                    QString::fromStdString(core::withFullStop(message.toStdString())),
                    QMessageBox::Ok, QApplication::activeWindow());
    box.setObjectName("ErrorBox");
    box.setWindowFlag(Qt::WindowStaysOnTopHint); // the screens it reports on are stay-on-top
    wrapLongWords(box);
    box.exec();
}

void runHandler(const std::function<void()>& handler) {
    try {
        handler();
    } catch (const core::PlatformError& failure) {
        showErrorBox(QString::fromStdString(failure.message()));
    } catch (const std::exception& failure) {
        showErrorBox(QString::fromUtf8(failure.what()));
    }
}

void onClick(QAbstractButton* button, QObject* context, std::function<void()> handler) {
    QObject::connect(button, &QAbstractButton::clicked, context,
                     [handler = std::move(handler)] { runHandler(handler); });
}

} // namespace platform
