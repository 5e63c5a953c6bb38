#pragma once

#include <QObject>

class QLabel;
class QLineEdit;
class QSlider;
class QWidget;

namespace estimate {

// The check window's error by hand: a slider and its entry in waves of wavefront, and for a kind
// that takes them, the line pairs the tester counted across the mirror. The panel makes its
// controls on the window given; the window lays them out.
class ByHandPanel : public QObject {
    Q_OBJECT
public:
    explicit ByHandPanel(QWidget* window);

    QLabel* const SliderLabel;
    QSlider* const Slider;  // the error by hand
    QLineEdit* const Entry; // the same, as a number
    QLabel* const LinePairsLabel;
    QLineEdit* const LinePairs; // the tester's count of line pairs, if given

    // The error chosen, in waves of wavefront.
    double byHand() const { return byHand_; }
    // The line pairs the tester counted across the mirror; 0 when not given.
    double linePairs() const { return linePairs_; }
    // The most line pairs the entry takes.
    static constexpr double kMostLinePairs = 40.0;

    // The slider's reach for the errors shown: the estimate's and, where found, the match's.
    void setReach(double rough, double matched);
    // Shows the error W on the slider and in the entry, without reporting it.
    void show(double W);
    // Offers the line pairs' entry, for a kind that takes them.
    void offerLinePairs(bool offered);

signals:
    // The tester moved the slider or entered an error.
    void errorChosen(double W);
    // The tester entered another count of line pairs.
    void linePairsChanged();

private:
    void entryDone();
    void linePairsDone();
    // The error a slider position stands for, and back.
    double errorAt(int ticks) const;
    int ticksFor(double W) const;

    double byHand_ = 0.0;
    double linePairs_ = 0.0;
    double tick_ = 0.001; // waves of wavefront per slider step
};

} // namespace estimate
