#pragma once

#include "help/helpform.h"

#include <QTabWidget>

// A book: a help window whose page control holds pages of pictures and text
// lines, each page built from its rows as a help screen is.
namespace help {

struct PageData {
    const char* sheet; // the page's object name
    QString caption;   // its tab
    std::vector<platform::ControlData> controls;
};

struct BookData {
    QRect pageControl;               // in the client area
    std::vector<PageData> pages;     // in tab order
    int firstPage = 0;               // shown at the first showing
    bool scrollsWhenSmaller = false; // scroll bars where the page control does not fit
};

// A page of a book. Its image index is its position among the pages; no
// image list is attached, so the tabs show their captions only.
class TabSheet : public QWidget {
    Q_OBJECT
public:
    TabSheet(QWidget* parent, int imageIndex) : QWidget(parent), imageIndex_(imageIndex) {}
    int imageIndex() const { return imageIndex_; }

private:
    int imageIndex_;
};

class BookForm : public platform::FormWindow {
    Q_OBJECT
public:
    BookForm(const platform::ScreenData& window, const help::BookData& book);

    platform::Control<QTabWidget> PageControl1{this, "PageControl1"};

protected:
    void controlsBuilt() override;

private:
    const help::BookData& book_;
};

} // namespace help
