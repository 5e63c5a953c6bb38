#pragma once

#include <QIconEngine>

#include <map>

// How the program makes itself known to the desktop before its first window:
// by the name of its desktop entry, from which desktops take its name and
// icon, and by the window icon that window managers draw from the windows'
// own properties.
namespace shell {

// Sets both on the running application. main() calls it once the application
// exists; the start-up benchmark calls it too, to start as the program does.
void identifyToDesktop();

// The program's icon, drawn from its PNG files in the resources, one for each
// of kFileSizes. A file is read when a size it draws is first asked for, and
// kept; setting the icon reads none.
//
// On X a window carries its icon as a property in every size the icon lists
// as available, all read when the window is made. The icon lists only
// kWindowManagerSizes: window managers draw it in title bars (16 pixels) and
// in window switchers and task bars (up to 48), scaling the nearest size; the
// larger files would be decoded and sent to the X server for every window and
// drawn nowhere. Those two sizes are also in the resources as raw pixels,
// written from their PNGs when building, so that a window gets them without
// a PNG decoded. Every other size is still drawn from its own file when asked.
class WindowIconEngine : public QIconEngine {
public:
    static constexpr int kFileSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};
    static constexpr int kWindowManagerSizes[] = {16, 48};

    WindowIconEngine() = default;

    QIconEngine* clone() const override { return new WindowIconEngine(*this); }
    QString key() const override;
    bool isNull() override { return false; }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override;
    // The size drawn for `size`: the smallest file that covers it, scaled down
    // to fit, or the largest file where none does; never scaled up.
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override;
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override;
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state,
                         qreal scale) override;
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override;

    // The sizes of the files read so far, and of those among them that were
    // decoded from PNG, smallest first.
    QList<int> readSizes() const;
    QList<int> decodedSizes() const { return decoded_; }

private:
    WindowIconEngine(const WindowIconEngine& other) = default;

    const QPixmap& read(int fileSize);

    std::map<int, QPixmap> read_;
    QList<int> decoded_;
};

} // namespace shell
