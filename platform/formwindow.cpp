#include "platform/formwindow.h"

#include "platform/controls.h"

#include "platform/entrygrid.h"
#include "platform/errorbox.h"
#include "platform/linelist.h"
#include "platform/picture.h"
#include "platform/radiogroup.h"
#include "platform/windowframe.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QScreen>
#include <QWindow>

#include <algorithm>
#include <functional>

namespace platform {

namespace {

HelpKeys helpKeys;

// The screens in the order they last had the keyboard, the latest last.
std::vector<FormWindow*>& byActivation() {
    static std::vector<FormWindow*> screens;
    return screens;
}

void forget(FormWindow* screen) {
    std::erase(byActivation(), screen);
}

// A tooltip that names the key doing what a click on the control does.
QString keyTip(const ControlData& row) {
    const auto key = [](QKeyCombination keys) {
        return QKeySequence(keys).toString(QKeySequence::NativeText);
    };
    if (row.beside.control)
        return row.speaks + QStringLiteral(" (%1)").arg(key(Qt::Key_F1));
    if (row.opens && row.opens == helpKeys.help)
        return QStringLiteral("The help book (%1)").arg(key(Qt::Key_F1));
    if (row.opens && row.opens == helpKeys.information)
        return QStringLiteral("The information book, with worked examples (%1)")
            .arg(key(Qt::ShiftModifier | Qt::Key_F1));
    return {};
}

// The classic frame around a sizeable or dialog window at 96 pixels per
// inch: a border on each side and the title bar above the client area.
constexpr int kFrameWidth = 8;
constexpr int kFrameHeight = 27;

Qt::WindowFlags flagsFor(const FormTraits& traits) {
    Qt::WindowFlags flags = traits.belongsToOpener ? Qt::Dialog : Qt::Window;
    if (traits.border == Border::None) {
        flags |= Qt::FramelessWindowHint;
    } else {
        flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint;
        if (traits.titleIcons & SystemMenu)
            flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
        if (traits.titleIcons & Minimize)
            flags |= Qt::WindowMinimizeButtonHint;
        if (traits.border == Border::Dialog)
            flags |= Qt::MSWindowsFixedSizeDialogHint; // Windows only: see showEvent
    }
    if (traits.stayOnTop)
        flags |= Qt::WindowStaysOnTopHint;
    return flags;
}

void applyLook(QLabel* label, const Look& look) {
    label->setFont(screenFont(look.pixelSize, look.bold));
    label->setTextFormat(Qt::PlainText);
    label->setMargin(0);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, look.text);
    label->setPalette(palette);
    if (look.background.isValid())
        setBackground(label, look.background);
}

// Creates one control; the caller names it, places it and wires it.
QWidget* createControl(QWidget* parent, const ControlData& row) {
    const char* name = row.name;
    switch (row.kind) {
    case Kind::Label:
    case Kind::ClickLabel: {
        QLabel* label = row.kind == Kind::Label ? new Label(parent) : new ClickLabel(parent);
        applyLook(label, row.look);
        label->setText(row.caption);
        label->move(row.rect.topLeft());
        label->adjustSize();
        return label;
    }
    case Kind::BoxLabel: {
        auto* label = new QLabel(parent);
        applyLook(label, row.look);
        label->setText(row.caption);
        label->setAlignment(row.look.centred ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignTop);
        label->setGeometry(row.rect);
        return label;
    }
    case Kind::Button: {
        auto* button = new PushButton(row.caption, parent);
        button->setFont(screenFont(row.look.pixelSize, row.look.bold));
        button->setGeometry(row.rect);
        button->setAutoDefault(false);
        return button;
    }
    case Kind::RadioGroup:
        return new RadioGroup(parent, name, row.rect, row.caption, row.items, row.columns,
                              row.look.pixelSize);
    case Kind::Grid: {
        auto* grid = new EntryGrid(parent, name, row.rect, row.rows);
        grid->setFont(screenFont(row.look.pixelSize, row.look.bold));
        return grid;
    }
    case Kind::Picture:
        return new Picture(parent, name, row.rect, row.source);
    case Kind::List: {
        auto* list = new LineList(parent, name, row.rect);
        list->setLines(readLines(row.source));
        return list;
    }
    }
    return nullptr;
}

} // namespace

FormWindow::FormWindow(const ScreenData& data) : QWidget(nullptr), data_(data) {
    setObjectName(QString::fromLatin1(data.name));
    const FormTraits& traits = data.traits;
    setWindowFlags(flagsFor(traits));
    setWindowTitle(traits.caption);
    setAccessibleName(plainName(traits.caption));
    setFont(screenFont(traits.fontPixelSize, traits.fontBold));
    setBackground(this, traits.colour);

    QSize client = traits.bounds.size();
    if (traits.border != Border::None)
        client -= QSize(kFrameWidth, kFrameHeight);
    resize(client);
    move(traits.bounds.topLeft());
    // A fixed frame keeps its size, unless the window is maximized whenever shown.
    if (traits.border == Border::Dialog && !traits.maximized)
        setFixedSize(client);
    // A maximized screen is maximized when shown: setting the state on a hidden
    // window would create its native window now, at start-up, for nothing.
}

