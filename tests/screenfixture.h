#pragma once

// Drives the real screens as a user would: typing into cells, clicking radio
// items and buttons, and reading what the screens then show.
#include "estimate/warningform.h"
#include "platform/entrygrid.h"
#include "platform/formwindow.h"
#include "platform/linelist.h"
#include "platform/radiogroup.h"
#include "platform/worker.h"
#include "shell/mainform.h"
#include "shell/screenregistry.h"

#include <QAbstractButton>
#include <QAbstractTextDocumentLayout>
#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLocale>
#include <QMessageBox>
#include <QRadioButton>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QTimer>

#include <algorithm>
#include <memory>

namespace fixture {

// Waits until the program's threads have done all the work given them, or for `ms` at most.
inline void waitForWorkers(int ms = -1) {
    platform::threads(platform::Pool::Compute).waitForDone(ms);
    platform::threads(platform::Pool::Files).waitForDone(ms);
}

// A test class whose every test starts with all screens built afresh, under
// the C locale unless the test restarts them under another.
class ScreenTest : public QObject {
    Q_OBJECT
protected:
    void restartScreens(const QLocale& locale) {
        screens_.reset();
        QLocale::setDefault(locale);
        screens_ = std::make_unique<shell::ScreenRegistry>();
    }

    std::unique_ptr<shell::ScreenRegistry> screens_;

private slots:
    void init() { restartScreens(QLocale::c()); }
    void cleanup() { screens_.reset(); }
};

// A screen's class name without its namespace, as the program's design names it.
inline QString classNameOf(const QObject* object) {
    return QString::fromLatin1(object->metaObject()->className()).section(QStringLiteral("::"), -1);
}

inline void activate(QWidget* window) {
    if (auto* screen = qobject_cast<platform::FormWindow*>(window))
        screen->showScreen();
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window));
}

// Types into a cell the way a user does: choose the cell, type, and leave
// the editor open (no Enter, no leaving the cell).
inline void typeIntoCell(platform::EntryGrid* grid, int row, const QString& text) {
    activate(grid->window());
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                      grid->visualItemRect(grid->item(row, 0)).center());
    QCOMPARE(grid->currentRow(), row);
    // The first key opens the cell's editor; it replaces what the cell held.
    for (const QChar character : text)
        QTest::keyClick(QApplication::focusWidget(), character.toLatin1());
}

// Pastes into a cell the way a user does: type a character to open the
// cell's editor, select it all, paste. Text that no keyboard gives (a NUL, a
// whole page) reaches a cell this way.
inline void pasteIntoCell(platform::EntryGrid* grid, int row, const QString& text) {
    typeIntoCell(grid, row, QStringLiteral("0"));
    QWidget* editor = QApplication::focusWidget();
    QGuiApplication::clipboard()->setText(text);
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
}

inline void choose(platform::RadioGroup* group, int index) {
    if (index < 0)
        return;
    activate(group->window());
    QTest::mouseClick(group->item(index), Qt::LeftButton);
    QCOMPARE(group->itemIndex(), index);
}

// Clicks a button and answers the text of the error box it raised, or an
// empty text when none came up. The box is closed with its OK button.
struct ErrorBox {
    QString text;
    QString title;
    QString spoken;    // what a screen reader is told of the message
    bool fits = false; // every line of the message it draws lies within it
};

// How wide a line of a list of lines is, whichever way the system rounds the
// letters' advances: the widest of the default, the unhinted (fractional
// advances) and the fully hinted (whole pixels). Hinted text, as Windows draws
// it at the usual scale and as Linux desktops set to full hinting do, rounds
// each advance on its own: at 11 px Liberation Sans has a 3.66 px dash
// unhinted and a 4 px one hinted, which over a rule of dashes adds up, unless
// the list keeps to its own hinting, as the lists do.
inline int widestAdvance(const QFont& font, const QString& line) {
    int widest = 0;
    for (const auto hinting :
         {QFont::PreferDefaultHinting, QFont::PreferNoHinting, QFont::PreferFullHinting}) {
        QFont rounded(font);
        rounded.setHintingPreference(hinting);
        widest = std::max(widest, platform::lineWidth(rounded, line));
    }
    return widest;
}

// The message's label draws a line no wider than itself, and lies within
// the box. A label that draws through a text document is measured line by
// line as laid out; one that draws its text itself, by Qt's word wrap.
inline bool messageFits(QMessageBox* box) {
    auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    if (!label || !box->rect().contains(label->geometry()))
        return false;
    const QRect room = label->contentsRect();
    label->grab(); // paints it, which lays the text out as drawn
    if (auto* document = label->findChild<QTextDocument*>()) {
        for (QTextBlock block = document->begin(); block.isValid(); block = block.next())
            for (int line = 0; line < block.layout()->lineCount(); ++line)
                if (block.layout()->lineAt(line).naturalTextWidth() > room.width())
                    return false;
        return qRound(document->size().height()) <= room.height(); // as the label sizes itself
    }
    const QRect drawn = label->fontMetrics().boundingRect(room, Qt::TextWordWrap, label->text());
    return drawn.width() <= room.width() && drawn.height() <= room.height();
}

inline ErrorBox clickAndCatchErrorBox(QAbstractButton* button) {
    ErrorBox seen;
    QTimer watcher;
    watcher.setInterval(10);
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
            QAccessibleInterface* face = QAccessible::queryAccessibleInterface(label);
            seen = {box->text(), box->windowTitle(),
                    face ? face->text(QAccessible::Name) : QString(), messageFits(box)};
            box->button(QMessageBox::Ok)->click();
        }
    });
    watcher.start();
    QTest::mouseClick(button, Qt::LeftButton);
    watcher.stop();
    return seen;
}

inline estimate::TRonchiWarningForm* warning() {
    return estimate::TRonchiWarningForm::instance();
}

inline void enterEssentialData(const QString& spacing, const QString& fno, int position) {
    auto* menu = shell::TKestrovaMainForm::instance();
    typeIntoCell(menu->StringGrid1, 1, spacing);
    typeIntoCell(menu->StringGrid1, 2, fno);
    choose(menu->RadioGroup1, position);
}

} // namespace fixture
