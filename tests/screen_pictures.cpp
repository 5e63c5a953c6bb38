// Writes a PNG of every screen, of every page of each book, and of a few
// states after user actions, so that two builds of the program can be
// compared pixel for pixel (tests/compare_pictures.sh). The check window is
// pictured too, once for each estimate and with a photograph open.
//
//   build/tests/screen_pictures FOLDER
//
// It runs on Qt's offscreen platform with two displays of fixed sizes, under
// the C locale, with the text cursor kept steady, so that the same build
// writes the same files every time. Screens are found by their object names
// in the registry's list and controls by their object names or captions,
// never through class members, so that the program keeps working while the
// classes behind them change.

// Only these headers and the classes named from them tie it to the program's
// code, so that it builds on older and newer trees alike with a change here:
// the registry, the list of the estimates (each one's screen and result line),
// the check window's instance() reached as a widget, its file dialogs, the
// traced picture's upToDate(), and the scene a photograph is made from.
#include "estimate/checkform.h"
#include "estimate/estimateinfo.h"
#include "photo/scene.h"
#include "platform/formwindow.h"
#include "shell/screenregistry.h"
using Registry = shell::ScreenRegistry;
using CheckWindow = estimate::TKestrovaCheckForm;
using TracedPicture = estimate::BandView;

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QRadioButton>
#include <QScreen>
#include <QSlider>
#include <QStyleHints>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

QDir out;
int written = 0;

[[noreturn]] void fail(const QString& what) {
    std::fprintf(stderr, "screen_pictures: %s\n", qPrintable(what));
    std::exit(1);
}

void require(bool condition, const QString& what) {
    if (!condition)
        fail(what);
}

// Handles every event that is due, so that a grab sees the screen as it
// settles, never half-way through a resize or a repaint.
void settle() {
    for (int round = 0; round < 5; ++round) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
}

// A fresh set of screens, as at start-up.
std::unique_ptr<Registry> freshScreens() {
    auto registry = std::make_unique<Registry>();
    settle();
    return registry;
}

QWidget* screenNamed(const Registry& registry, const QString& name) {
    for (const auto& screen : registry.screens())
        if (screen->objectName() == name)
            return screen.get();
    fail(QStringLiteral("no screen named %1").arg(name));
}

// Shows the screen, on the given display when one is named, and makes it the active window.
void show(const Registry& registry, const QString& name, QScreen* display = nullptr) {
    for (const auto& screen : registry.screens())
        if (screen->objectName() == name) {
            if (display && !screen->isVisible()) {
                // Placed as designed, relative to that display's corner.
                screen->setScreen(display);
                screen->move(display->geometry().topLeft() + screen->pos());
            }
            screen->showScreen();
            screen->activateWindow();
            require(QTest::qWaitForWindowActive(screen.get()),
                    QStringLiteral("%1 did not become active").arg(name));
            settle();
            return;
        }
    fail(QStringLiteral("no screen named %1").arg(name));
}

template <class T> T* child(QWidget* screen, const QString& name) {
    T* found = screen->findChild<T*>(name);
    require(found, QStringLiteral("%1 has no %2").arg(screen->objectName(), name));
    return found;
}

void save(QWidget* screen, const QString& file) {
    settle();
    const QImage image = screen->grab().toImage();
    require(!image.isNull(), QStringLiteral("could not grab %1").arg(file));
    require(image.save(out.filePath(file + QStringLiteral(".png")), "PNG"),
            QStringLiteral("could not write %1.png").arg(file));
    ++written;
}

// Types into a cell as a user does: click the cell, type, leave the editor open.
void typeIntoCell(const Registry& registry, const QString& screenName, const QString& gridName,
                  int row, const QString& text) {
    show(registry, screenName);
    auto* grid = child<QTableView>(screenNamed(registry, screenName), gridName);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                      grid->visualRect(grid->model()->index(row, 0)).center());
    require(grid->currentIndex().row() == row,
            QStringLiteral("%1 row %2 was not chosen").arg(gridName).arg(row));
    for (const QChar character : text)
        QTest::keyClick(QApplication::focusWidget(), character.toLatin1());
    settle();
}

