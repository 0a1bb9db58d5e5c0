// Renders an SVG picture to PNG, with the same drawing the programs use.
//   render_svg PICTURE.svg SIZE OUTPUT.png
// SIZE is a number of pixels for a square (the desktop icons), or "@N" for N times the picture's
// own size (the pictures pre-rendered for device pixel ratio N).

#include "platform/qt/svg_render.h"

#include <QGuiApplication>
#include <QSaveFile>
#include <QSvgRenderer>

#include <cstdio>

namespace {

int fail(const QString& file, const char* problem) {
    std::fprintf(stderr, "render_svg: %s: %s\n", qUtf8Printable(file), problem);
    return 1;
}

} // namespace

int main(int argc, char* argv[]) {
    QGuiApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 4) {
        std::fprintf(stderr, "usage: render_svg PICTURE.svg SIZE|@RATIO OUTPUT.png\n");
        return 2;
    }
    const QString& source = args[1];
    const QString& output = args[3];
    const QSize own = QSvgRenderer(source).defaultSize();
    if (own.isEmpty())
        return fail(source, "not a readable SVG");

    bool number = false;
    QImage image;
    if (args[2].startsWith(QLatin1Char('@'))) {
        const int ratio = args[2].mid(1).toInt(&number);
        if (!number || ratio < 1 || ratio > 8)
            return fail(args[2], "not a ratio from @1 to @8");
        image = vortelia::renderSvg(source, own, ratio);
    } else {
        const int size = args[2].toInt(&number);
        if (!number || size < 1 || size > 4096)
            return fail(args[2], "not a size in pixels");
        image = vortelia::renderSvg(source, QSizeF(size, size), 1.0);
    }
    if (image.isNull())
        return fail(source, "not a readable SVG");

    QSaveFile file(output);
    if (!file.open(QIODevice::WriteOnly) || !image.save(&file, "PNG") || !file.commit())
        return fail(output, "cannot be written");
    return 0;
}
