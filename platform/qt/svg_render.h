#pragma once
// Draws an SVG picture into an image: the one way the game's pictures become pixels, used by the
// build to pre-render them and by the programs for any other device pixel ratio.

#include <QImage>
#include <QSizeF>
#include <QString>

namespace vortelia {

// The picture drawn over logicalSize (in device-independent pixels) for the device pixel ratio,
// on a transparent image of logicalSize * ratio pixels that carries the ratio. A null image when
// the file is no readable SVG.
QImage renderSvg(const QString& file, QSizeF logicalSize, qreal ratio);

// The resource or file name of a picture pre-rendered at an integral ratio: "x.svg" -> "x@2x.png".
QString preRenderedName(const QString& svg, int ratio);

} // namespace vortelia
