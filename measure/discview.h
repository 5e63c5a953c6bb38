#pragma once

#include <QImage>
#include <QString>
#include <QWidget>

namespace measure {

// One of the measurement's pictures, drawn as large as the widget allows, or words in its place.
class DiscView : public QWidget {
    Q_OBJECT
public:
    DiscView(QWidget* parent, const char* objectName, const QString& name);

    void setImage(const QImage& image, const QString& description);
    void clear(const QString& words = {});
    const QImage& image() const { return image_; }

    QSize sizeHint() const override { return {200, 200}; }
    QSize minimumSizeHint() const override { return {120, 120}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage image_;
    QString words_;
};

} // namespace measure
