#include "soak.h"

#include "estimate/calculation.h"
#include "estimate/checkform.h"
#include "estimatefixture.h"
#include "heapinuse.h"
#include "measure/measureform.h"
#include "photo/scene.h"
#include "platform/localenumbers.h"
#include "shell/mainform.h"
#include "shell/screenregistry.h"
#include "shell/standaloneform.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QPointer>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif
#include <QTimer>
#include <QUrl>
#include <QWindow>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <memory>
#include <random>

namespace soak {

namespace {

constexpr std::array<std::pair<Kind, const char*>, 9> kNames{{{Kind::Click, "click"},
                                                              {Kind::Key, "key"},
                                                              {Kind::Type, "type"},
                                                              {Kind::Paste, "paste"},
                                                              {Kind::Fill, "fill"},
                                                              {Kind::Slide, "slide"},
                                                              {Kind::Close, "close"},
                                                              {Kind::Drop, "drop"},
                                                              {Kind::Wait, "wait"}}};

// How often each kind comes, out of the sum: mostly clicks and keys, as a session has them.
constexpr std::array<std::pair<Kind, int>, 9> kWeights{{{Kind::Click, 40},
                                                        {Kind::Key, 26},
                                                        {Kind::Type, 10},
                                                        {Kind::Paste, 3},
                                                        {Kind::Fill, 6},
                                                        {Kind::Slide, 5},
                                                        {Kind::Close, 2},
                                                        {Kind::Drop, 1},
                                                        {Kind::Wait, 9}}};

struct Key {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
};
const std::array<Key, 22> kKeys{{{Qt::Key_Tab},
                                 {Qt::Key_Backtab, Qt::ShiftModifier},
                                 {Qt::Key_Return},
                                 {Qt::Key_Enter},
                                 {Qt::Key_Escape},
                                 {Qt::Key_Space},
                                 {Qt::Key_F1},
                                 {Qt::Key_F1, Qt::ShiftModifier},
                                 {Qt::Key_Up},
                                 {Qt::Key_Down},
                                 {Qt::Key_Left},
                                 {Qt::Key_Right},
                                 {Qt::Key_PageUp},
                                 {Qt::Key_PageDown},
                                 {Qt::Key_Home},
                                 {Qt::Key_End},
                                 {Qt::Key_Delete},
                                 {Qt::Key_Backspace},
                                 {Qt::Key_A, Qt::ControlModifier},
                                 {Qt::Key_C, Qt::ControlModifier},
                                 {Qt::Key_V, Qt::ControlModifier},
                                 {Qt::Key_Z, Qt::ControlModifier}}};

// Texts a keyboard types: numbers with either decimal separator, blanks, letters, exponents far
// out either way.
const QStringList kTyped{QStringLiteral("0.85"),   QStringLiteral("0,85"),  QStringLiteral("0.2"),
                         QStringLiteral("0.26"),   QStringLiteral("10"),    QStringLiteral("0.254"),
                         QStringLiteral("-0.3"),   QStringLiteral(" 0.5 "), QStringLiteral(""),
                         QStringLiteral("   "),    QStringLiteral("abc"),   QStringLiteral("1e308"),
                         QStringLiteral("1e-308"), QStringLiteral("1e999"), QStringLiteral("2"),
                         QStringLiteral("1.5.3"),  QStringLiteral("--1"),   QStringLiteral("0x10"),
                         QStringLiteral("nan"),    QStringLiteral("inf"),   QStringLiteral("0"),
                         QStringLiteral("1")};

// Readings a tester enters, each likely in some cell: most fill a screen to a result.
const QStringList kLikely{QStringLiteral("0.55"), QStringLiteral("0.254"), QStringLiteral("10"),
                          QStringLiteral("0.85"), QStringLiteral("0.2"),   QStringLiteral("0.26"),
                          QStringLiteral("0.3"),  QStringLiteral("0.5"),   QStringLiteral("0.1"),
                          QStringLiteral("8"),    QStringLiteral("0.15"),  QStringLiteral("0.9")};

// And what only a paste brings: a NUL, a tab, a line break, letters of other scripts, an
// emoji, a whole page.
QStringList pastedTexts() {
    QString page;
    for (int line = 0; line < 60; ++line)
        page += QStringLiteral("Line %1 of a page pasted by mistake, 0.%1 and 1,%1\n").arg(line);
    return kTyped + QStringList{QString(QChar(0)) + QStringLiteral("0.5"),
                                QStringLiteral("0.5\t0.3"),
                                QStringLiteral("0.5\n0.3"),
                                QStringLiteral("٠٫٥"),
                                QStringLiteral("½"),
                                QStringLiteral("🙂"),
                                page};
}

// A figure of /proc/self/status, in KiB: "VmHWM:" the peak resident memory, "VmRSS:" the present.
long statusKib(const char* field) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    const qsizetype length = qsizetype(std::strlen(field));
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(length).trimmed().split(' ').value(0).toLong();
    return 0;
}

long peakResidentKib() {
    return statusKib("VmHWM:");
}

// Everything an estimate screen's refusal must leave as it was.
struct ScreenState {
    core::Entries entries;
    QString result;
    QString spokenResult;
    bool operator==(const ScreenState&) const = default;
};

QString describe(const ScreenState& state) {
    QStringList parts;
    for (const std::string& cell : state.entries.cells)
        parts << QLatin1Char('"') + QString::fromStdString(cell) + QLatin1Char('"');
    for (int chosen : state.entries.chosen)
        parts << QString::number(chosen);
    parts << QLatin1Char('"') + state.result.trimmed() + QLatin1Char('"') << state.spokenResult;
    return QLatin1Char('[') + parts.join(QStringLiteral(", ")) + QLatin1Char(']');
}

ScreenState refusalState(const fixture::EstimateScreen& screen) {
    QList<const platform::RadioGroup*> choices;
    for (auto* group : screen.choices)
        choices << group;
    return {estimate::entriesOf(screen.cells, choices), screen.result->text(),
            screen.result->accessibleName()};
}

// Runs the actions from the event loop, one per turn of it. Each turn first asks for the next,
// so that a modal box's own loop, once it runs, goes on with them.
class Driver : public QObject {
public:
    Driver(const std::vector<Action>& actions, const Options& options)
        : actions_(actions), options_(options), pasted_(pastedTexts()),
          folder_(options.filesFolder.isEmpty() ? ownFolder_.emplace().path()
                                                : options.filesFolder),
          index_(options.first) {
        if (!options.progressFile.isEmpty())
            progress_ = std::fopen(QFile::encodeName(options.progressFile).constData(), "w");
    }
    ~Driver() override {
        if (progress_)
            std::fclose(progress_);
    }
    Driver(const Driver&) = delete;
    Driver& operator=(const Driver&) = delete;

