#include "platform/qt/text_pane.h"

#include "platform/qt/accessibility.h"

#include <QEvent>
#include <QPainter>
#include <QTextOption>

#include <algorithm>

namespace vortelia {

TextPane::TextPane(QWidget* parent) : QLabel(parent) {
    installAccessibility();
    setWordWrap(true);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setTextFormat(Qt::PlainText);
    laidOut_.setTextFormat(Qt::PlainText);
}

void TextPane::setPaneText(QStringView text) {
    shown_.clear();
    afterCr_ = false;
    full_ = false;
    appendPaneText(text);
    if (text.isEmpty())
        layOut();
}

void TextPane::appendPaneText(QStringView text) {
    // A long text goes in in pieces, so that no more is laid out than can be seen, even of a
    // single line of many megabytes.
    constexpr qsizetype piece = 4096;
    while (!full_ && !text.isEmpty()) {
        const QStringView head = text.first(std::min(piece, text.size()));
        text = text.sliced(head.size());
        // A label breaks lines at LF only, so every line end becomes one LF.
        for (QChar c : head) {
            if (c == u'\r') {
                shown_ += u'\n';
                afterCr_ = true;
                continue;
            }
            if (c != u'\n' || !afterCr_)
                shown_ += c;
            afterCr_ = false;
        }
        layOut();
    }
}

QTextOption TextPane::textOption() const {
    // A word wider than the pane breaks too, so that the pane fills up however the text is made.
    QTextOption option(alignment() & Qt::AlignHorizontal_Mask);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    return option;
}

void TextPane::layOut() {
    ++revision_;
    setText(shown_);
    // A static text breaks lines at the line separator, not at LF.
    laidOut_.setText(QString(shown_).replace(u'\n', QChar::LineSeparator));
    laidOut_.setTextOption(textOption());
    laidOut_.setTextWidth(contentsRect().width());
    laidOut_.prepare(QTransform(), font());
    full_ = laidOut_.size().height() >= contentsRect().height();
    rendered_ = QPixmap();
    update();
}

void TextPane::paintEvent(QPaintEvent*) {
    const qreal ratio = devicePixelRatioF();
    if (rendered_.isNull() || rendered_.devicePixelRatio() != ratio) {
        rendered_ = QPixmap(size() * ratio);
        rendered_.setDevicePixelRatio(ratio);
        rendered_.fill(Qt::transparent);
        QPainter painter(&rendered_);
        painter.setFont(font());
        painter.setPen(palette().color(foregroundRole()));
        painter.drawStaticText(contentsRect().topLeft(), laidOut_);
    }
    QPainter(this).drawPixmap(0, 0, rendered_);
}

void TextPane::changeEvent(QEvent* event) {
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::PaletteChange)
        layOut();
}

void TextPane::resizeEvent(QResizeEvent* event) {
    QLabel::resizeEvent(event);
    layOut();
}

void TextPane::setUnreadable(const QString& run, const QString& spoken) {
    unreadable_ = QString(run).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    unreadableSpoken_ = spoken;
}

QString TextPane::spokenSlice(int start, int end) const {
    const auto size = static_cast<int>(shown_.size());
    start = std::clamp(start, 0, size);
    end = std::clamp(end, start, size);
    if (unreadable_.isEmpty())
        return shown_.mid(start, end - start);
    QString said;
    int at = start;
    for (auto from = shown_.indexOf(unreadable_); from >= 0 && from < end;
         from = shown_.indexOf(unreadable_, from + unreadable_.size())) {
        const auto to = static_cast<int>(from + unreadable_.size());
        if (to <= start)
            continue;
        said += QStringView(shown_).mid(at, std::max(static_cast<int>(from), at) - at);
        if (from >= start)
            said += unreadableSpoken_;
        at = std::min(to, end);
    }
    said += QStringView(shown_).mid(at, end - at);
    return said;
}

} // namespace vortelia
