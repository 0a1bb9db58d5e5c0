/*
 * A widget that draws one resource picture through a Backdrop sized to its geometry; setResource
 * drops the rendered pixmap and schedules a repaint.
 */
#include "platform/qt/picture.h"

#include "platform/qt/accessibility.h"

namespace vortelia {

Picture::Picture(QWidget* parent, const char* objectName, const QString& resource, QRect geometry,
                 const QString& accessibleName)
    : QWidget(parent), picture_(resource, geometry.size()) {
    installAccessibility();
    setObjectName(QLatin1String(objectName));
    setGeometry(geometry);
    setAccessibleName(accessibleName);
}

void Picture::setResource(const QString& resource) {
    picture_.setResource(resource);
    update();
}

} // namespace vortelia