    Report run() {
        QElapsedTimer clock;
        clock.start();
        // The first turn; each asks for the next before it acts.
        QTimer::singleShot(0, this, [this] { step(); });
        start();
        QApplication::exec();
        stopWatching();
        screens_.reset();
        // Every window gone, as the program ends: what the heap still holds is the
        // application's own and its caches'.
        fixture::waitForWorkers();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        report_.heapAtCloseKib = fixture::heapInUse() / 1024;
        report_.next = index_;
        report_.closed = !finished_; // the main window closed before the actions ran out
        report_.seconds = clock.elapsed() / 1000.0;
        report_.peakAtEndKib = peakResidentKib();
        return report_;
    }

private:
    // As main() starts the program.
    void start() {
        QApplication::setQuitOnLastWindowClosed(false);
        // The file dialogs answer at once, with a photograph made from the model and a file
        // beside it for a comparison: no dialog comes up, and no other file is read or written.
        if (!folder_.isEmpty() && !QFile::exists(fileIn(QStringLiteral("photo.png"))))
            writeFiles();
        estimate::photoDialogs() = {
            [this](QWidget*) { return fileIn(QStringLiteral("photo.png")); },
            [this](QWidget*, const QString&) { return fileIn(QStringLiteral("comparison.png")); }};
        // The measurement window's too: the same photograph, and one report saved and opened.
        measure::measureDialogs() = {
            [this](QWidget*) { return fileIn(QStringLiteral("photo.png")); },
            [this](QWidget*) { return fileIn(QStringLiteral("report.json")); },
            [this](QWidget*, const QString&) { return fileIn(QStringLiteral("report.json")); }};
        screens_ = std::make_unique<shell::ScreenRegistry>();
        shell::TKestrovaStandaloneForm::instance()->showScreen();
        for (const estimate::EstimateInfo* info : estimate::estimates())
            watchCalculate(fixture::screenOf(info));
        auto* measuring = measure::TKestrovaMeasureForm::instance();
        watching_ << connect(measuring, &measure::TKestrovaMeasureForm::shown, this, [this] {
            const auto& result = measure::TKestrovaMeasureForm::instance()->result();
            if (result && result->measured())
                ++report_.mirrorsMeasured;
            else if (result)
                ++report_.notMeasured;
        });
    }

