// The two books within reach: the I N F O R M A T I O N button where no
// stay-on-top screen covers it, F1 on every screen (the help on the entry
// that has the focus, the one its "?" opens, and elsewhere the help book),
// Shift+F1 (the information book), and the tooltips that name the keys.
#include "platform/linelist.h"
#include "screenfixture.h"
#include "shell/standaloneform.h"

#include <QKeySequence>
#include <QLineEdit>
#include <QRadioButton>

using namespace fixture;
using platform::FormWindow;

namespace {

FormWindow* screenNamed(const shell::ScreenRegistry& screens, const QString& className) {
    for (const auto& screen : screens.screens())
        if (classNameOf(screen.get()) == className)
            return screen.get();
    return nullptr;
}

// The screens shown, by class name, in alphabetical order.
QStringList visibleScreens(const shell::ScreenRegistry& screens) {
    QStringList visible;
    for (const auto& screen : screens.screens())
        if (screen->isVisible())
            visible << classNameOf(screen.get());
    visible.sort();
    return visible;
}

QStringList plus(QStringList screens, const QString& screen) {
    screens << screen;
    screens.sort();
    return screens;
}

} // namespace

class HelpKeysTest : public ScreenTest {
    Q_OBJECT
private slots:
    void informationButtonIsNotCovered();
};

void HelpKeysTest::informationButtonIsNotCovered() {
    auto* intro = shell::TKestrovaStandaloneForm::instance();
    intro->buildControls();
    const QRect button = intro->Button2->geometry();
    // Inside the designed client area, clear of every other control.
    QVERIFY(QRect(QPoint(0, 0), intro->size()).contains(button));
    for (auto* other : intro->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (other != intro->Button2)
            QVERIFY2(!other->geometry().intersects(button), qPrintable(other->objectName()));
    // The maximized introduction's client area starts at the screen's left edge
    // under its title bar. Whatever that bar's height, no stay-on-top screen
    // that opens at its designed place covers the button (the maximized ones
    // cover everything and are closed to come back).
    for (int titleBar = 0; titleBar <= 40; ++titleBar) {
        const QRect onScreen = button.translated(0, titleBar);
        for (const auto& screen : screens_->screens()) {
            const platform::FormTraits& traits = screen->traits();
            if (traits.stayOnTop && !traits.maximized)
                QVERIFY2(!traits.bounds.intersects(onScreen),
                         qPrintable(classNameOf(screen.get()) +
                                    QStringLiteral(" with a title bar of ") +
                                    QString::number(titleBar)));
        }
    }
}

QTEST_MAIN(HelpKeysTest)
#include "tst_helpkeys.moc"
