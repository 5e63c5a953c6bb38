// Build step: writes a Windows icon file (.ico) holding the given PNG icons, one entry for each
// size, each stored as the PNG itself, as Windows reads icons since Vista. The program's file,
// its Start-menu entry and its installer show this icon.
//
//   iconfile OUTPUT.ico ICON.png...

#include <QByteArray>
#include <QFile>
#include <QImage>

#include <cstdio>

namespace {

void appendLittleEndian(QByteArray& bytes, quint32 value, int size) {
    for (int i = 0; i < size; ++i)
        bytes.append(char((value >> (8 * i)) & 0xFF));
}

} // namespace

int main(int argc, char* argv[]) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: iconfile output.ico icon.png...\n");
        return 2;
    }
    const int count = argc - 2;
    QByteArray directory, images;
    appendLittleEndian(directory, 0, 2);     // reserved
    appendLittleEndian(directory, 1, 2);     // an icon, not a cursor
    appendLittleEndian(directory, count, 2); // entries
    const quint32 firstImage = 6 + 16 * count;
    for (int i = 2; i < argc; ++i) {
        QFile file(QString::fromLocal8Bit(argv[i]));
        const QByteArray png = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        const QImage icon = QImage::fromData(png, "PNG");
        if (icon.isNull() || icon.width() > 256 || icon.height() > 256) {
            std::fprintf(stderr, "iconfile: %s is no PNG icon of at most 256 pixels\n", argv[i]);
            return 1;
        }
        appendLittleEndian(directory, icon.width() % 256, 1); // 0 stands for 256
        appendLittleEndian(directory, icon.height() % 256, 1);
        appendLittleEndian(directory, 0, 1);  // no palette
        appendLittleEndian(directory, 0, 1);  // reserved
        appendLittleEndian(directory, 1, 2);  // colour planes
        appendLittleEndian(directory, 32, 2); // bits per pixel
        appendLittleEndian(directory, png.size(), 4);
        appendLittleEndian(directory, firstImage + images.size(), 4);
        images += png;
    }
    QFile out(QString::fromLocal8Bit(argv[1]));
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        out.write(directory + images) != directory.size() + images.size()) {
        std::fprintf(stderr, "iconfile: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
