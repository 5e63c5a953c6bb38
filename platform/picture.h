#pragma once

#include <QPixmap>
#include <QString>
#include <QWidget>

namespace platform {

// An image control: draws a bitmap at its natural size from the control's
// top-left corner, neither scaled nor centred, clipped by the control. The
// bitmap is read from its resource at the first paint, so that screens that
// are never opened cost nothing.
class Picture : public QWidget {
    Q_OBJECT
public:
    Picture(QWidget* parent, const char* objectName, const QRect& frame, const QString& resource);

    const QPixmap& pixmap() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString resource_;
    mutable QPixmap pixmap_;
};

} // namespace platform