// Clicks the radio item of that caption in the named group.
void choose(const Registry& registry, const QString& screenName, const QString& groupName,
            const QString& item) {
    show(registry, screenName);
    auto* group = child<QGroupBox>(screenNamed(registry, screenName), groupName);
    for (QRadioButton* button : group->findChildren<QRadioButton*>())
        if (button->text() == item) {
            QTest::mouseClick(button, Qt::LeftButton);
            require(button->isChecked(), QStringLiteral("%1 was not chosen").arg(item));
            settle();
            return;
        }
    fail(QStringLiteral("%1 has no item %2").arg(groupName, item));
}

// Clicks the screen's CALCULATE button. An error box would stop everything
// until it is answered: one that comes up is closed, and the run fails.
void calculate(const Registry& registry, const QString& screenName) {
    show(registry, screenName);
    QAbstractButton* calculateButton = nullptr;
    for (auto* button : screenNamed(registry, screenName)->findChildren<QAbstractButton*>())
        if (button->text() == QStringLiteral("CALCULATE"))
            calculateButton = button;
    require(calculateButton, QStringLiteral("%1 has no CALCULATE").arg(screenName));

    QString errorBox;
    QTimer watcher;
    watcher.setInterval(10);
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            errorBox = box->text();
            box->button(QMessageBox::Ok)->click();
        }
    });
    watcher.start();
    QTest::mouseClick(calculateButton, Qt::LeftButton);
    watcher.stop();
    require(errorBox.isEmpty(),
            QStringLiteral("%1 raised an error box: %2").arg(screenName, errorBox));
    settle();
}

QString labelText(const Registry& registry, const QString& screenName, const QString& label) {
    return child<QLabel>(screenNamed(registry, screenName), label)->text();
}

const QString kMainMenu = QStringLiteral("KestrovaMainForm");
const QString kWarning = QStringLiteral("RonchiWarningForm");
const QString kTurnedEdge = QStringLiteral("RonchiTurnedEdgeEstimateForm");
const QString kSphericalAberration = QStringLiteral("RonchiSAestimateForm");
const QString kIsolatedDefect = QStringLiteral("RonchiIsolatedEstimateForm");
// The pictures' names, whatever the check window's own name is.
const QString kCheck = QStringLiteral("KestrovaCheckForm");

// Long enough for the slowest match search or trace, which takes a moment for a defect.
constexpr int kWorkerWait = 60000;

// Spacing 0.2 mm, F-number 10, grating inside; the wavelength keeps its 0.55.
void fillMainMenu(const Registry& registry) {
    typeIntoCell(registry, kMainMenu, QStringLiteral("StringGrid1"), 1, QStringLiteral("0.2"));
    typeIntoCell(registry, kMainMenu, QStringLiteral("StringGrid1"), 2, QStringLiteral("10"));
    choose(registry, kMainMenu, QStringLiteral("RadioGroup1"), QStringLiteral("Inside"));
}

struct Choice {
    QString group;
    QString item;
};

struct Estimate {
    QString file;
    QString screen;
    QList<Choice> choices;
    QStringList cells;
    QString resultLabel;
    QStringList resultShows; // texts the result line holds after CALCULATE
};

void fillEstimate(const Registry& registry, const Estimate& estimate) {
    show(registry, estimate.screen);
    for (const Choice& choice : estimate.choices)
        choose(registry, estimate.screen, choice.group, choice.item);
    for (int row = 0; row < estimate.cells.size(); ++row)
        typeIntoCell(registry, estimate.screen, QStringLiteral("StringGrid1"), row,
                     estimate.cells[row]);
}

// Each page of a book on the small display, where a book whose pages do not fit scrolls.
void captureBookOnSmallDisplay(const QString& name) {
    const auto registry = freshScreens();
    show(*registry, name, QGuiApplication::screens().at(1));
    QWidget* screen = screenNamed(*registry, name);
    require(screen->screen() == QGuiApplication::screens().at(1),
            QStringLiteral("%1 is not on the small display").arg(name));
    auto* pages = child<QTabWidget>(screen, QStringLiteral("PageControl1"));
    for (int page = 0; page < pages->count(); ++page) {
        pages->setCurrentIndex(page);
        save(screen, QStringLiteral("%1-small-%2").arg(name).arg(page));
    }
}