    // A file of the folder the run's files are written to, once for all its lives.
    QString fileIn(const QString& name) const { return folder_ + QLatin1Char('/') + name; }

    // The files a user may drop: the photograph, and one of each kind the window must refuse
    // (not a picture, empty, cut short, a header far too large, one pixel, gone, a camera's JPEG
    // cut short with its thumbnail whole, a GIF claiming far more than it holds, a decompression
    // bomb of 16 bits a channel, a named pipe, a device).
    void writeFiles() {
        const QString good = fileIn(QStringLiteral("photo.png"));
        photo::photograph({.bands = 70, .blur = 1.0, .noise = 0.02}).save(good);
        QFile whole(good);
        const QByteArray png = whole.open(QIODevice::ReadOnly) ? whole.readAll() : QByteArray();
        QImage dot(1, 1, QImage::Format_RGB32);
        dot.fill(Qt::white);
        dot.save(fileIn(QStringLiteral("dot.png")));
        const QByteArray camera = photo::cameraJpeg(photo::photograph({.bands = 70}));
        const std::pair<const char*, QByteArray> bad[] = {
            {"notes.png", QByteArray("readings of Tuesday night\n")},
            {"empty.jpg", QByteArray()},
            {"cut.png", png.left(png.size() / 2)},
            {"bomb.png", photo::pngClaiming(30000, 30000)},
            {"half.jpg", camera.left(camera.size() / 2)},
            {"frame.gif", photo::gifClaiming(8000, 8000)},
            {"deep.png", photo::pngDeepBlack(8192, 8192)}};
        for (const auto& [name, bytes] : bad) {
            QFile file(fileIn(QLatin1String(name)));
            if (file.open(QIODevice::WriteOnly))
                file.write(bytes);
        }
#ifdef Q_OS_UNIX
        // A named pipe nobody writes to, and a picture's name for a device of endless zeros.
        ::mkfifo(QFile::encodeName(fileIn(QStringLiteral("pipe.jpg"))).constData(), 0600);
        QFile::link(QStringLiteral("/dev/zero"), fileIn(QStringLiteral("zero.png")));
#endif
    }

    // A file dropped on the window as a file manager drops one. Dropped on the check window, it
    // is opened there; a bad one changes nothing the window showed, and says why with its name.
    void drop(QWidget* window, const QString& name) {
        QPointer<estimate::TKestrovaCheckForm> check =
            qobject_cast<estimate::TKestrovaCheckForm*>(window);
        // The disc and the bands' direction shown, written out to compare.
        const auto shown = [&check] {
            if (!check)
                return QString();
            const auto& disc = check->photograph().workflow().disc();
            const auto& bands = check->photograph().workflow().bands();
            return disc ? QStringLiteral("%1 %2 %3 %4")
                              .arg(disc->centre.x())
                              .arg(disc->centre.y())
                              .arg(disc->radius)
                              .arg(bands ? *bands : -1.0)
                        : QStringLiteral("none");
        };
        const QString before = shown();
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(fileIn(name))});
        const QPoint at = window->rect().center();
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(window, &enter);
        if (!enter.isAccepted())
            return;
        QDropEvent dropped(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(window, &dropped);
        if (!check)
            return;
        // The user watches until the window has opened it or said why not.
        for (int round = 0; round < 1000 && check && check->photograph().workflow().opening();
             ++round) {
            fixture::waitForWorkers(10);
            QCoreApplication::processEvents();
        }
        if (!check || check->photograph().workflow().opening())
            return;
        if (name == QLatin1String("photo.png")) {
            ++report_.photographsOpened;
            return;
        }
        ++report_.filesRefused;
        if (shown() != before)
            return fail(QStringLiteral("dropping %1 changed the photograph shown").arg(name));
        if (!check->photograph().PhotoLabel->text().contains(name))
            return fail(QStringLiteral("dropping %1 said: %2")
                            .arg(name, check->photograph().PhotoLabel->text()));
    }

    void stopWatching() {
        for (const QMetaObject::Connection& connection : watching_)
            QObject::disconnect(connection);
        watching_.clear();
    }

