#include "platform/pagecontrol.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QHash>
#include <QPointer>
#include <QToolButton>

#include <utility>

namespace platform {

namespace {

// One tab of a PageTabs row, as a screen reader sees it. A tab is no widget
// of its own, so it is known by its row and its index.
class AccessiblePageTab : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    AccessiblePageTab(QTabBar* tabs, int index) : tabs_(tabs), index_(index) {}

    bool isValid() const override { return tabs_ && index_ < tabs_->count(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return tabs_ ? tabs_->window()->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override {
        return QAccessible::queryAccessibleInterface(tabs_.data());
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }

    QString text(QAccessible::Text kind) const override {
        if (!isValid())
            return {};
        switch (kind) {
        case QAccessible::Name: {
            const QString name = tabs_->accessibleTabName(index_);
            return name.isEmpty() ? tabs_->tabText(index_).remove(QLatin1Char('&')) : name;
        }
        case QAccessible::Description:
            return tabs_->tabToolTip(index_);
        case QAccessible::Help:
            return tabs_->tabWhatsThis(index_);
        default:
            return {};
        }
    }
    void setText(QAccessible::Text, const QString&) override {}

    QRect rect() const override {
        if (!isValid())
            return {};
        const QRect tab = tabs_->tabRect(index_);
        return {tabs_->mapToGlobal(tab.topLeft()), tab.size()};
    }
    QAccessible::Role role() const override { return QAccessible::PageTab; }
    QAccessible::State state() const override {
        QAccessible::State state;
        if (!isValid()) {
            state.invalid = true;
            return state;
        }
        const bool current = index_ == tabs_->currentIndex();
        state.selectable = true;
        state.selected = current;
        state.focusable = tabs_->focusPolicy() != Qt::NoFocus;
        state.focused = current && tabs_->hasFocus();
        state.disabled = !tabs_->isEnabled() || !tabs_->isTabEnabled(index_);
        state.invisible = !tabs_->isVisible() || !tabs_->isTabVisible(index_);
        state.offscreen = !tabs_->rect().intersects(tabs_->tabRect(index_)); // scrolled away
        return state;
    }

    void* interface_cast(QAccessible::InterfaceType type) override {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this)
                                                    : nullptr;
    }
    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& action) override {
        if (isValid() && action == pressAction())
            tabs_->setCurrentIndex(index_);
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    QPointer<QTabBar> tabs_;
    int index_;
};

// The row: its tabs first, in order (the index QTabBar gives with its
// selection and focus events), then its scroll buttons.
class AccessiblePageTabs : public QAccessibleWidget {
public:
    explicit AccessiblePageTabs(QTabBar* tabs)
        : QAccessibleWidget(tabs, QAccessible::PageTabList) {}
    ~AccessiblePageTabs() override {
        for (QAccessible::Id id : std::as_const(tabIds_))
            QAccessible::deleteAccessibleInterface(id);
    }

    int childCount() const override {
        return static_cast<int>(tabs()->count() + scrollButtons().size());
    }

    QAccessibleInterface* child(int index) const override {
        if (index < 0)
            return nullptr;
        if (index < tabs()->count()) {
            if (const QAccessible::Id id = tabIds_.value(index))
                return QAccessible::accessibleInterface(id);
            auto* tab = new AccessiblePageTab(tabs(), index);
            tabIds_.insert(index, QAccessible::registerAccessibleInterface(tab));
            return tab;
        }
        const QList<QToolButton*> buttons = scrollButtons();
        const qsizetype button = index - tabs()->count();
        return button < buttons.size() ? QAccessible::queryAccessibleInterface(buttons[button])
                                       : nullptr;
    }

    int indexOfChild(const QAccessibleInterface* child) const override {
        if (!child)
            return -1;
        if (child->role() == QAccessible::PageTab && !child->object()) {
            for (auto it = tabIds_.cbegin(); it != tabIds_.cend(); ++it)
                if (QAccessible::accessibleInterface(it.value()) == child)
                    return it.key();
            return -1;
        }
        const qsizetype button =
            scrollButtons().indexOf(qobject_cast<QToolButton*>(child->object()));
        return button < 0 ? -1 : static_cast<int>(tabs()->count() + button);
    }

    QAccessibleInterface* focusChild() const override {
        return tabs()->hasFocus() && tabs()->currentIndex() >= 0 ? child(tabs()->currentIndex())
                                                                 : nullptr;
    }

private:
    QTabBar* tabs() const { return static_cast<QTabBar*>(widget()); }
    QList<QToolButton*> scrollButtons() const {
        return tabs()->findChildren<QToolButton*>(Qt::FindDirectChildrenOnly);
    }

    mutable QHash<int, QAccessible::Id> tabIds_;
};

QAccessibleInterface* accessibleRow(const QString& className, QObject* object) {
    if (className == QLatin1String(PageTabs::staticMetaObject.className()))
        if (auto* tabs = qobject_cast<PageTabs*>(object))
            return new AccessiblePageTabs(tabs);
    return nullptr;
}

} // namespace

PageTabs::PageTabs(QWidget* parent) : QTabBar(parent) {
    static const bool installed = (QAccessible::installFactory(accessibleRow), true);
    Q_UNUSED(installed);
}

PageControl::PageControl(QWidget* parent) : QTabWidget(parent) {
    setTabBar(new PageTabs(this));
}

} // namespace platform
