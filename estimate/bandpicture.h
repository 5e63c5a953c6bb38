#pragma once

#include "optics/ronchigram.h"

#include <QColor>
#include <QImage>
#include <QWidget>

#include <optional>
#include <vector>

// The traced band pattern on screen: the mirror's disc in black and white, and the readings
// marked on it.
namespace estimate {

// The band pattern of `ronchigram` as a square image of the whole mirror, `size` picture pixels
// across and traced at `scale` image pixels to the picture pixel (its device pixel ratio): bright
// bands white, dark bands black, outside the disc `outside`.
QImage bandImage(const optics::Ronchigram& ronchigram, int size, int scale,
                 QColor outside = Qt::white);

// What the tester read, drawn over a picture. Positions are fractions of the mirror's radius, x
// to the right of the centre.
struct ReadingMarks {
    // Circles around the centre: the good fraction, the defect's extent.
    std::vector<double> circles;
    // Band 1's straight course (a line across the mirror at this x) and where the readings put
    // its ends at the rim, on the same band further out or nearer band 0.
    std::optional<double> straightCourse;
    std::optional<double> bandEnd;
};

// A traced Ronchigram drawn as large as the widget allows, sharp at any device pixel ratio, with
// the readings marked on it. Tracing happens when the widget paints: a new picture set many times
// before the next paint is traced once, for the last one.
class BandView : public QWidget {
    Q_OBJECT
public:
    BandView(QWidget* parent, const char* objectName, const QString& name);

    void setPicture(const optics::Ronchigram& ronchigram, const ReadingMarks& marks);
    void clear();
    bool hasPicture() const { return ronchigram_.has_value(); }

    // The picture as it is drawn now, traced first if it is not yet: a square as large as the
    // widget, at its device pixel ratio. Null without a picture.
    const QImage& image();

    QSize sizeHint() const override { return {320, 320}; }
    QSize minimumSizeHint() const override { return {160, 160}; }
    bool hasHeightForWidth() const override { return false; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int side() const;
    int scale() const;

    std::optional<optics::Ronchigram> ronchigram_;
    ReadingMarks marks_;
    QImage image_;
    bool stale_ = true;
};

} // namespace estimate
