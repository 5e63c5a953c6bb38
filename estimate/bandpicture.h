#pragma once

#include "optics/kind.h"
#include "optics/ronchigram.h"

#include <QColor>
#include <QFutureWatcher>
#include <QImage>
#include <QWidget>

#include <optional>
#include <vector>

class QPainter;

// The traced band pattern on screen: the mirror's disc in black and white, and the readings
// marked on it.
namespace estimate {

// The band pattern of `ronchigram` as a square image of the whole mirror, `size` picture pixels
// across and traced at `scale` image pixels to the picture pixel (its device pixel ratio): bright
// bands white, dark bands black, outside the disc `outside`.
QImage bandImage(const optics::Ronchigram& ronchigram, int size, int scale,
                 QColor outside = Qt::white);

// What the tester read, drawn over a picture.
using optics::ReadingMarks;

// Draws `marks` over the picture of the mirror's disc filling `disc`.
void drawMarks(QPainter& painter, const QRectF& disc, const ReadingMarks& marks);

// A traced Ronchigram drawn as large as the widget allows, sharp at any device pixel ratio, with
// the readings marked on it. Pictures are traced on a worker thread, so that a slider dragged
// across many errors never waits for them: until the newest picture is traced the widget shows
// the last one it has, and pictures set while one is being traced are traced once, the last.
class BandView : public QWidget {
    Q_OBJECT
public:
    BandView(QWidget* parent, const char* objectName, const QString& name);

    void setPicture(const optics::Ronchigram& ronchigram, const ReadingMarks& marks);
    void clear();
    // Whether what is painted is the last picture set, traced at the widget's size.
    bool upToDate() const { return !ronchigram_ || imageKey_ == wanted(); }

    // The last picture set; none after clear().
    const std::optional<optics::Ronchigram>& picture() const { return ronchigram_; }
    // What is painted now: the last image traced, which may be of an earlier picture or size.
    const QImage& shown() const { return image_; }
    const ReadingMarks& marks() const { return marks_; }

    QSize sizeHint() const override { return {320, 320}; }
    QSize minimumSizeHint() const override { return {160, 160}; }

signals:
    // A newly traced image is painted from now on, or the picture was cleared.
    void pictureShown();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // What a traced image shows: which picture, at what size and scale.
    struct Key {
        unsigned picture = 0;
        int side = 0;
        int scale = 0;
        bool operator==(const Key&) const = default;
    };
    Key wanted() const;
    int side() const;
    int scale() const;
    // Starts tracing the wanted image unless it is shown or being traced already.
    void trace();
    void traced();

    std::optional<optics::Ronchigram> ronchigram_;
    ReadingMarks marks_;
    unsigned picture_ = 0; // counts the pictures set
    QImage image_;
    Key imageKey_;
    QFutureWatcher<QImage> tracing_;
    Key tracingKey_;
};

} // namespace estimate
