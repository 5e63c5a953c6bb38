#include "platform/entrygrid.h"

#include "platform/controls.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStyledItemDelegate>

namespace platform {

namespace {

// Cell size without the one-pixel grid line that follows each cell.
constexpr int kColumnWidth = 48;
constexpr int kRowHeight = 28;
constexpr int kGridLine = 1;
// Far more characters than a cell shows. A longer text is drawn from its
// start only: eliding a pasted page took 10 ms at every repaint.
constexpr qsizetype kDrawnCharacters = 256;

} // namespace

// Remembers the open editor so that the grid can read what is being typed.
class EntryGridDelegate : public QStyledItemDelegate {
public:
    explicit EntryGridDelegate(EntryGrid* grid) : QStyledItemDelegate(grid), grid_(grid) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override {
        auto* editor = new QLineEdit(parent);
        editor->setFrame(false);
        if (index.row() < grid_->rowNames_.size())
            editor->setAccessibleName(grid_->rowNames_[index.row()]);
        grid_->editor_ = editor;
        grid_->editorRow_ = index.row();
        Q_UNUSED(option);
        return editor;
    }

    // Tab and Backtab end the edit, keep the typed text and move the focus on to
    // the next control, as they do everywhere else on the screen.
    bool eventFilter(QObject* object, QEvent* event) override {
        auto* editor = qobject_cast<QWidget*>(object);
        if (editor && event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Tab || key == Qt::Key_Backtab) {
                emit commitData(editor);
                emit closeEditor(editor, QAbstractItemDelegate::NoHint);
                if (key == Qt::Key_Tab)
                    grid_->focusNextChild();
                else
                    grid_->focusPreviousChild();
                return true;
            }
        }
        return QStyledItemDelegate::eventFilter(object, event);
    }

    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        if (option->text.size() > kDrawnCharacters)
            option->text.truncate(kDrawnCharacters);
    }

    void destroyEditor(QWidget* editor, const QModelIndex& index) const override {
        if (editor == grid_->editor_) {
            grid_->editor_ = nullptr;
            grid_->editorRow_ = -1;
        }
        QStyledItemDelegate::destroyEditor(editor, index);
    }

private:
    EntryGrid* grid_;
};

EntryGrid::EntryGrid(QWidget* parent, const char* objectName, const QRect& bounds, int rows)
    : QTableWidget(rows, 1, parent) {
    setObjectName(QString::fromLatin1(objectName));
    setGeometry(bounds);
    setItemDelegate(new EntryGridDelegate(this));
    horizontalHeader()->hide();
    verticalHeader()->hide();
    horizontalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setMinimumSectionSize(1);
    horizontalHeader()->setDefaultSectionSize(kColumnWidth + kGridLine);
    verticalHeader()->setDefaultSectionSize(kRowHeight + kGridLine);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // No editing on a click into the chosen cell: its delayed editor would
    // swallow what the user types straight after the click.
    setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked |
                    QAbstractItemView::EditKeyPressed);
    setTabKeyNavigation(false);

    // The cells keep the grid's yellow; the chosen cell shows only its focus frame.
    QPalette colours = palette();
    colours.setColor(QPalette::Base, clYellow);
    colours.setColor(QPalette::Highlight, clYellow);
    colours.setColor(QPalette::HighlightedText, clWindowText);
    setPalette(colours);

    for (int row = 0; row < rows; ++row)
        setItem(row, 0, new QTableWidgetItem(QString()));
    setCurrentCell(0, 0);
}

QString EntryGrid::text(int row) const {
    if (editor_ && editorRow_ == row)
        return editor_->text();
    return item(row, 0)->text();
}

void EntryGrid::setText(int row, const QString& text) {
    item(row, 0)->setText(text);
}

void EntryGrid::setRowNames(const QStringList& names) {
    rowNames_ = names;
    for (int row = 0; row < rowCount(); ++row)
        nameCell(row);
    connect(this, &QTableWidget::itemChanged, this,
            [this](QTableWidgetItem* changed) { nameCell(changed->row()); });
}

void EntryGrid::nameCell(int row) {
    if (row < 0 || row >= rowNames_.size())
        return;
    QTableWidgetItem* cell = item(row, 0);
    const QString name = rowNames_[row] + QStringLiteral(": ") + cell->text();
    if (cell->data(Qt::AccessibleTextRole).toString() != name)
        cell->setData(Qt::AccessibleTextRole, name);
}

} // namespace platform