// Every screen as it first shows, each from a fresh start-up, and each page of a
// book, which is then shown once more on the small display.
void captureEveryScreen() {
    QStringList names;
    {
        const auto registry = freshScreens();
        for (const auto& screen : registry->screens()) {
            require(!screen->objectName().isEmpty() && !names.contains(screen->objectName()),
                    QStringLiteral("a screen without a name of its own: \"%1\"")
                        .arg(screen->objectName()));
            names << screen->objectName();
        }
    }
    require(!names.isEmpty(), QStringLiteral("the registry holds no screen"));
    for (const QString& name : names) {
        const auto registry = freshScreens();
        show(*registry, name);
        QWidget* screen = screenNamed(*registry, name);
        save(screen, name);
        if (auto* pages = screen->findChild<QTabWidget*>(QStringLiteral("PageControl1"))) {
            for (int page = 0; page < pages->count(); ++page) {
                pages->setCurrentIndex(page);
                save(screen, QStringLiteral("%1-%2").arg(name).arg(page));
            }
            captureBookOnSmallDisplay(name);
        }
    }
}

void captureMainMenuFilled() {
    const auto registry = freshScreens();
    fillMainMenu(*registry);
    show(*registry, kMainMenu);
    save(screenNamed(*registry, kMainMenu), kMainMenu + QStringLiteral("-filled"));
}

// Readings that give each estimate a result and, in the check window, a match, by the name of
// the estimate's screen.
struct Example {
    QList<Choice> choices;
    QStringList cells;
    QStringList resultShows;
};
const QHash<QString, Example>& examples() {
    static const QHash<QString, Example> examples{
        {kTurnedEdge,
         {{{QStringLiteral("RadioGroup1"), QStringLiteral("Straight")},
           {QStringLiteral("RadioGroup2"), QStringLiteral("Closer at edge")}},
          {QStringLiteral("0.9"), QStringLiteral("0.3"), QStringLiteral("0.25")},
          {QStringLiteral("-0.600"), QStringLiteral("-0.300")}}},
        {kSphericalAberration,
         {{{QStringLiteral("RadioGroup1"), QStringLiteral("Closer at edge")}},
          {QStringLiteral("0.25"), QStringLiteral("0.2")},
          {QStringLiteral("-2.200"), QStringLiteral("-1.100")}}},
        {kIsolatedDefect,
         {{{QStringLiteral("RadioGroup1"), QStringLiteral("Bands Wider")}},
          {QStringLiteral("0.5"), QStringLiteral("0.1")},
          {QStringLiteral("-0.400"), QStringLiteral("-0.200")}}},
    };
    return examples;
}

// Every estimate of the program, with its example readings; an estimate without them stops the
// run, so that none goes unpictured.
const QList<Estimate>& resultEstimates() {
    static const QList<Estimate> estimates = [] {
        QList<Estimate> list;
        for (const estimate::EstimateInfo* info : estimate::estimates()) {
            const QString screen = QString::fromLatin1(info->screen.name);
            require(examples().contains(screen),
                    QStringLiteral("no example readings for %1").arg(screen));
            const Example& example = examples()[screen];
            list.append({screen + QStringLiteral("-result"), screen, example.choices, example.cells,
                         QString::fromLatin1(info->result), example.resultShows});
        }
        return list;
    }();
    return estimates;
}

// Fills in the main menu and the estimate, presses CALCULATE, and checks the result line.
void calculateResult(const Registry& registry, const Estimate& estimate) {
    fillMainMenu(registry);
    fillEstimate(registry, estimate);
    calculate(registry, estimate.screen);
    require(!screenNamed(registry, kWarning)->isVisible(),
            QStringLiteral("%1 showed a warning").arg(estimate.screen));
    const QString result = labelText(registry, estimate.screen, estimate.resultLabel);
    for (const QString& shown : estimate.resultShows)
        require(result.contains(shown),
                QStringLiteral("%1 shows \"%2\", not %3").arg(estimate.screen, result, shown));
}