FormWindow::~FormWindow() {
    forget(this);
}

void FormWindow::buildControls() {
    if (built_)
        return;
    built_ = true;
    firstFocus_ = buildRows(this, data_.controls);
    controlsBuilt();
}

QWidget* FormWindow::buildRows(QWidget* parent, const std::vector<ControlData>& rows) {
    std::vector<std::pair<int, QWidget*>> tabOrder;
    for (const ControlData& row : rows) {
        QWidget* widget = createControl(parent, row);
        widget->setObjectName(QString::fromLatin1(row.name));
        if (row.tab >= 0) {
            tabOrder.emplace_back(row.tab, widget);
            if (row.kind == Kind::ClickLabel)
                widget->setFocusPolicy(Qt::StrongFocus); // a label that acts on keys
        }
        nameForScreenReaders(widget, row);
        if (const QString tip = keyTip(row); !tip.isEmpty())
            widget->setToolTip(tip);
        if (row.selectable)
            static_cast<QLabel*>(widget)->setTextInteractionFlags(Qt::TextSelectableByMouse);

        std::function<void()> click;
        if (row.opens)
            click = [target = row.opens] { target()->showScreen(); };
        else if (row.click)
            click = [this, handler = row.click] { (this->*handler)(); };
        if (!click)
            continue;
        if (auto* button = qobject_cast<QAbstractButton*>(widget))
            onClick(button, this, click);
        else if (auto* label = qobject_cast<ClickLabel*>(widget))
            connect(label, &ClickLabel::clicked, this, [click] { runHandler(click); });
    }

    std::stable_sort(tabOrder.begin(), tabOrder.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    // A radio group takes no focus itself; its items stand in its place.
    QWidgetList chain;
    for (const auto& [position, widget] : tabOrder) {
        if (auto* group = qobject_cast<RadioGroup*>(widget))
            chain << group->items();
        else
            chain << widget;
    }
    for (qsizetype i = 1; i < chain.size(); ++i)
        setTabOrder(chain[i - 1], chain[i]);
    return chain.isEmpty() ? nullptr : chain.front();
}

void FormWindow::nameForScreenReaders(QWidget* widget, const ControlData& row) {
    if (!row.speaks.isEmpty() && row.kind != Kind::Grid)
        widget->setAccessibleName(row.speaks);
    else if (row.kind == Kind::List)
        widget->setAccessibleName(plainName(windowTitle()));
    else if (!row.caption.isEmpty() && plainName(row.caption) != row.caption)
        widget->setAccessibleName(plainName(row.caption));
    if (auto* group = qobject_cast<RadioGroup*>(widget))
        group->setAccessibleName(plainName(row.caption));
    if (auto* grid = qobject_cast<EntryGrid*>(widget)) {
        grid->setAccessibleName(row.speaks);
        grid->setRowNames(row.items);
    }
}

void FormWindow::closeEvent(QCloseEvent* event) {
    hide();
    event->ignore(); // an accepted close would destroy the native window
}

bool FormWindow::showAbove(QWidget* opener) {
    create();
    if (opener)
        if (QWindow* window = opener->windowHandle())
            windowHandle()->setTransientParent(window);
    const bool wasVisible = isVisible();
    showScreen();
    raise();
    activateWindow();
    return wasVisible;
}

void FormWindow::showScreen() {
    if (isVisible())
        return;
    buildControls();
    if (firstFocus_)
        firstFocus_->setFocus(Qt::OtherFocusReason);
    // Under Wayland a window cannot place itself; there the compositor maximizes it.
    if (fillsWorkArea(traits()) &&
        !QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) {
        fillingWorkArea_ = true;
        fillWorkArea();
        show();
    } else if (traits().maximized) {
        // Without a window manager the maximized state is only a wish, and the screen would
        // stay at its designed size and place.
        create();
        if (!windowManagerRuns(this))
            setGeometry(screen()->geometry());
        showMaximized();
    } else {
        show();
    }
    // Without a window manager a window shown does not get the keyboard by itself.
    activateWindow();
}

void FormWindow::fillWorkArea() {
    const QRect work = screen()->availableGeometry();
    const QRect frame = frameGeometry();
    const QRect client = geometry();
    const QMargins margins(client.left() - frame.left(), client.top() - frame.top(),
                           frame.right() - client.right(), frame.bottom() - client.bottom());
    const QSize fixed = work.size().shrunkBy(margins);
    if (size() != fixed || minimumSize() != fixed || maximumSize() != fixed)
        setFixedSize(fixed);
    if (pos() == work.topLeft())
        return;
    // The frame's top-left corner. Once the native window exists, QWidget::move
    // would place the client area there while the frame's margins are unknown.
    if (QWindow* window = windowHandle())
        window->setFramePosition(work.topLeft());
    else
        move(work.topLeft());
}

void FormWindow::showEvent(QShowEvent* event) {
    if (!event->spontaneous()) {
        tellWindowManager(this, traits());
        // A window system that knows the frame's margins before mapping the
        // window tells them now.
        if (fillingWorkArea_)
            fillWorkArea();
    }
    QWidget::showEvent(event);
}

void FormWindow::hideEvent(QHideEvent* event) {
    if (!event->spontaneous()) {
        fillingWorkArea_ = false;
        // Qt no longer counts the window active here, but the keyboard is still its own.
        if (windowHandle() && QGuiApplication::focusWindow() == windowHandle()) {
            forget(this);
            const auto& screens = byActivation();
            const auto behind = std::find_if(screens.rbegin(), screens.rend(), [](FormWindow* s) {
                return s->isVisible() && !s->isMinimized();
            });
            if (behind != screens.rend())
                (*behind)->activateWindow();
        }
    }
    QWidget::hideEvent(event);
}

void FormWindow::changeEvent(QEvent* event) {
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && isVisible()) {
        forget(this);
        byActivation().push_back(this);
    }
    QWidget::changeEvent(event);
}

