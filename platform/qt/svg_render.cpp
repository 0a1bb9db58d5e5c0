/*
 * Turns an SVG file into a transparent image sized for a device pixel ratio, and derives the name
 * of a picture pre-rendered at an integral ratio.
 */
#include "platform/qt/svg_render.h"

#include <QPainter>
#include <QSvgRenderer>

#include <cmath>

namespace vortelia {

QImage renderSvg(const QString& file, QSizeF logicalSize, qreal ratio) {
    QSvgRenderer renderer(file);
    if (!renderer.isValid())
        return {};
    // Rounded to the nearest pixel: 23 logical pixels at ratio 1.5 give 35.
    const QSize pixels(static_cast<int>(std::lround(logicalSize.width() * ratio)),
                       static_cast<int>(std::lround(logicalSize.height() * ratio)));
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    // A new QImage's pixels are uninitialised, so uncovered areas would hold garbage.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter, QRectF(QPointF(0, 0), logicalSize));
    return image;
}

QString preRenderedName(const QString& svg, int ratio) {
    QString name = svg;
    if (name.endsWith(QLatin1String(".svg")))
        name.chop(4);
    return name + QStringLiteral("@%1x.png").arg(ratio);
}

} // namespace vortelia