    // Before CALCULATE acts (pressed comes first), what the core's sequence makes of the cells
    // and choices shown; after its handler (clicked, connected later, comes after it), whether
    // the screen shows that.
    void watchCalculate(const fixture::EstimateScreen& screen) {
        auto* button = screen.calculate;
        watching_ << connect(button, &QAbstractButton::pressed, this, [this, screen] {
            before_ = refusalState(screen);
            expected_ = core::calculate(
                screen.form->estimate(), shell::TKestrovaMainForm::instance()->essentialEntries(),
                before_.entries, platform::decimalSeparator().toStdString());
            boxesSeen_.clear();
        });
        watching_ << connect(button, &QAbstractButton::clicked, this, [this, screen] {
            if (finished_)
                return;
            const ScreenState after = refusalState(screen);
            const QString expected = QString::fromStdString(expected_.text);
            switch (expected_.kind) {
            case core::Outcome::Kind::Result:
                ++report_.results;
                if (after.result != expected)
                    fail(QStringLiteral("CALCULATE showed \"%1\" where the sequence gives \"%2\"")
                             .arg(after.result, expected));
                return;
            case core::Outcome::Kind::Warning:
                ++report_.warnings;
                if (!fixture::warning()->isVisible() ||
                    fixture::warning()->Label3->text() != expected)
                    fail(QStringLiteral("no warning \"%1\" after CALCULATE").arg(expected));
                break;
            case core::Outcome::Kind::Error:
                ++report_.errors;
                if (!std::any_of(boxesSeen_.begin(), boxesSeen_.end(),
                                 [&](const QString& box) { return box.startsWith(expected); }))
                    fail(QStringLiteral("no error box \"%1\" after CALCULATE").arg(expected));
                break;
            }
            if (!(after == before_))
                fail(QStringLiteral("a refused CALCULATE changed the screen: %1 became %2")
                         .arg(describe(before_), describe(after)));
        });
    }

    void step() {
        if (finished_)
            return;
        // A turn that comes while an action is still under way (it turns the event loop itself)
        // comes again a moment later, until the action has ended or has opened a modal box whose
        // own loop now runs: a user acts on that box.
        QWidget* modal = QApplication::activeModalWidget();
        if (!underWay_.empty() && (modal == nullptr || modal == underWay_.back())) {
            QTimer::singleShot(1, this, [this] { step(); });
            return;
        }
        if (index_ == int(actions_.size())) {
            finish();
            return;
        }
        QTimer::singleShot(0, this, [this] { step(); });
        const int index = index_++;
        if (progress_) {
            std::rewind(progress_);
            std::fprintf(progress_, "%10d\n", index + 1);
            std::fflush(progress_);
        }
        // The box's message, before an action may close it.
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
            boxesSeen_ << box->text();
        underWay_.push_back(QApplication::activeModalWidget());
        perform(actions_[size_t(index)]);
        if (!finished_)
            QCoreApplication::processEvents();
        underWay_.pop_back();
        if (finished_)
            return;
        ++report_.done;
        check(index);
        if (options_.progressEvery > 0 && (index + 1) % options_.progressEvery == 0)
            std::fprintf(
                stderr, "%d actions, this life's peak %ld KiB, resident %ld KiB, heap %ld KiB\n",
                index + 1, peakResidentKib(), statusKib("VmRSS:"), fixture::heapInUse() / 1024);
    }

    void finish() {
        finished_ = true;
        QCoreApplication::exit(0); // every loop, a modal box's included
    }

    void fail(const QString& what) {
        if (report_.finding)
            return;
        report_.finding = Finding{index_ - 1, what};
        finish();
    }

    // The windows a user can reach: a modal box alone while one is up.
    QList<QWidget*> reachable() const {
        if (QWidget* modal = QApplication::activeModalWidget())
            return {modal};
        QList<QWidget*> windows;
        for (QWidget* window : QApplication::topLevelWidgets())
            if (window->isVisible() && !window->isMinimized() &&
                (window->windowType() == Qt::Window || window->windowType() == Qt::Dialog))
                windows << window;
        // topLevelWidgets() comes in no fixed order; a replay needs one.
        std::sort(windows.begin(), windows.end(), [](QWidget* a, QWidget* b) {
            return std::pair(a->objectName(), QString::fromLatin1(a->metaObject()->className())) <
                   std::pair(b->objectName(), QString::fromLatin1(b->metaObject()->className()));
        });
        return windows;
    }

    template <class T> QList<T*> reachableWidgets() const {
        QList<T*> found;
        for (QWidget* window : reachable()) {
            if (auto* itself = qobject_cast<T*>(window))
                found << itself;
            for (T* widget : window->findChildren<T*>())
                if (widget->isVisible() && widget->isEnabled() && !widget->size().isEmpty())
                    found << widget;
        }
        return found;
    }

