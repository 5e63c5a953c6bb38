#pragma once

#include <QTabBar>
#include <QTabWidget>

namespace platform {

// The row of tabs of a page control. To a screen reader each tab is a page
// tab that can be selected, and the tab whose page shows is the selected one;
// Qt's own tab row tells only which tab has the focus.
class PageTabs : public QTabBar {
    Q_OBJECT
public:
    explicit PageTabs(QWidget* parent = nullptr);
};

// A page control: pages behind one row of tabs, the tabs being PageTabs.
class PageControl : public QTabWidget {
    Q_OBJECT
public:
    explicit PageControl(QWidget* parent = nullptr);
};

} // namespace platform