void captureResults() {
    for (const Estimate& estimate : resultEstimates()) {
        const auto registry = freshScreens();
        calculateResult(*registry, estimate);
        show(*registry, estimate.screen);
        save(screenNamed(*registry, estimate.screen), estimate.file);
    }
}

QWidget* checkWindow() {
    QWidget* window = CheckWindow::instance();
    require(window, QStringLiteral("there is no check window"));
    return window;
}

// The check window's traced pictures are traced on worker threads at the size they are painted
// at, and until then show an older picture or none. Waits until both paint the last picture set
// at their size, and still do once every event due is handled.
void waitUntilTraced(QWidget* window) {
    const QList<TracedPicture*> pictures{
        child<TracedPicture>(window, QStringLiteral("EstimatePicture")),
        child<TracedPicture>(window, QStringLiteral("MatchPicture"))};
    const auto traced = [&] {
        return std::all_of(pictures.begin(), pictures.end(), [](const TracedPicture* picture) {
            return !picture->shown().isNull() && picture->upToDate();
        });
    };
    for (int round = 0; round < 10; ++round) {
        require(QTest::qWaitFor(traced, kWorkerWait),
                QStringLiteral("the check window's pictures were not traced"));
        settle();
        if (traced())
            return;
    }
    fail(QStringLiteral("the check window's pictures kept being traced again"));
}

// Clicks CHECK on the estimate screen, which shows a result, and waits for the check window
// with its match found and both pictures traced.
QWidget* openCheck(const Registry& registry, const QString& screenName) {
    show(registry, screenName);
    auto* check =
        child<QAbstractButton>(screenNamed(registry, screenName), QStringLiteral("CheckButton"));
    require(check->isEnabled(), QStringLiteral("%1 cannot be checked").arg(screenName));
    QTest::mouseClick(check, Qt::LeftButton);
    QWidget* window = checkWindow();
    require(window->isVisible() && QTest::qWaitForWindowExposed(window),
            QStringLiteral("CHECK on %1 did not show the check window").arg(screenName));
    // Its own window, not the screen's, has the keys, as its focused slider shows.
    require(QTest::qWaitFor([window] { return QApplication::activeWindow() == window; }),
            QStringLiteral("the check window did not become active"));
    auto* matched = child<QLabel>(window, QStringLiteral("MatchedLabel"));
    require(QTest::qWaitFor(
                [matched] { return !matched->text().contains(QStringLiteral("searching")); },
                kWorkerWait),
            QStringLiteral("the match for %1 was still searched for").arg(screenName));
    require(matched->text().startsWith(QStringLiteral("matched: ")),
            QStringLiteral("%1 gave no match: \"%2\"").arg(screenName, matched->text()));
    waitUntilTraced(window);
    return window;
}

// The check window for each estimate's result, its match found.
void captureChecks() {
    for (const Estimate& estimate : resultEstimates()) {
        const auto registry = freshScreens();
        calculateResult(*registry, estimate);
        save(openCheck(*registry, estimate.screen),
             QStringLiteral("%1-%2").arg(kCheck, estimate.screen));
    }
}

// The open dialog answering `path` for as long as this lives; then the window's own again.
class OpenDialogAnswers {
public:
    explicit OpenDialogAnswers(const QString& path) : before_(estimate::photoDialogs().open) {
        estimate::photoDialogs().open = [path](QWidget*) { return path; };
    }
    ~OpenDialogAnswers() { estimate::photoDialogs().open = before_; }
    OpenDialogAnswers(const OpenDialogAnswers&) = delete;
    OpenDialogAnswers& operator=(const OpenDialogAnswers&) = delete;

private:
    decltype(estimate::PhotoDialogs::open) before_;
};