    // A user's click lands in the window first: it comes to the front and takes the keys.
    static void bringUp(QWidget* widget) {
        QWidget* window = widget->window();
        if (QApplication::activeModalWidget() == nullptr &&
            QApplication::activeWindow() != window) {
            window->raise();
            window->activateWindow();
            QCoreApplication::processEvents();
        }
    }

    // Keys come from the window system to the window that has the keyboard: a modal box while
    // one is up, never a window it blocks.
    QWindow* keyboardWindow() const {
        if (QWidget* modal = QApplication::activeModalWidget())
            return modal->windowHandle();
        if (QWindow* focus = QGuiApplication::focusWindow())
            return focus;
        const QList<QWidget*> windows = reachable();
        return windows.isEmpty() ? nullptr : windows.front()->windowHandle();
    }

    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) const {
        if (QWindow* window = keyboardWindow())
            QTest::keyClick(window, key, modifiers);
    }

    void typeText(const QString& text) const {
        for (const QChar character : text)
            if (QWindow* window = keyboardWindow())
                QTest::keyClick(window, character.toLatin1());
    }

    static QPoint pointIn(const QWidget* widget, std::uint32_t at) {
        return {int((at % 1000) * widget->width() / 1000),
                int((at / 1000 % 1000) * widget->height() / 1000)};
    }

    // A cell of a grid or an entry, clicked into; none when no window shows one.
    QWidget* clickIntoText(std::uint32_t which) {
        struct Target {
            QWidget* widget;
            QPoint at;
        };
        QList<Target> targets;
        for (auto* grid : reachableWidgets<platform::EntryGrid>())
            for (int row = 0; row < grid->rowCount(); ++row)
                targets.push_back(
                    {grid->viewport(), grid->visualItemRect(grid->item(row, 0)).center()});
        for (auto* entry : reachableWidgets<QLineEdit>())
            if (!entry->isReadOnly())
                targets.push_back({entry, entry->rect().center()});
        if (targets.isEmpty())
            return nullptr;
        const Target& target = targets[int(which % targets.size())];
        bringUp(target.widget);
        QTest::mouseClick(target.widget, Qt::LeftButton, {}, target.at);
        return QApplication::focusWidget();
    }

    void perform(const Action& action) {
        if (trace_)
            std::fprintf(stderr, "%d %s | modal %s | focus %s\n", index_,
                         qPrintable(toText(action)),
                         nameOf(QApplication::activeModalWidget()).constData(),
                         nameOf(QApplication::focusWidget()).constData());
        switch (action.kind) {
        case Kind::Click: {
            const QList<QWidget*> widgets = reachableWidgets<QWidget>();
            if (widgets.isEmpty())
                return;
            QWidget* widget = widgets[int(action.a % widgets.size())];
            bringUp(widget);
            QTest::mouseClick(widget, Qt::LeftButton, {}, pointIn(widget, action.b));
            return;
        }
        case Kind::Key: {
            const Key& key = kKeys[action.a % kKeys.size()];
            press(key.key, key.modifiers);
            return;
        }
        case Kind::Type: {
            const QString& text = kTyped[int(action.b % kTyped.size())];
            if (clickIntoText(action.a))
                typeText(text);
            return;
        }
        case Kind::Paste: {
            if (!clickIntoText(action.a))
                return;
            // The first key opens a cell's editor; then all of it is replaced by the paste.
            typeText(QStringLiteral("0"));
            QGuiApplication::clipboard()->setText(pasted_[int(action.b % pasted_.size())]);
            press(Qt::Key_A, Qt::ControlModifier);
            press(Qt::Key_V, Qt::ControlModifier);
            return;
        }
        case Kind::Fill: {
            // Now and then the measurement window's set-up, where it is up: a likely one, which
            // measures the photograph the dialogs and drops hand it, or one it must refuse.
            auto* measuring = measure::TKestrovaMeasureForm::instance();
            if (action.a % 3 == 0 && measuring && measuring->isVisible()) {
                fillSetup(measuring, action.b);
                return;
            }
            const QList<platform::EntryGrid*> grids = reachableWidgets<platform::EntryGrid>();
            if (grids.isEmpty())
                return;
            platform::EntryGrid* grid = grids[int(action.a % grids.size())];
            std::uint32_t pick = action.b;
            for (int row = 0; row < grid->rowCount() && grid->isVisible(); ++row) {
                bringUp(grid);
                QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                                  grid->visualItemRect(grid->item(row, 0)).center());
                typeText(kLikely[int(pick % kLikely.size())]);
                pick /= std::uint32_t(kLikely.size());
            }
            return;
        }
        case Kind::Slide: {
            const QList<QSlider*> sliders = reachableWidgets<QSlider>();
            if (sliders.isEmpty())
                return;
            QPointer<QSlider> slider = sliders[int(action.a % sliders.size())];
            bringUp(slider);
            // Dragged there through a few positions, as a hand drags it.
            const int from = slider->value();
            const int to = slider->minimum() +
                           int(action.b % std::uint32_t(slider->maximum() - slider->minimum() + 1));
            slider->setSliderDown(true);
            for (int part = 1; part <= 4 && slider; ++part) {
                slider->setSliderPosition(from + (to - from) * part / 4);
                QCoreApplication::processEvents();
            }
            if (slider)
                slider->setSliderDown(false);
            return;
        }
        case Kind::Close: {
            const QList<QWidget*> windows = reachable();
            if (!windows.isEmpty())
                windows[int(action.a % windows.size())]->close();
            return;
        }
        case Kind::Drop: {
            static const QStringList files{QStringLiteral("photo.png"), QStringLiteral("notes.png"),
                                           QStringLiteral("empty.jpg"), QStringLiteral("cut.png"),
                                           QStringLiteral("bomb.png"),  QStringLiteral("dot.png"),
                                           QStringLiteral("gone.png"),  QStringLiteral("half.jpg"),
                                           QStringLiteral("frame.gif"), QStringLiteral("deep.png"),
                                           QStringLiteral("pipe.jpg"),  QStringLiteral("zero.png")};
            // Mostly on the check or the measurement window, where one is up, which take them;
            // else on any window.
            const QList<QWidget*> windows = reachable();
            if (windows.isEmpty())
                return;
            QWidget* window = windows[int(action.a / 2 % windows.size())];
            for (QWidget* shown : windows)
                if (action.a % 2 == 0 && (qobject_cast<estimate::TKestrovaCheckForm*>(shown) ||
                                          qobject_cast<measure::TKestrovaMeasureForm*>(shown)))
                    window = shown;
            drop(window, files[int(action.b % files.size())]);
            return;
        }
        case Kind::Wait:
            fixture::waitForWorkers();
            for (int round = 0; round < 3; ++round)
                QCoreApplication::processEvents();
            return;
        }
    }

    // Types a set-up into the measurement window's entries: most often one that measures the
    // photograph the dialogs and drops hand it (a 200 mm f/6 sphere through 100 lines per inch),
    // written in one of the ways testers write it, the digits of `pick` choosing; else one with
    // an entry the window must refuse. Then, as often as not, "Open photograph...".
    void fillSetup(QWidget* window, std::uint32_t pick) {
        struct Entry {
            const char* name;
            QStringList good;
            const char* bad;
        };
        static const Entry entries[] = {
            {"DiameterEntry", {"200mm", "7.874in", "20cm"}, "8"},
            {"RadiusEntry", {"2400mm", "94.49in"}, "150mm"},
            {"GratingEntry", {"100lpi", "0.254mm", "3.937lpmm"}, "0lpi"},
            {"OffsetEntry", {"", "-5mm"}, "500mm"},
            {"WavelengthEntry", {"550nm", "589nm", "0.55um"}, "5nm"},
            {"ReportWavelengthEntry", {"550nm", "632.8nm"}, ""},
            {"TargetEntry", {"sphere", "paraboloid", "-1.1"}, "oblate"},
            {"ObstructionEntry", {"", "50mm"}, "300mm"}};
        constexpr int kEntries = int(std::size(entries));
        // One entry in four set-ups is refused.
        const int refused = pick % 4 == 0 ? int(pick / 4 % kEntries) : -1;
        pick /= 4 * kEntries;
        for (int i = 0; i < kEntries; ++i) {
            auto* entry = window->findChild<QLineEdit*>(QLatin1String(entries[i].name));
            if (!entry || !entry->isVisible())
                return;
            const QStringList& good = entries[i].good;
            const QString text =
                i == refused ? QLatin1String(entries[i].bad) : good[int(pick % good.size())];
            pick /= std::uint32_t(good.size());
            bringUp(entry);
            entry->setFocus();
            entry->selectAll();
            press(Qt::Key_Backspace);
            typeText(text);
            press(Qt::Key_Tab);
        }
        if (pick % 2 == 0)
            if (auto* open = window->findChild<QAbstractButton*>(QStringLiteral("OpenButton")))
                QTest::mouseClick(open, Qt::LeftButton);
    }

    void check(int index) {
        int modals = 0;
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (!window->isVisible())
                continue;
            modals += window->isModal();
            const QString name = window->objectName().isEmpty()
                                     ? QString::fromLatin1(window->metaObject()->className())
                                     : window->objectName();
            if (!report_.windowsShown.contains(name))
                report_.windowsShown << name;
        }
        if (modals > 1)
            return fail(QStringLiteral("%1 modal boxes at once").arg(modals));
        // While a box is up the clicks and keys go to it alone, and its button, Enter, Escape and
        // Space each close it: one that stays through many actions is one they do not close.
        if (QWidget* modal = QApplication::activeModalWidget(); modal != modalUp_) {
            modalUp_ = modal;
            modalSince_ = index;
        } else if (modal && index - modalSince_ >= kModalPatience) {
            return fail(QStringLiteral("a modal box stayed up through %1 actions: %2")
                            .arg(kModalPatience)
                            .arg(QString::fromLatin1(nameOf(modal))));
        }
        if (QWidget* modal = QApplication::activeModalWidget()) {
            const QList<QAbstractButton*> buttons = modal->findChildren<QAbstractButton*>();
            if (std::none_of(buttons.begin(), buttons.end(), [](QAbstractButton* button) {
                    return button->isVisible() && button->isEnabled();
                }))
                return fail(QStringLiteral("a modal box that no button closes"));
        }
        if (options_.warmUp >= 0)
            checkMemory(index + 1 - options_.first, actions_[size_t(index)].kind == Kind::Wait);
    }

    // The peak resident memory is a high-water mark: it rises with the rarest moments of a life,
    // two worker threads' allocations at once in their own arenas, say, and stays there. What a
    // leak grows is the heap in use when all is quiet, the workers done and the events handled,
    // as after the user has waited: that is checked; the peak is reported.
    void checkMemory(int inLife, bool quiet) {
        if (inLife == options_.warmUp)
            report_.peakAfterWarmUpKib = peakResidentKib();
        if (!quiet)
            return;
        const long heap = fixture::heapInUse() / 1024;
        if (inLife <= options_.warmUp) {
            report_.quietHeapInWarmUpKib = std::max(report_.quietHeapInWarmUpKib, heap);
            return;
        }
        report_.quietHeapAfterWarmUpKib = std::max(report_.quietHeapAfterWarmUpKib, heap);
        if (heap > report_.quietHeapInWarmUpKib + options_.memoryGrowthKib)
            fail(QStringLiteral("the heap in use at a quiet moment grew from at most %1 KiB in "
                                "the warm-up to %2 KiB")
                     .arg(report_.quietHeapInWarmUpKib)
                     .arg(heap));
    }

    static QByteArray nameOf(const QObject* object) {
        if (!object)
            return "none";
        return object->objectName().isEmpty() ? QByteArray(object->metaObject()->className())
                                              : object->objectName().toLatin1();
    }

    const std::vector<Action>& actions_;
    const Options options_;
    // KESTROVA_SOAK_TRACE=1 writes each action, the modal box and the focus to standard error.
    const bool trace_ = qEnvironmentVariableIntValue("KESTROVA_SOAK_TRACE") != 0;
    std::FILE* progress_ = nullptr;
    const QStringList pasted_;
    std::optional<QTemporaryDir> ownFolder_; // only where the run gives no folder
    const QString folder_;
    std::unique_ptr<shell::ScreenRegistry> screens_;
    QList<QMetaObject::Connection> watching_;
    int index_ = 0;
    // The modal box up after the last action, and the action that first found it up.
    static constexpr int kModalPatience = 300;
    QPointer<QWidget> modalUp_;
    int modalSince_ = 0;
    // For each action under way, innermost last, the modal box that was up when it began.
    std::vector<QWidget*> underWay_;
    bool finished_ = false;
    Report report_;
    ScreenState before_;
    core::Outcome expected_;
    QStringList boxesSeen_;
};

} // namespace

