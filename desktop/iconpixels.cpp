// Build step: writes the pixels of PNG icons as raw, premultiplied RGBA bytes,
// row after row, so that the program can give them to the window manager
// without decoding a PNG at start-up.
//
//   iconpixels OUTPUT-FOLDER ICON.png...   writes OUTPUT-FOLDER/ICON.rgba for each

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>

#include <cstdio>

int main(int argc, char* argv[]) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: iconpixels output-folder icon.png...\n");
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    if (!out.mkpath(QStringLiteral("."))) {
        std::fprintf(stderr, "iconpixels: cannot make %s\n", argv[1]);
        return 1;
    }
    for (int i = 2; i < argc; ++i) {
        const QString source = QString::fromLocal8Bit(argv[i]);
        const QImage icon = QImage(source).convertToFormat(QImage::Format_RGBA8888_Premultiplied);
        if (icon.isNull()) {
            std::fprintf(stderr, "iconpixels: cannot read %s\n", argv[i]);
            return 1;
        }
        QFile pixels(out.filePath(QFileInfo(source).completeBaseName() + QStringLiteral(".rgba")));
        bool written = pixels.open(QIODevice::WriteOnly | QIODevice::Truncate);
        for (int y = 0; written && y < icon.height(); ++y)
            written = pixels.write(reinterpret_cast<const char*>(icon.constScanLine(y)),
                                   qint64(icon.width()) * 4) == qint64(icon.width()) * 4;
        if (!written) {
            std::fprintf(stderr, "iconpixels: cannot write %s\n", qPrintable(pixels.fileName()));
            return 1;
        }
    }
    return 0;
}
