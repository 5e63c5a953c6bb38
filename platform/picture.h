#pragma once

#include <QPixmap>
#include <QString>
#include <QWidget>

namespace platform {

// An image control: draws a bitmap at its natural size from the control's
// top-left corner, neither scaled nor centred, clipped by the control. The
// bitmap is read from its resource at the first paint, so that screens that
// are never opened cost nothing. On a screen of more than one device pixel
// to the pixel it draws the bitmap's twice-resolution version (name@2x.png)
// where there is one, at the same size on screen.
class Picture : public QWidget {
    Q_OBJECT
public:
    Picture(QWidget* parent, const char* objectName, const QRect& frame, const QString& resource);

    // The bitmap for the control's current screen; its deviceIndependentSize()
    // is the size it covers.
    const QPixmap& pixmap() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString resource_;
    mutable QPixmap pixmap_;
    mutable qreal loadedFor_ = 0.0; // the device pixel ratio pixmap_ was chosen for
};

} // namespace platform
