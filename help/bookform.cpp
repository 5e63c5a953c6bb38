/*
 * Builds a help book's window from data: a page control with one sheet for each page, optionally
 * inside a scroll area. The constructor only passes on the window and keeps the book;
 * controlsBuilt() makes the pages.
 */
#include "help/bookform.h"

#include "platform/pagecontrol.h"

#include <QListWidget>
#include <QProxyStyle>
#include <QScrollArea>
#include <QTabBar>
#include <QVBoxLayout>

using namespace platform;

namespace help {

namespace {

// Tabs as narrow as their captions allow, so that all pages of a book fit in
// one row across its page control.
class CompactTabs : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;
    // Only the horizontal space around a tab's caption is changed; other measures come from the
    // base style.
    int pixelMetric(PixelMetric metric, const QStyleOption* option,
                    const QWidget* widget) const override {
        if (metric == PM_TabBarTabHSpace)
            return 10;
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
};

} // namespace

BookForm::BookForm(const ScreenData& window, const help::BookData& book)
    : FormWindow(window), book_(book) {}

void BookForm::controlsBuilt() {
    QWidget* client = this;
    if (book_.scrollsWhenSmaller) {
        // The page control keeps its size; a client area smaller than it scrolls.
        auto* scroller = new QScrollArea(this);
        scroller->setObjectName(QStringLiteral("ScrollBox"));
        scroller->setFrameShape(QFrame::NoFrame);
        scroller->setFocusPolicy(Qt::NoFocus);
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(scroller);
        client = new QWidget;
        client->setObjectName(QStringLiteral("ClientArea"));
        // QRect::right() is left + width - 1, hence the added 1: a control at 8 that is 600 wide
        // has right() 607 and needs 608.
        client->setFixedSize(book_.pageControl.right() + 1, book_.pageControl.bottom() + 1);
        scroller->setWidget(client);
        scroller->viewport()->setAutoFillBackground(false);
        // Must follow setWidget(), which turns background filling on; off again, the form's own
        // colour shows through.
        client->setAutoFillBackground(false);
    }

    auto* pages = new PageControl(client);
    pages->setObjectName(QStringLiteral("PageControl1"));
    pages->setAccessibleName(QStringLiteral("Pages"));
    pages->setGeometry(book_.pageControl);
    pages->setUsesScrollButtons(true);
    pages->tabBar()->setExpanding(false);
    pages->tabBar()->setAccessibleName(QStringLiteral("Pages"));
    auto* compact = new CompactTabs;
    // setStyle() does not take ownership, so the tab bar is made the parent and deletes the style.
    compact->setParent(pages->tabBar());
    pages->tabBar()->setStyle(compact);
    int imageIndex = 0;
    for (const help::PageData& page : book_.pages) {
        auto* sheet = new TabSheet(pages, imageIndex++);
        sheet->setObjectName(QString::fromLatin1(page.sheet));
        // The rows must exist before the search for lists below. The result may be null, and then
        // the sheet gets no focus proxy.
        QWidget* first = buildRows(sheet, page.controls);
        for (auto* list : sheet->findChildren<QListWidget*>())
            list->setAccessibleName(plainName(windowTitle()) + QStringLiteral(", ") + page.caption);
        pages->addTab(sheet, page.caption);
        if (first)
            sheet->setFocusProxy(first);
    }
    // Set last, since an index has no effect before its tab has been added.
    pages->setCurrentIndex(book_.firstPage);
}

} // namespace help