QString toText(const Action& action) {
    for (const auto& [kind, name] : kNames)
        if (kind == action.kind)
            return QStringLiteral("%1 %2 %3").arg(QLatin1String(name)).arg(action.a).arg(action.b);
    return {};
}

std::optional<Action> fromText(const QString& line) {
    const QStringList parts = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (parts.size() != 3)
        return std::nullopt;
    bool aRead = false, bRead = false;
    const std::uint32_t a = parts[1].toUInt(&aRead);
    const std::uint32_t b = parts[2].toUInt(&bRead);
    if (!aRead || !bRead)
        return std::nullopt;
    for (const auto& [kind, name] : kNames)
        if (parts[0] == QLatin1String(name))
            return Action{kind, a, b};
    return std::nullopt;
}

std::vector<Action> generate(std::uint64_t seed, int count) {
    std::mt19937_64 random(seed);
    int total = 0;
    for (const auto& [kind, weight] : kWeights)
        total += weight;
    std::vector<Action> actions;
    actions.reserve(size_t(std::max(0, count)));
    for (int i = 0; i < count; ++i) {
        int pick = int(random() % std::uint64_t(total));
        Kind kind = Kind::Wait;
        for (const auto& [candidate, weight] : kWeights) {
            if (pick < weight) {
                kind = candidate;
                break;
            }
            pick -= weight;
        }
        const auto a = std::uint32_t(random());
        const auto b = std::uint32_t(random());
        actions.push_back({kind, a, b});
    }
    return actions;
}

