#include "shell/screenregistry.h"

#include "estimate/calculation.h"
#include "estimate/checkform.h"
#include "estimate/estimateinfo.h"
#include "estimate/warningform.h"
#include "help/books.h"
#include "help/checkhelp.h"
#include "help/helpscreens.h"
#include "help/measurehelp.h"
#include "measure/measureform.h"
#include "shell/mainform.h"
#include "shell/standaloneform.h"

using namespace estimate;
using namespace help;

namespace shell {

ScreenRegistry::ScreenRegistry() {
    // F1 shows the help book where no "?" applies, Shift+F1 the information book;
    // named before any screen builds its controls, whose tooltips name the keys.
    platform::setHelpKeys({.help = platform::opens<TKestrovaHelpForm>,
                           .information = platform::opens<TKestrovaInformationForm>});
    // Each screen builds its controls when it is first shown or asked for one.
    const auto create = [this](auto* screen) {
        screens_.emplace_back(screen);
        return screen;
    };
    create(new TKestrovaStandaloneForm);
    create(new TKestrovaInformationForm);
    create(new TRonchiWarningForm);
    // Every calculation reads the essential data from the main menu.
    const auto& essential = *create(new TKestrovaMainForm);
    for (const EstimateInfo* info : estimates())
        create(info->make(essential));
    create(new TKestrovaPositionHelpForm);
    create(new TKestrovaWavelengthHelpForm);
    create(new TKestrovaSpacingHelpForm);
    create(new TKestrovaFNOHelpForm);
    create(new TKestrovaHelpForm);
    create(new TKestrovaEdgeShapeForm);
    create(new TKestrovaEdgeDirectionHelpForm);
    create(new TKestrovaGoodFractionHelpForm);
    create(new TRonchiEdgeTurnAmountHelpForm);
    create(new TRonchiReferenceBandWidthHelpForm);
    create(new TRonchiSABendAmountHelpForm);
    create(new TRonchiCentreSpanHelpForm);
    create(new TRonchiIsolatedDefectShapeHelpForm);
    create(new TRonchiIsolatedMaxDeformationHelpForm);
    create(new TRonchiIsolatedExtentHelpForm);
    create(new TRonchiSAdirectionHelpForm);
    auto* check = new TKestrovaCheckForm;
    companions_.emplace_back(check);
    companions_.emplace_back(new TKestrovaCheckHelpForm);
    auto* measure = new measure::TKestrovaMeasureForm;
    companions_.emplace_back(measure);
    companions_.emplace_back(new TKestrovaMeasureHelpForm);
    // The check window's photograph measured, with its disc and bands as found or clicked there.
    QObject::connect(check, &TKestrovaCheckForm::measureAsked, measure, [check, measure] {
        const photo::Workflow& photograph = check->photograph().workflow();
        if (!photograph.ready())
            return;
        measure->measurePhotograph(
            TKestrovaMainForm::instance()->measureEntries(),
            {photograph.image(), photograph.name(), photograph.disc(), photograph.bands()}, check);
    });
}

ScreenRegistry::~ScreenRegistry() {
    companions_.clear(); // they read the screens
    platform::setHelpKeys({});
    while (!screens_.empty())
        screens_.pop_back(); // last created goes first
}

} // namespace shell
