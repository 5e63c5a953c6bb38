// Writes every help picture as a 1-bit PNG, at its size and at twice the resolution, and
// optionally a contact sheet of them all; and the program's icon, as SVG and as PNGs.
//
//   picturegen [pictures-folder] [--icons icons-folder] [--contact-sheet file.png]
//
// Without folders it writes both into the source tree; given one, it writes only that.

#include "catalogue.h"
#include "icon.h"

#include "core/pictures.h"

#include <QDir>
#include <QFile>
#include <QFont>
#include <QGuiApplication>
#include <QPainter>

#include <cstdio>
#include <exception>
#include <stdexcept>

namespace {

using picturegen::PictureEntry;

// The program's picture table and the pictures drawn here name the same files.
bool tableMatchesCatalogue() {
    bool ok = true;
    for (const auto& picture : core::pictureTable) {
        bool found = false;
        for (const PictureEntry& entry : picturegen::catalogue())
            found = found || picture.file == entry.file;
        if (!found) {
            std::fprintf(stderr, "the picture table names %.*s, which is not drawn\n",
                         int(picture.file.size()), picture.file.data());
            ok = false;
        }
    }
    for (const PictureEntry& entry : picturegen::catalogue()) {
        if (!core::findPicture(entry.file)) {
            std::fprintf(stderr, "%s is drawn but not in the picture table\n", entry.file);
            ok = false;
        }
    }
    return ok;
}

// Lays the pictures out in rows, each captioned with its file name.
QImage contactSheet(const std::vector<std::pair<QString, QImage>>& pictures) {
    const int sheetWidth = 1480, gap = 16, caption = 18;
    std::vector<QPoint> places;
    int x = gap, y = gap, rowHeight = 0;
    for (const auto& [name, image] : pictures) {
        if (x + image.width() > sheetWidth - gap && x > gap) {
            x = gap;
            y += rowHeight + caption + gap;
            rowHeight = 0;
        }
        places.emplace_back(x, y);
        x += image.width() + gap;
        rowHeight = std::max(rowHeight, image.height());
    }
    QImage sheet(sheetWidth, y + rowHeight + caption + gap, QImage::Format_RGB32);
    sheet.fill(QColor(200, 200, 200));
    QPainter p(&sheet);
    QFont font("Liberation Sans");
    font.setPixelSize(12);
    p.setFont(font);
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        const QImage& image = pictures[i].second;
        p.drawImage(places[i], image);
        p.drawText(QRect(places[i].x(), places[i].y() + image.height() + 2, 700, caption),
                   Qt::AlignLeft | Qt::AlignTop, pictures[i].first);
    }
    return sheet;
}

void writeIcons(const QString& folder) {
    QDir().mkpath(folder);
    const QString svgPath = QDir(folder).filePath(QStringLiteral("kestrovas.svg"));
    QFile svg(svgPath);
    if (!svg.open(QIODevice::WriteOnly) || svg.write(picturegen::iconSvg().toUtf8()) < 0)
        throw std::runtime_error("cannot write " + svgPath.toStdString());
    for (int size : picturegen::kIconSizes)
        picturegen::savePng(picturegen::iconImage(size),
                            QDir(folder).filePath(QStringLiteral("kestrovas-%1.png").arg(size)));
}

} // namespace

int main(int argc, char* argv[]) {
    // Labels need a font database, which the offscreen platform gives without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);

    QString outputFolder, iconsFolder, sheetPath;
    const QStringList args = app.arguments().mid(1);
    for (int i = 0; i < args.size(); ++i) {
        if (args[i] == "--contact-sheet" && i + 1 < args.size())
            sheetPath = args[++i];
        else if (args[i] == "--icons" && i + 1 < args.size())
            iconsFolder = args[++i];
        else if (args[i].startsWith("--")) {
            std::fprintf(stderr, "usage: picturegen [pictures-folder] [--icons folder] "
                                 "[--contact-sheet file]\n");
            return 2;
        } else
            outputFolder = args[i];
    }
    if (outputFolder.isEmpty() && iconsFolder.isEmpty()) {
        outputFolder = QStringLiteral(KESTROVA_PICTURES_DIR);
        iconsFolder = QStringLiteral(KESTROVA_ICONS_DIR);
    }

    if (!tableMatchesCatalogue())
        return 1;
    try {
        if (!iconsFolder.isEmpty())
            writeIcons(iconsFolder);
        if (outputFolder.isEmpty())
            return 0;
        QDir().mkpath(outputFolder);
        std::vector<std::pair<QString, QImage>> drawn;
        for (const PictureEntry& entry : picturegen::catalogue()) {
            const QImage image = picturegen::render(entry);
            picturegen::savePng(image, QDir(outputFolder).filePath(entry.file));
            picturegen::savePng(
                picturegen::render(entry, 2),
                QDir(outputFolder).filePath(picturegen::fileAtScale(entry.file, 2)));
            drawn.emplace_back(entry.file, image);
        }
        if (!sheetPath.isEmpty())
            picturegen::savePng(contactSheet(drawn), sheetPath);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "picturegen: %s\n", e.what());
        return 1;
    }
    return 0;
}