// A photograph of the turned edge estimate's mirror, opened in the check window: its disc and the
// bands' direction found and the disc laid over the match, then the whole photograph with the rim
// while the disc is adjusted, then the disc at half over the match.
void captureCheckPhotograph() {
    // A disc off-centre in a larger frame, its bands turned, lit unevenly, blurred and noisy; the
    // scene's noise is seeded, so that it is the same photograph every time.
    const photo::Scene scene{.centre = {300, 250},
                             .diameter = 260,
                             .bands = 60,
                             .unevenness = 0.3,
                             .blur = 1.2,
                             .noise = 0.03};
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("mirror.png"));
    require(folder.isValid() && photo::photograph(scene).save(path, "PNG"),
            QStringLiteral("cannot write the photograph"));
    const OpenDialogAnswers answers(path);

    const auto registry = freshScreens();
    const Estimate& turnedEdge = resultEstimates().front();
    calculateResult(*registry, turnedEdge);
    QWidget* window = openCheck(*registry, turnedEdge.screen);
    auto* said = child<QLabel>(window, QStringLiteral("PhotoLabel"));
    QTest::mouseClick(child<QAbstractButton>(window, QStringLiteral("OpenButton")), Qt::LeftButton);
    require(QTest::qWaitFor([said] { return !said->text().contains(QStringLiteral("Opening")); },
                            kWorkerWait),
            QStringLiteral("the photograph was still being opened"));
    require(said->text().startsWith(QStringLiteral("mirror.png: disc ")),
            QStringLiteral("no disc and bands found on the photograph: \"%1\"").arg(said->text()));
    waitUntilTraced(window); // the match is drawn under the photograph's disc
    save(window, kCheck + QStringLiteral("-photograph"));

    auto* adjust = child<QAbstractButton>(window, QStringLiteral("AdjustButton"));
    QTest::mouseClick(adjust, Qt::LeftButton);
    require(adjust->isChecked(), QStringLiteral("Adjust disc did not stay down"));
    save(window, kCheck + QStringLiteral("-photograph-adjust"));
    QTest::mouseClick(adjust, Qt::LeftButton);
    require(!adjust->isChecked(), QStringLiteral("Adjust disc did not come up"));

    auto* blend = child<QSlider>(window, QStringLiteral("BlendSlider"));
    require(blend->isEnabled(), QStringLiteral("the blend cannot be moved"));
    blend->setValue(50);
    require(blend->value() == 50, QStringLiteral("the blend did not take 50"));
    waitUntilTraced(window);
    save(window, kCheck + QStringLiteral("-photograph-blend50"));
}

// The measurement window, opened from the main menu; then a photograph of a 200 mm f/5
// paraboloid measured, the set-up typed in inches and lines per inch.
void captureMeasure() {
    const photo::Scene scene{.frame = {640, 520},
                             .centre = {330, 260},
                             .diameter = 420,
                             .bands = 80,
                             .linePairs = 5,
                             .conic = -1,
                             .focalRatio = 5,
                             .blur = 1,
                             .noise = 0.01};
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("paraboloid.png"));
    require(folder.isValid() && photo::photograph(scene).save(path, "PNG"),
            QStringLiteral("cannot write the photograph"));
    const OpenDialogAnswers answers(path);

    const auto registry = freshScreens();
    fillMainMenu(*registry);
    QWidget* menu = screenNamed(*registry, QStringLiteral("KestrovaMainForm"));
    QTest::mouseClick(child<QAbstractButton>(menu, QStringLiteral("MeasureButton")),
                      Qt::LeftButton);
    QWidget* window = nullptr;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->objectName() == QStringLiteral("KestrovaMeasureForm") && top->isVisible())
            window = top;
    require(window, QStringLiteral("MEASURE did not show the measurement window"));
    save(window, QStringLiteral("KestrovaMeasureForm"));

    const std::pair<const char*, const char*> typed[] = {
        {"DiameterEntry", "7.874in"}, {"RadiusEntry", "78.74in"}, {"GratingEntry", "100lpi"}};
    for (const auto& [name, text] : typed) {
        auto* entry = child<QLineEdit>(window, QLatin1String(name));
        entry->setFocus();
        entry->selectAll();
        QTest::keyClicks(entry, QLatin1String(text));
        QTest::keyClick(entry, Qt::Key_Tab);
    }
    auto* said = child<QLabel>(window, QStringLiteral("PhotoLabel"));
    QTest::mouseClick(child<QAbstractButton>(window, QStringLiteral("OpenButton")), Qt::LeftButton);
    require(QTest::qWaitFor(
                [said] {
                    return !said->text().contains(QStringLiteral("Opening")) &&
                           !said->text().contains(QStringLiteral("Measuring"));
                },
                kWorkerWait),
            QStringLiteral("the photograph was still being measured"));
    require(said->text().startsWith(QStringLiteral("paraboloid.png: the bands read")),
            QStringLiteral("the photograph was not measured: \"%1\"").arg(said->text()));
    // The focus where it was left, its cursor steady.
    child<QAbstractButton>(window, QStringLiteral("OpenButton"))->setFocus();
    save(window, QStringLiteral("KestrovaMeasureForm-measured"));
}

