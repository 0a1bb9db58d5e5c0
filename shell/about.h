#pragma once
// The About screen: the readme in a read-only box, and the back hot spot to the menu.

#include "platform/qt/look.h"
#include "platform/services.h"

#include <QWidget>

class QTextEdit;

namespace vortelia {

class Announcer;
class HotSpot;

class About : public QWidget {
    Q_OBJECT
public:
    explicit About(const Services& services);

    // The opening: "text\read.tf" into the readme box line by line, until the box holds all it
    // can show or the back hot spot is clicked. Throws Failure.
    void open();
    QTextEdit* readmeBox() const { return box_; }
    HotSpot* backSpot() const { return back_; }

signals:
    void backClicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    Announcer* announcer_;
    const Services& services_;
    QTextEdit* box_;
    HotSpot* back_;
    bool leaving_ = false;
    look::Backdrop backdrop_{QStringLiteral(":/art/about_background.svg"), QSize(800, 600)};
};

} // namespace vortelia
