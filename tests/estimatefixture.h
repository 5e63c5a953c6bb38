#pragma once

// The estimate screens as the tests drive them: their shared controls, found through the
// estimate's table, and readings entered on them as a user enters them.
#include "estimate/estimateinfo.h"
#include "estimate/isolatedform.h"
#include "estimate/saform.h"
#include "estimate/turnededgeform.h"
#include "screenfixture.h"

namespace fixture {

// An estimate, as the tests' rows name it.
using Estimate = const estimate::EstimateInfo*;
inline const Estimate TurnedEdge = &estimate::kTurnedEdgeEstimate;
inline const Estimate SphericalAberration = &estimate::kSphericalAberrationEstimate;
inline const Estimate IsolatedDefect = &estimate::kIsolatedDefectEstimate;

// The controls an estimate screen shares with the others.
struct EstimateScreen {
    estimate::EstimateForm* form;
    QList<platform::RadioGroup*> choices;
    platform::EntryGrid* cells;
    QAbstractButton* calculate;
    QLabel* result;
};

// The estimate's screen, as its table names its controls: its choices in the table's order.
inline EstimateScreen screenOf(Estimate which) {
    estimate::EstimateForm* form = nullptr;
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->objectName() == QLatin1String(which->screen.name))
            form = qobject_cast<estimate::EstimateForm*>(window);
    if (!form)
        return {};
    EstimateScreen screen{form,
                          {},
                          nullptr,
                          form->control<QAbstractButton>(which->calculate),
                          form->control<QLabel>(which->result)};
    for (const platform::ControlData& row : which->screen.controls) {
        if (row.kind == platform::Kind::RadioGroup)
            screen.choices << form->control<platform::RadioGroup>(row.name);
        else if (row.kind == platform::Kind::Grid)
            screen.cells = form->control<platform::EntryGrid>(row.name);
    }
    return screen;
}

// Shows the screen, clicks the radio items and types the cells, top to bottom.
inline EstimateScreen enterReadings(Estimate which, const QList<int>& choices,
                                    const QStringList& cells) {
    const EstimateScreen screen = screenOf(which);
    activate(screen.form);
    for (int group = 0; group < choices.size(); ++group)
        choose(screen.choices[group], choices[group]);
    for (int row = 0; row < cells.size(); ++row)
        typeIntoCell(screen.cells, row, cells[row]);
    return screen;
}

// Everything of the estimate screen and the main menu a user sees or the check reads, to tell
// that something changed none of it.
inline QStringList stateOf(const EstimateScreen& screen) {
    QStringList state{screen.result->text(), screen.result->accessibleName()};
    for (auto* group : screen.choices)
        state << QString::number(group->itemIndex());
    for (int row = 0; row < screen.cells->rowCount(); ++row)
        state << screen.cells->text(row);
    auto* menu = shell::TKestrovaMainForm::instance();
    for (int row = 0; row < 3; ++row)
        state << menu->StringGrid1->text(row);
    state << QString::number(menu->RadioGroup1->itemIndex());
    const core::Outcome& last = screen.form->lastResult();
    state << QString::number(last.W, 'g', 17);
    for (double cell : last.readings.cells)
        state << QString::number(cell, 'g', 17);
    return state;
}

} // namespace fixture

Q_DECLARE_METATYPE(const estimate::EstimateInfo*)
