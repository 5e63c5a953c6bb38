#pragma once

#include "optics/ronchigram.h"
#include "photo/disc.h"
#include "photo/load.h"

#include <QImage>
#include <QPointF>
#include <QString>

#include <optional>
#include <vector>

namespace photo {

// What opening a photograph found: the picture, its mirror's disc and the bands' direction in it,
// each with its own message where it could not be had, and with both the tone of the band on the
// axis where its bands tell it.
struct Opened {
    Result<QImage> image;
    Result<Circle> disc;
    Result<double> bands;
    std::optional<optics::AxisBand> axisBand;
};

// Opens the photograph at `path` and looks for its disc, the bands' direction and the axis band's
// tone, naming the file `name` in messages. Slow for a large photograph: meant for a worker
// thread.
Opened open(const QString& path, const QString& name);

// A tester's photograph of the Ronchigram as the check window works with it: the file opened, its
// disc and the bands' direction found or clicked, the tone of the band on its mirror's axis, the
// points clicked so far, whether the whole photograph is shown to adjust its disc, and how much of
// it is laid over the traced picture. It draws nothing: each step changes the state, and says what
// to tell the tester where the state's own words (words()) are not enough.
class Workflow {
public:
    // What the tester clicks on the photograph next: points on the rim, or along a band.
    enum class Marking { None, Rim, Band };

    // A photograph named `name` is being opened; what was open stays until it arrives.
    void beginOpening(const QString& name);
    bool opening() const { return opening_; }
    // What the last opening begun found, while opening(): the caller drops what an earlier one,
    // or one begun before forget(), finds. Answers the message to show instead of the state's
    // words, empty where those say it. A file that cannot be opened leaves the photograph shown
    // as it was.
    QString opened(const Opened& opened);
    // A click on the photograph, in its pixels: the third on the rim makes the disc, the second
    // along a band gives the direction.
    QString click(QPointF at);
    // The disc dragged to a new place or size.
    void dragDisc(const Circle& disc);
    // The whole photograph shown, to adjust its disc; without a disc, the rim is clicked first.
    void adjust(bool on);
    void setBlend(int percent) { blend_ = percent; }
    // Nothing kept of the photograph.
    void forget();

    bool hasPhotograph() const { return !image_.isNull(); }
    const QImage& image() const { return image_; }
    const QString& name() const { return name_; } // the file's name alone, as messages give it
    const std::optional<Circle>& disc() const { return disc_; }
    const std::optional<double>& bands() const { return bands_; }
    Marking marking() const { return marking_; }
    const std::vector<QPointF>& clicks() const { return clicks_; }
    bool adjusting() const { return adjusting_; }
    int blend() const { return blend_; }
    // The tone of the band on the mirror's axis in the photograph, which the traced pictures take
    // so that the two look alike: told once the disc and direction are known, and again when the
    // disc has been adjusted. Bright without a photograph, and where its bands do not tell.
    optics::AxisBand axisBand() const { return axisBand_.value_or(optics::AxisBand::Bright); }
    // Disc and direction known: the photograph can be laid over the traced picture.
    bool ready() const { return hasPhotograph() && disc_ && bands_; }
    // Whether the comparison is shown rather than the whole photograph.
    bool comparing() const { return ready() && !adjusting_; }

    // What the state asks of the tester, or what was found: "mirror.jpg: click 3 points on the
    // rim of the mirror.", "mirror.jpg: disc 412 pixels across, turned 12°, dark band on the
    // axis."; "no photograph".
    QString words() const;
    // What was found, once the disc and direction are known: "disc 412 pixels across, turned
    // 12°, dark band on the axis", the tone only where the bands tell it; empty before.
    QString found() const;
    // The same for a screen reader, of the picture as shown.
    QString description() const;

private:
    // Takes the bands' direction, found or clicked; without one, asks for two clicks along a band.
    QString takeBands(const Result<double>& bands);
    // Tells the axis band's tone afresh from the disc and direction, where both are known.
    void tellAxisBand();

    QImage image_;
    QString name_;
    std::optional<Circle> disc_;
    std::optional<double> bands_;
    std::optional<optics::AxisBand> axisBand_;
    Marking marking_ = Marking::None;
    std::vector<QPointF> clicks_;
    bool adjusting_ = false;
    int blend_ = 100;
    bool opening_ = false;
    QString openingName_;
};

} // namespace photo
