#pragma once

#include <QGroupBox>
#include <QStringList>

class QButtonGroup;
class QRadioButton;

namespace platform {

// A captioned group of radio items laid out in columns, in the yellow of the
// areas the user fills in and in bold. Its item index is -1 until the user
// chooses an item; the user can then change but never clear it.
class RadioGroup : public QGroupBox {
    Q_OBJECT
public:
    RadioGroup(QWidget* parent, const char* objectName, const QRect& bounds, const QString& caption,
               const QStringList& items, int columns, int pixelSize = 11);

    int itemIndex() const;
    QRadioButton* item(int index) const;

private:
    QButtonGroup* buttons_;
};

} // namespace platform