// CALCULATE on the turned edge estimate with nothing filled in on it.
void captureMissingWarning() {
    const auto registry = freshScreens();
    fillMainMenu(*registry);
    calculate(*registry, kTurnedEdge);
    QWidget* warning = screenNamed(*registry, kWarning);
    require(warning->isVisible(), QStringLiteral("no warning for a blank turned edge estimate"));
    require(labelText(*registry, kWarning, QStringLiteral("Label3"))
                .contains(QStringLiteral("Missing Turned Edge Data")),
            QStringLiteral("the warning does not say the turned edge data are missing"));
    show(*registry, kWarning);
    save(warning, kWarning + QStringLiteral("-missing"));
}

// The turned edge estimate while its last reading is still being typed.
void captureTyping() {
    const auto registry = freshScreens();
    fillMainMenu(*registry);
    const Estimate typing{{},
                          kTurnedEdge,
                          {{QStringLiteral("RadioGroup1"), QStringLiteral("Straight")},
                           {QStringLiteral("RadioGroup2"), QStringLiteral("Closer at edge")}},
                          {QStringLiteral("0.9"), QStringLiteral("0.3"), QStringLiteral("0.2")}};
    fillEstimate(*registry, typing);
    QWidget* screen = screenNamed(*registry, kTurnedEdge);
    require(QApplication::focusWidget() && screen->isAncestorOf(QApplication::focusWidget()) &&
                qobject_cast<QTableView*>(QApplication::focusWidget()) == nullptr,
            QStringLiteral("the cell's editor does not have the focus"));
    save(screen, kTurnedEdge + QStringLiteral("-typing"));
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: screen_pictures FOLDER\n");
        return 2;
    }
    // Whatever the caller's environment, the same platform, displays, scale and
    // style: a large display that every screen fits, and a small one beside it.
    QTemporaryDir settings;
    const QString displays = settings.filePath(QStringLiteral("displays.json"));
    {
        QFile file(displays);
        if (!settings.isValid() || !file.open(QIODevice::WriteOnly)) {
            std::fprintf(stderr, "screen_pictures: cannot write the display settings\n");
            return 1;
        }
        file.write(R"({"screens": [
  {"name": "large", "x": 0, "y": 0, "width": 1280, "height": 1024,
   "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1},
  {"name": "small", "x": 1280, "y": 0, "width": 800, "height": 600,
   "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]}
)");
    }
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(displays));
    for (const char* variable : {"QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS", "QT_FONT_DPI",
                                 "QT_STYLE_OVERRIDE", "QT_ENABLE_HIGHDPI_SCALING"})
        qunsetenv(variable);
    QApplication app(argc, argv);
    require(QGuiApplication::screens().size() == 2 &&
                QGuiApplication::screens().at(0)->size() == QSize(1280, 1024),
            QStringLiteral("the offscreen platform did not take the display settings"));
    QLocale::setDefault(QLocale::c());
    // A blinking text cursor would show or not depending on when the grab happens.
    QGuiApplication::styleHints()->setCursorFlashTime(0);

    out = QDir(QString::fromLocal8Bit(argv[1]));
    require(out.mkpath(QStringLiteral(".")), QStringLiteral("cannot make %1").arg(out.path()));

    captureEveryScreen();
    captureMainMenuFilled();
    captureResults();
    captureMissingWarning();
    captureTyping();
    captureChecks();
    captureCheckPhotograph();
    captureMeasure();
    std::printf("%d images written to %s\n", written, qPrintable(out.absolutePath()));
    return 0;
}
