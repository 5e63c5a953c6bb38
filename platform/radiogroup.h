#pragma once

#include <QGroupBox>
#include <QStringList>

class QButtonGroup;
class QRadioButton;

namespace platform {

// A captioned group of radio items laid out in columns, in the yellow of the
// areas the user fills in and in bold. Its item index is -1 until the user
// chooses an item; the user can then change but never clear it. The group
// is one stop of the tab order.
class RadioGroup : public QGroupBox {
    Q_OBJECT
public:
    RadioGroup(QWidget* parent, const char* objectName, const QRect& bounds, const QString& caption,
               const QStringList& items, int columns, int pixelSize = 11);

    int itemIndex() const;
    QRadioButton* item(int index) const;

    // The items in order. Together they are one stop of the tab order: Tab
    // reaches the chosen item (the first while none is chosen) and the
    // arrow keys move between the items.
    QList<QWidget*> items() const;

private:
    void updateTabStop();

    QButtonGroup* buttons_;
};

} // namespace platform
