// What opening a photograph costs: writes the photographs to try into a folder, or opens one
// and prints how long that took and what came of it. The memory it took is the process's peak,
// which the shell's time command gives:
//
//   build/bench/load_bench make FOLDER     # phone.jpg: 8160 x 6120, a 50-megapixel camera's;
//                                          # bomb.png: 8192 x 8192 at 16 bits a channel;
//                                          # deep.png: 5792 x 5792 at 16 bits a channel
//   /usr/bin/time -f '%M KiB' build/bench/load_bench FOLDER/phone.jpg
#include "photo/load.h"
#include "photo/scene.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include <cstdio>

namespace {

bool write(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    if (argc == 3 && QByteArray(argv[1]) == "make") {
        const QDir folder(QString::fromLocal8Bit(argv[2]));
        const photo::Scene phone{.frame = {8160, 6120},
                                 .centre = {4200, 3000},
                                 .diameter = 4800,
                                 .bands = 75,
                                 .blur = 3,
                                 .noise = 0.03};
        const bool written =
            photo::photograph(phone).save(folder.filePath(QStringLiteral("phone.jpg")), "jpeg",
                                          90) &&
            write(folder.filePath(QStringLiteral("bomb.png")), photo::pngDeepBlack(8192, 8192)) &&
            write(folder.filePath(QStringLiteral("deep.png")), photo::pngDeepBlack(5792, 5792));
        return written ? 0 : 1;
    }
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s make FOLDER | %s PHOTOGRAPH\n", argv[0], argv[0]);
        return 2;
    }
    QElapsedTimer timer;
    timer.start();
    const photo::Result<QImage> opened = photo::load(QString::fromLocal8Bit(argv[1]));
    const qint64 ms = timer.elapsed();
    if (opened)
        std::printf("%lld ms: %d x %d, %d bits a pixel\n", ms, opened.value->width(),
                    opened.value->height(), opened.value->depth());
    else
        std::printf("%lld ms: %s\n", ms, qPrintable(opened.message));
    return 0;
}
