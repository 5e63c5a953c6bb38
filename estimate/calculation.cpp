/*
 * Carries a calculation from a screen's cells to its outcome. The cell texts and chosen items go
 * to the core together with the essential entries, and the outcome ends in the warning screen, the
 * error box or the result label. Only a result is stored and enables CHECK, which passes the
 * stored outcome on to the check window.
 */
#include "estimate/calculation.h"

#include "core/numbers.h"
#include "estimate/checkform.h"
#include "estimate/estimateinfo.h"
#include "estimate/warningform.h"
#include "platform/entrygrid.h"
#include "platform/errorbox.h"
#include "platform/localenumbers.h"
#include "platform/radiogroup.h"

#include <QLabel>

namespace estimate {

// Order carries the meaning: texts go in by row and choices by their place in the list, so
// reordering a caller's groups changes which index the core finds where.
core::Entries entriesOf(const platform::EntryGrid* cells,
                        const QList<const platform::RadioGroup*>& choices) {
    core::Entries entries;
    for (int row = 0; row < cells->rowCount(); ++row)
        entries.cells.push_back(cells->text(row).toStdString());
    for (const platform::RadioGroup* group : choices)
        entries.chosen.push_back(group->itemIndex());
    return entries;
}

void ShowWarning(const QString& Message) {
    auto* warning = TRonchiWarningForm::instance();
    warning->Label3->setText(Message);
    warning->Label3->adjustSize();
    // Line breaks and runs of spaces laid out for the eye are collapsed to single spaces for a
    // screen reader.
    warning->Label3->setAccessibleName(Message.simplified());
    warning->showScreen();
    warning->activateWindow(); // it covers the screen: the keyboard must reach its OK
}

platform::ControlData checkButton(const QRect& rect, int tab) {
    platform::ControlData row =
        platform::button("CheckButton", rect, QStringLiteral("CHECK"), platform::kBold11, tab,
                         platform::handler(&EstimateForm::CheckButtonClick));
    row.speaks = QStringLiteral("Check the result against traced pictures");
    return row;
}

// Both arguments are kept as references, so they must outlive the form.
EstimateForm::EstimateForm(const EstimateInfo& info, const EssentialEntries& essential)
    : FormWindow(info.screen), info_(info), essential_(essential) {}

void EstimateForm::calculate(const platform::EntryGrid* cells,
                             const QList<const platform::RadioGroup*>& choices, QLabel* result) {
    // Read once per calculation, so that the core and the spoken numbers below share one
    // separator.
    const std::string separator = platform::decimalSeparator().toStdString();
    core::Outcome outcome = core::calculate(info_.estimate(), essential_.essentialEntries(),
                                            entriesOf(cells, choices), separator);
    const QString text = QString::fromStdString(outcome.text);
    switch (outcome.kind) {
    case core::Outcome::Kind::Warning:
        ShowWarning(text);
        return;
    case core::Outcome::Kind::Error:
        platform::showErrorBox(text);
        return;
    case core::Outcome::Kind::Result:
        break;
    }
    result->setText(text);
    result->adjustSize();
    // Read aloud, the two numbers are tied to what they are.
    const auto shown = [&](double value) {
        return QString::fromStdString(core::formatFixed(value, 6, 3, separator));
    };
    result->setAccessibleName(
        QStringLiteral("Wavefront error %1 waves, surface error %2 waves")
            .arg(shown(outcome.shown.Wavefront), shown(outcome.shown.Surface)));
    // The outcome is moved from here, so its text and numbers must be read before this line, and
    // the check below must use lastResult_.
    lastResult_ = std::move(outcome);
    CheckButton->setEnabled(true);
    // A new result is checked at once while the check window shows this estimate.
    auto* check = TKestrovaCheckForm::instance();
    // Compared by address: the window must have been given this same info object, not an equal
    // copy.
    if (check && check->isVisible() && check->checked() == &info_)
        check->check(info_, lastResult_, this);
}

void EstimateForm::controlsBuilt() {
    CheckButton->setEnabled(false); // nothing to check before a result
}

// The check window copies the outcome but keeps a pointer to the info.
void EstimateForm::CheckButtonClick() {
    TKestrovaCheckForm::instance()->check(info_, lastResult_, this);
}

} // namespace estimate
