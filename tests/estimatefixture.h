#pragma once

// The three estimate screens as the tests drive them: their shared controls, found by the
// estimate's name, and readings entered on them as a user enters them.
#include "estimate/isolatedform.h"
#include "estimate/saform.h"
#include "estimate/turnededgeform.h"
#include "screenfixture.h"

namespace fixture {

enum Estimate { TurnedEdge, SphericalAberration, IsolatedDefect };

// The controls an estimate screen shares with the others.
struct EstimateScreen {
    estimate::EstimateForm* form;
    QList<platform::RadioGroup*> choices;
    platform::EntryGrid* cells;
    QAbstractButton* calculate;
    QLabel* result;
};

inline EstimateScreen screenOf(Estimate which) {
    using namespace estimate;
    switch (which) {
    case TurnedEdge: {
        auto* form = TRonchiTurnedEdgeEstimateForm::instance();
        return {form,
                {form->RadioGroup1, form->RadioGroup2},
                form->StringGrid1,
                form->Button4,
                form->Label5};
    }
    case SphericalAberration: {
        auto* form = TRonchiSAestimateForm::instance();
        return {form, {form->RadioGroup1}, form->StringGrid1, form->Button3, form->Label5};
    }
    case IsolatedDefect: {
        auto* form = TRonchiIsolatedEstimateForm::instance();
        return {form, {form->RadioGroup1}, form->StringGrid1, form->Button5, form->Label3};
    }
    }
    return {};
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

Q_DECLARE_METATYPE(fixture::Estimate)