void FormWindow::moveEvent(QMoveEvent* event) {
    if (fillingWorkArea_ && isVisible())
        fillWorkArea();
    QWidget::moveEvent(event);
}

void setHelpKeys(const HelpKeys& keys) {
    helpKeys = keys;
}

Opens FormWindow::helpFor(const QWidget* focus) const {
    const auto rowOf = [this](const QWidget* widget) -> const ControlData* {
        for (const ControlData& row : data_.controls)
            if (widget->objectName() == QLatin1String(row.name))
                return &row;
        return nullptr;
    };
    // The control the focus is in: a cell's editor belongs to its grid, a
    // radio item to its group.
    const QWidget* widget = focus;
    const ControlData* control = nullptr;
    for (; widget && widget != this; widget = widget->parentWidget()) {
        control = rowOf(widget);
        if (control)
            break;
    }
    const Opens general = traits().help ? traits().help : helpKeys.help;
    if (!control)
        return general;
    if (control->beside.control)
        return control->opens; // a "?" itself
    const auto* grid = qobject_cast<const EntryGrid*>(widget);
    for (const ControlData& row : data_.controls) {
        if (!row.beside.control || qstrcmp(row.beside.control, control->name) != 0)
            continue;
        if (row.beside.row < 0 || (grid && grid->currentRow() == row.beside.row))
            return row.opens;
    }
    return general;
}

void FormWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F1 &&
        (event->modifiers() == Qt::NoModifier || event->modifiers() == Qt::ShiftModifier)) {
        const Opens target =
            event->modifiers() == Qt::ShiftModifier ? helpKeys.information : helpFor(focusWidget());
        if (FormWindow* screen = target ? target() : nullptr)
            screen->showScreen();
        return;
    }
    if (traits().escapeCloses && event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    if (event->key() == Qt::Key_F4 && event->modifiers() == Qt::AltModifier &&
        frameActions(traits()).close && !windowManagerRuns(this)) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

namespace {

// The white space that separates a caption's words: the ASCII white-space characters.
bool isCaptionSpace(QChar c) {
    const char16_t u = c.unicode();
    return u == u' ' || (u >= u'\t' && u <= u'\r');
}

// "C O N T I N U E": single characters, one space apart.
bool isLetterSpaced(const QString& word) {
    if (word.size() < 3 || word.size() % 2 == 0)
        return false;
    for (qsizetype i = 0; i < word.size(); ++i)
        if (i % 2 == 1 ? word[i] != QLatin1Char(' ') : isCaptionSpace(word[i]))
            return false;
    return true;
}

} // namespace

QString plainName(const QString& caption) {
    // Words are what two or more spaces separate; a word of spaced letters
    // reads as the word those letters spell.
    QStringList words;
    bool startsSpaced = false;
    const auto take = [&](qsizetype from, qsizetype to) {
        QString word = caption.mid(from, to - from).trimmed();
        if (isLetterSpaced(word)) {
            word = word.remove(QLatin1Char(' ')).toLower();
            startsSpaced = startsSpaced || words.isEmpty();
        }
        if (!word.isEmpty())
            words << word;
    };
    qsizetype start = 0;
    for (qsizetype i = 0; i < caption.size();) {
        if (!isCaptionSpace(caption[i])) {
            ++i;
            continue;
        }
        qsizetype end = i;
        while (end < caption.size() && isCaptionSpace(caption[end]))
            ++end;
        if (end - i >= 2) {
            take(start, i);
            start = end;
        }
        i = end;
    }
    take(start, caption.size());
    QString name = words.join(QLatin1Char(' '));
    if (startsSpaced)
        name[0] = name[0].toUpper(); // "C O N T I N U E" reads "Continue"
    return name;
}

} // namespace platform