QString toText(const Report& report) {
    QJsonObject object{
        {QStringLiteral("next"), report.next},
        {QStringLiteral("closed"), report.closed},
        {QStringLiteral("done"), report.done},
        {QStringLiteral("peakAfterWarmUpKib"), double(report.peakAfterWarmUpKib)},
        {QStringLiteral("peakAtEndKib"), double(report.peakAtEndKib)},
        {QStringLiteral("quietHeapInWarmUpKib"), double(report.quietHeapInWarmUpKib)},
        {QStringLiteral("quietHeapAfterWarmUpKib"), double(report.quietHeapAfterWarmUpKib)},
        {QStringLiteral("heapAtCloseKib"), double(report.heapAtCloseKib)},
        {QStringLiteral("seconds"), report.seconds},
        {QStringLiteral("results"), report.results},
        {QStringLiteral("warnings"), report.warnings},
        {QStringLiteral("errors"), report.errors},
        {QStringLiteral("windowsShown"), QJsonArray::fromStringList(report.windowsShown)},
        {QStringLiteral("photographsOpened"), report.photographsOpened},
        {QStringLiteral("filesRefused"), report.filesRefused},
        {QStringLiteral("mirrorsMeasured"), report.mirrorsMeasured},
        {QStringLiteral("notMeasured"), report.notMeasured}};
    if (report.finding)
        object.insert(QStringLiteral("finding"),
                      QJsonObject{{QStringLiteral("action"), report.finding->action},
                                  {QStringLiteral("what"), report.finding->what}});
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

std::optional<Report> reportFromText(const QString& text) {
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8());
    if (!document.isObject())
        return std::nullopt;
    const QJsonObject object = document.object();
    Report report;
    report.next = object.value(QStringLiteral("next")).toInt(-1);
    if (report.next < 0)
        return std::nullopt;
    report.closed = object.value(QStringLiteral("closed")).toBool();
    report.done = object.value(QStringLiteral("done")).toInt();
    report.peakAfterWarmUpKib = long(object.value(QStringLiteral("peakAfterWarmUpKib")).toDouble());
    report.peakAtEndKib = long(object.value(QStringLiteral("peakAtEndKib")).toDouble());
    report.quietHeapInWarmUpKib =
        long(object.value(QStringLiteral("quietHeapInWarmUpKib")).toDouble());
    report.quietHeapAfterWarmUpKib =
        long(object.value(QStringLiteral("quietHeapAfterWarmUpKib")).toDouble());
    report.heapAtCloseKib = long(object.value(QStringLiteral("heapAtCloseKib")).toDouble());
    report.seconds = object.value(QStringLiteral("seconds")).toDouble();
    report.results = object.value(QStringLiteral("results")).toInt();
    report.warnings = object.value(QStringLiteral("warnings")).toInt();
    report.errors = object.value(QStringLiteral("errors")).toInt();
    for (const QJsonValue& name : object.value(QStringLiteral("windowsShown")).toArray())
        report.windowsShown << name.toString();
    report.photographsOpened = object.value(QStringLiteral("photographsOpened")).toInt();
    report.filesRefused = object.value(QStringLiteral("filesRefused")).toInt();
    report.mirrorsMeasured = object.value(QStringLiteral("mirrorsMeasured")).toInt();
    report.notMeasured = object.value(QStringLiteral("notMeasured")).toInt();
    if (const QJsonValue finding = object.value(QStringLiteral("finding")); finding.isObject())
        report.finding = Finding{finding[QStringLiteral("action")].toInt(),
                                 finding[QStringLiteral("what")].toString()};
    return report;
}

Report run(const std::vector<Action>& actions, const Options& options) {
    Driver driver(actions, options);
    return driver.run();
}

} // namespace soak
