/*
 * Builds a form of text entries and drop-down choices, hands their raw text to the core parser,
 * and shows words about the outcome under the form. Edits by the tester are remembered in a set
 * and announced with changed(); values set by code are neither. That difference lets numbers from
 * the main menu replace defaults without overwriting what was typed. Nothing parsed is stored:
 * setup() reads the controls afresh at every call, so they are the single source of the set-up.
 * The menu's F-number is kept apart, for remark() to compare with a set-up already read.
 */
#include "measure/setuppanel.h"

#include "core/numbers.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>

namespace measure {

namespace {

// The order of `items` matters: the panel reads and sets its choices by index, not by their words.
QComboBox* choice(QWidget* window, const char* name, const QStringList& items,
                  const QString& speaks) {
    auto* box = new QComboBox(window);
    box->setObjectName(QLatin1String(name));
    box->addItems(items);
    box->setAccessibleName(speaks);
    return box;
}

std::string text(const QLineEdit* entry) {
    return entry->text().toStdString();
}

} // namespace

// The controls are made in the initializer list through entry(), which takes the window from
// parent(), so the QObject base has to be given the window first. typed_ is constructed after the
// controls; entry() may name it in its handlers because they run only on later signals.
SetupPanel::SetupPanel(QWidget* window)
    : QObject(window), DiameterEntry(entry("DiameterEntry", QStringLiteral("Clear diameter"),
                                           QStringLiteral("such as 8in or 203mm"))),
      RadiusChoice(choice(window, "RadiusChoice",
                          {QStringLiteral("Radius of curvature"), QStringLiteral("Focal length")},
                          QStringLiteral("Radius of curvature or focal length"))),
      RadiusEntry(entry("RadiusEntry", QStringLiteral("Radius of curvature"),
                        QStringLiteral("such as 80in or 2032mm"))),
      GratingEntry(entry("GratingEntry", QStringLiteral("Grating"),
                         QStringLiteral("such as 100lpi or 0.254mm"))),
      OffsetEntry(entry("OffsetEntry", QStringLiteral("Grating's offset"),
                        QStringLiteral("optional, such as -0.3in"))),
      SideChoice(choice(window, "SideChoice", {QStringLiteral("Inside"), QStringLiteral("Outside")},
                        QStringLiteral("Grating inside or outside the centre of curvature"))),
      SourceChoice(choice(window, "SourceChoice",
                          {QStringLiteral("Moving with the grating"), QStringLiteral("Fixed")},
                          QStringLiteral("Light source"))),
      WavelengthEntry(entry("WavelengthEntry", QStringLiteral("Test light"),
                            QStringLiteral("such as 550nm or 589nm"))),
      ReportWavelengthEntry(entry("ReportWavelengthEntry", QStringLiteral("Reporting wavelength"),
                                  QStringLiteral("such as 550nm"))),
      TargetEntry(entry("TargetEntry", QStringLiteral("Target conic"),
                        QStringLiteral("paraboloid, sphere or a number"))),
      ObstructionEntry(entry("ObstructionEntry", QStringLiteral("Central obstruction"),
                             QStringLiteral("optional, such as 2in"))),
      SetupLabel(new QLabel(window)), Form(new QFormLayout) {
    // Defaults set with setText() do not count as typed, so takeFromMenu() can still replace the
    // reporting wavelength's 550nm.
    WavelengthEntry->setText(QStringLiteral("550nm"));
    ReportWavelengthEntry->setText(QStringLiteral("550nm"));
    TargetEntry->setText(QStringLiteral("paraboloid"));
    SetupLabel->setObjectName(QStringLiteral("SetupLabel"));
    SetupLabel->setWordWrap(true);
    SetupLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // Room for three lines, whatever it says: the controls under it stay where they are.
    SetupLabel->setMinimumHeight(3 * SetupLabel->fontMetrics().lineSpacing());
    SetupLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    Form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    // The ampersands make Alt shortcuts that move to the field beside the label. The letters d, g,
    // o, s, t, r, c and b are taken; a new row needs another one.
    Form->addRow(QStringLiteral("Clear &diameter"), DiameterEntry);
    // The choice itself stands where the label would, so it names the number typed beside it.
    Form->addRow(RadiusChoice, RadiusEntry);
    Form->addRow(QStringLiteral("&Grating"), GratingEntry);
    Form->addRow(QStringLiteral("Grating's &offset"), OffsetEntry);
    Form->addRow(QStringLiteral("Grating &side"), SideChoice);
    Form->addRow(QStringLiteral("&Source"), SourceChoice);
    Form->addRow(QStringLiteral("&Test light"), WavelengthEntry);
    Form->addRow(QStringLiteral("&Report in waves of"), ReportWavelengthEntry);
    Form->addRow(QStringLiteral("Target &conic"), TargetEntry);
    Form->addRow(QStringLiteral("Central o&bstruction"), ObstructionEntry);
    Form->addRow(SetupLabel);

    // activated comes from the tester's own choosing, not from setCurrentIndex(), so filling the
    // form from code marks nothing as typed.
    for (QComboBox* box : {RadiusChoice, SideChoice, SourceChoice})
        connect(box, &QComboBox::activated, this, [this, box] {
            typed_.insert(box);
            emit changed();
        });
    // Unlike activated, this signal also follows changes made by code, so the spoken name stays
    // right after setTexts().
    connect(RadiusChoice, &QComboBox::currentIndexChanged, this,
            [this](int index) { RadiusEntry->setAccessibleName(RadiusChoice->itemText(index)); });
    // An offset says the side by its sign; the side's choice follows it.
    connect(OffsetEntry, &QLineEdit::editingFinished, this, [this] {
        // An offset of -0.3in selects index 0, inside; 0.3in selects index 1, outside. Zero or
        // unreadable text has no sign to go by and leaves the side as it was.
        const core::Parsed offset = core::parseLength(text(OffsetEntry));
        if (offset.ok() && offset.value != 0.0)
            SideChoice->setCurrentIndex(offset.value < 0.0 ? 0 : 1);
    });
}

QLineEdit* SetupPanel::entry(const char* name, const QString& label, const QString& example) {
    auto* line = new QLineEdit(qobject_cast<QWidget*>(parent()));
    line->setObjectName(QLatin1String(name));
    line->setAccessibleName(label);
    line->setPlaceholderText(example);
    // textEdited is not sent for setText(), which keeps defaults and menu numbers out of typed_.
    connect(line, &QLineEdit::textEdited, this, [this, line] { typed_.insert(line); });
    // Left with a change, or Enter pressed: the set-up is read again.
    connect(line, &QLineEdit::editingFinished, this, [this, line] {
        // editingFinished also comes when an entry is left untouched, so the modified flag
        // decides. It is cleared before the signal: pressing Enter and then leaving the entry
        // announces one change, not two.
        if (line->isModified()) {
            line->setModified(false);
            emit changed();
        }
    });
    return line;
}

core::SetupTexts SetupPanel::texts() const {
    // The indices follow the item order given in the constructor: 1 is focal length, 0 is inside,
    // 1 is a fixed source. Reordering the items would silently change the meaning here and in
    // setTexts().
    return {.diameter = text(DiameterEntry),
            .radius = text(RadiusEntry),
            .focalLength = RadiusChoice->currentIndex() == 1,
            .grating = text(GratingEntry),
            .offset = text(OffsetEntry),
            .inside = SideChoice->currentIndex() == 0,
            .source =
                SourceChoice->currentIndex() == 1 ? core::Source::Fixed : core::Source::Moving,
            .testWavelength = text(WavelengthEntry),
            .reportWavelength = text(ReportWavelengthEntry),
            .targetConic = text(TargetEntry),
            .obstruction = text(ObstructionEntry)};
}

// Emits no changed() and leaves typed_ alone, so a caller that needs the new set-up has to read it
// itself. The side comes from `inside`, not from the offset's sign, since setText() does not send
// editingFinished.
void SetupPanel::setTexts(const core::SetupTexts& texts) {
    const auto set = [](QLineEdit* entry, const std::string& text) {
        entry->setText(QString::fromStdString(text));
    };
    set(DiameterEntry, texts.diameter);
    RadiusChoice->setCurrentIndex(texts.focalLength ? 1 : 0);
    set(RadiusEntry, texts.radius);
    set(GratingEntry, texts.grating);
    set(OffsetEntry, texts.offset);
    SideChoice->setCurrentIndex(texts.inside ? 0 : 1);
    SourceChoice->setCurrentIndex(texts.source == core::Source::Fixed ? 1 : 0);
    set(WavelengthEntry, texts.testWavelength);
    set(ReportWavelengthEntry, texts.reportWavelength);
    set(TargetEntry, texts.targetConic);
    set(ObstructionEntry, texts.obstruction);
}

std::variant<core::MeasureSetup, core::SetupFault> SetupPanel::setup() const {
    return core::readSetup(texts());
}

void SetupPanel::takeFromMenu(const QString& wavelength, const QString& spacing,
                              const QString& fNumber, int side) {
    // The main menu's numbers are in micrometres and millimetres, as its labels say; what the
    // tester typed here stays.
    const auto fill = [this](QLineEdit* entry, const QString& number, const char* unit) {
        // What counts is whether the tester edited the entry, not whether it is empty: one typed
        // in and then cleared stays empty. A menu value of " 0.55 " becomes "0.55um"; a blank one
        // leaves the present text.
        if (!typed_.contains(entry) && !number.trimmed().isEmpty())
            entry->setText(number.trimmed() + QLatin1String(unit));
    };
    fill(ReportWavelengthEntry, wavelength, "um");
    fill(GratingEntry, spacing, "mm");
    // A typed offset also protects the side, as its sign has already chosen it. A negative `side`
    // means there is none to take; otherwise it is an index, 0 for inside and 1 for outside.
    if (!typed_.contains(OffsetEntry) && !typed_.contains(SideChoice) && side >= 0)
        SideChoice->setCurrentIndex(side);
    QString f = fNumber.trimmed();
    f.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    menuFNumber_ = f.toDouble(&ok);
    if (!ok || !(menuFNumber_ > 0.0))
        menuFNumber_ = 0.0;
}

bool SetupPanel::blank(core::SetupEntry entry) const {
    // Indexed by the enumerator's value, so this order has to match that of core::SetupEntry, and
    // a new enumerator needs its entry here.
    const QLineEdit* entries[] = {DiameterEntry,         RadiusEntry,      GratingEntry,
                                  OffsetEntry,           ObstructionEntry, WavelengthEntry,
                                  ReportWavelengthEntry, TargetEntry};
    return entries[int(entry)]->text().trimmed().isEmpty();
}

QString SetupPanel::remark(const core::MeasureSetup& setup) const {
    // Without a usable menu F-number there is nothing to compare, and the answer is the same empty
    // string as for agreement.
    if (menuFNumber_ > 0.0)
        if (const auto words = core::fNumberMismatch(menuFNumber_, setup))
            return QString::fromStdString(*words);
    return {};
}

void SetupPanel::say(const QString& words) {
    SetupLabel->setText(words);
    SetupLabel->setAccessibleName(words);
}

} // namespace measure
