#pragma once

#include "core/measuresetup.h"

#include <QObject>
#include <QSet>

#include <variant>

class QComboBox;
class QFormLayout;
class QLabel;
class QLineEdit;
class QWidget;

namespace measure {

// The measurement window's set-up: the mirror, the grating and the light as the tester types
// them, with their units, and the words that refuse an entry. The panel makes its controls on
// the window given and lays them out in one form.
class SetupPanel : public QObject {
    Q_OBJECT
public:
    explicit SetupPanel(QWidget* window);

    QLineEdit* const DiameterEntry;
    QComboBox* const RadiusChoice; // radius of curvature or focal length
    QLineEdit* const RadiusEntry;
    QLineEdit* const GratingEntry;
    QLineEdit* const OffsetEntry;
    QComboBox* const SideChoice; // inside or outside, where no offset is entered
    QComboBox* const SourceChoice;
    QLineEdit* const WavelengthEntry;
    QLineEdit* const ReportWavelengthEntry;
    QLineEdit* const TargetEntry;
    QLineEdit* const ObstructionEntry;
    QLabel* const SetupLabel; // why the set-up is refused, or a word about it
    QFormLayout* const Form;

    core::SetupTexts texts() const;
    void setTexts(const core::SetupTexts& texts);
    // The set-up as entered, or the entry refused and why.
    std::variant<core::MeasureSetup, core::SetupFault> setup() const;

    // Fills the entries the main menu also has (the reporting wavelength in micrometres, the
    // grating's line-pair spacing in millimetres, the grating's side) where they are blank, and
    // keeps the main menu's F-number to hold the set-up's R/D against.
    void takeFromMenu(const QString& wavelength, const QString& spacing, const QString& fNumber,
                      int side);

    // Whether the entry is still blank.
    bool blank(core::SetupEntry entry) const;

    // Words on a set-up that can be measured: where it disagrees with the main menu's F-number.
    QString remark(const core::MeasureSetup& setup) const;

    // Says `words` under the entries; nothing for none.
    void say(const QString& words);

signals:
    // An entry was changed and left, or a choice made.
    void changed();

private:
    QLineEdit* entry(const char* name, const QString& label, const QString& example);

    double menuFNumber_ = 0.0;   // none where 0
    QSet<const QWidget*> typed_; // the entries and choices the tester changed here
};

} // namespace measure
