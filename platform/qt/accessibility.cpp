#include "platform/qt/accessibility.h"

#include "platform/logging.h"
#include "platform/qt/hot_spot.h"
#include "platform/qt/picture.h"
#include "platform/qt/text_pane.h"

#include <QAbstractTextDocumentLayout>
#include <QAccessibleWidget>
#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QScrollBar>
#include <QSet>
#include <QTextBlock>
#include <QTextLayout>
#include <QTimer>

#include <memory>

namespace vortelia {
namespace {

// While the game itself tells the accessibility bridge of a change, the bridge may read back what it
// is told; a question asked at any other time comes from the screen reader.
int tellingTheBridge = 0;

class TellingTheBridge {
public:
    TellingTheBridge() { ++tellingTheBridge; }
    ~TellingTheBridge() { --tellingTheBridge; }
    TellingTheBridge(const TellingTheBridge&) = delete;
    TellingTheBridge& operator=(const TellingTheBridge&) = delete;
};

// A screen reader asks for an announcement, or for a window other than the one clicked in, only
// once its own click is through: what the click brought has been presented.
class AnnouncerAccessible : public QAccessibleWidget {
public:
    explicit AnnouncerAccessible(QWidget* widget) : QAccessibleWidget(widget, QAccessible::Notification) {}
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name && tellingTheBridge == 0) {
            HotSpot::presented();
            static_cast<Announcer*>(widget())->markTaken();
        }
        return QAccessibleWidget::text(t);
    }
};

class FrameAccessible : public QAccessibleWidget {
public:
    explicit FrameAccessible(QWidget* widget) : QAccessibleWidget(widget, QAccessible::Window) {}
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name && tellingTheBridge == 0 && HotSpot::activatedIn() &&
            HotSpot::activatedIn() != widget())
            HotSpot::presented();
        return QAccessibleWidget::text(t);
    }
};

// Any key the player presses in the game is a new gesture.
class KeysBeginGestures : public QObject {
public:
    explicit KeysBeginGestures(QObject* application) : QObject(application) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::KeyPress && !static_cast<QKeyEvent*>(event)->isAutoRepeat())
            HotSpot::presented();
        return false;
    }
};

class HotSpotAccessible : public QAccessibleWidget {
public:
    explicit HotSpotAccessible(HotSpot* spot) : QAccessibleWidget(spot, QAccessible::Button) {}

    QString text(QAccessible::Text t) const override {
        // A hot spot with a caption and no name of its own reads its caption.
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
            return static_cast<const HotSpot*>(widget())->text();
        return QAccessibleWidget::text(t);
    }
    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& action) override {
        if (action == pressAction())
            static_cast<HotSpot*>(widget())->activate();
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }
};

// A read-only text told by the lines it is drawn in: `line` gives the line holding an offset, or
// the one before or after it.
class DrawnLinesAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    DrawnLinesAccessible(QWidget* widget, QAccessible::Role role) : QAccessibleWidget(widget, role) {}

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }
    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.readOnly = true;
        s.multiLine = true;
        s.editable = false;
        return s;
    }
    QString text(QAccessible::Text t) const override { return QAccessibleWidget::text(t); }
    using QAccessibleTextInterface::text;

    QString textAtOffset(int offset, QAccessible::TextBoundaryType type, int* start,
                         int* end) const override {
        if (type != QAccessible::LineBoundary)
            return QAccessibleTextInterface::textAtOffset(offset, type, start, end);
        return line(offset, 0, start, end);
    }
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType type, int* start,
                             int* end) const override {
        if (type != QAccessible::LineBoundary)
            return QAccessibleTextInterface::textBeforeOffset(offset, type, start, end);
        return line(offset, -1, start, end);
    }
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType type, int* start,
                            int* end) const override {
        if (type != QAccessible::LineBoundary)
            return QAccessibleTextInterface::textAfterOffset(offset, type, start, end);
        return line(offset, 1, start, end);
    }
    // No attributes, in one run over the whole text: a run of no length makes a screen reader
    // drop the last letter of the line it reads.
    QString attributes(int, int* start, int* end) const override {
        *start = 0;
        *end = characterCount();
        return {};
    }

protected:
    // The text from start to end, both brought within the text; an end of -1 is the text's end.
    static QString slice(const QString& all, int startOffset, int endOffset) {
        const auto count = static_cast<int>(all.size());
        startOffset = std::clamp(startOffset, 0, count);
        endOffset = endOffset < 0 ? count : std::clamp(endOffset, startOffset, count);
        return all.mid(startOffset, endOffset - startOffset);
    }

private:
    virtual QString line(int offset, int step, int* start, int* end) const = 0;
};

// The pane's shown text, broken into lines exactly as the pane draws it.
class TextPaneAccessible : public DrawnLinesAccessible {
public:
    explicit TextPaneAccessible(TextPane* pane) : DrawnLinesAccessible(pane, QAccessible::StaticText) {}

    QString text(int startOffset, int endOffset) const override {
        return slice(pane()->shownText().left(characterCount()), startOffset, endOffset);
    }
    // Only the lines that the pane shows, the one cut by its bottom edge included.
    int characterCount() const override {
        layOut();
        return shownEnd_;
    }
    QRect characterRect(int offset) const override {
        const QTextLayout& layout = layOut();
        if (offset < 0 || offset > shownEnd_ || layout.lineCount() == 0)
            return {};
        QTextLine line = layout.lineForTextPosition(offset);
        if (!line.isValid())
            line = layout.lineAt(layout.lineCount() - 1);
        const int lineEnd = line.textStart() + line.textLength();
        const qreal left = line.cursorToX(offset);
        const qreal right = offset + 1 < lineEnd ? line.cursorToX(offset + 1) : left + 1;
        const QRectF box(left, line.y(), std::max<qreal>(right - left, 1), line.height());
        return box.toAlignedRect().translated(pane()->mapToGlobal(pane()->contentsRect().topLeft()));
    }
    int offsetAtPoint(const QPoint& point) const override {
        const QTextLayout& layout = layOut();
        const QPointF at = pane()->mapFromGlobal(point) - pane()->contentsRect().topLeft();
        for (int i = 0; i < layout.lineCount(); ++i) {
            const QTextLine line = layout.lineAt(i);
            if (at.y() >= line.y() && at.y() < line.y() + line.height() && line.textStart() < shownEnd_)
                return std::min(line.xToCursor(at.x()), shownEnd_);
        }
        return -1;
    }

    // Nothing to select, no caret: the player only reads the pane.
    void selection(int, int* start, int* end) const override { *start = *end = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    void scrollToSubstring(int, int) override {}

private:
    const TextPane* pane() const { return static_cast<const TextPane*>(widget()); }

    // The layout of the pane's text as it is now, made again only when the pane's text changed.
    const QTextLayout& layOut() const {
        if (layout_ && revision_ == pane()->revision())
            return *layout_;
        revision_ = pane()->revision();
        layout_ = std::make_unique<QTextLayout>(
            QString(pane()->shownText()).replace(u'\n', QChar::LineSeparator), pane()->font());
        layout_->setTextOption(pane()->textOption());
        const QRect area = pane()->contentsRect();
        shownEnd_ = 0;
        qreal y = 0;
        layout_->beginLayout();
        for (QTextLine line = layout_->createLine(); line.isValid(); line = layout_->createLine()) {
            line.setLeadingIncluded(true);
            line.setLineWidth(area.width());
            line.setPosition(QPointF(0, y));
            if (y < area.height())
                shownEnd_ = line.textStart() + line.textLength();
            y += line.height();
        }
        layout_->endLayout();
        return *layout_;
    }

    // The line holding the offset, or the one before or after it.
    QString line(int offset, int step, int* start, int* end) const override {
        const QTextLayout& layout = layOut();
        *start = *end = -1;
        if (offset < 0 || offset > shownEnd_ || layout.lineCount() == 0)
            return {};
        QTextLine line = layout.lineForTextPosition(std::min(offset, shownEnd_ - 1));
        if (!line.isValid())
            return {};
        line = layout.lineAt(line.lineNumber() + step);
        if (!line.isValid() || line.textStart() >= shownEnd_)
            return {};
        *start = line.textStart();
        *end = std::min(line.textStart() + line.textLength(), shownEnd_);
        return pane()->spokenSlice(*start, *end);
    }

    mutable std::unique_ptr<QTextLayout> layout_;
    mutable quint64 revision_ = 0;
    mutable int shownEnd_ = 0;
};

class CaptionAccessible : public QAccessibleWidget {
public:
    explicit CaptionAccessible(QWidget* widget) : QAccessibleWidget(widget, QAccessible::StaticText) {}
    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.invisible = true;
        return state;
    }
};

// The box's text by visual lines. A character scrolled out of sight is reported far outside
// every screen, above or below as it lies, so that a review of what is on screen skips it and
// its order stays.
class ReadingBoxAccessible : public DrawnLinesAccessible {
public:
    explicit ReadingBoxAccessible(ReadingBox* box) : DrawnLinesAccessible(box, QAccessible::EditableText) {}

    QString text(int startOffset, int endOffset) const override {
        return slice(plain(), startOffset, endOffset);
    }
    int characterCount() const override { return static_cast<int>(plain().size()); }

    QRect characterRect(int offset) const override {
        QTextCursor cursor(box()->document());
        cursor.setPosition(std::clamp(offset, 0, characterCount()));
        const QRect caret = box()->cursorRect(cursor); // viewport coordinates, scrolled
        QTextCursor next = cursor;
        next.movePosition(QTextCursor::NextCharacter);
        const QRect after = box()->cursorRect(next);
        const int width = after.top() == caret.top() ? std::max(after.left() - caret.left(), 1) : 1;
        const QRect inViewport(caret.left(), caret.top(), width, caret.height());
        const QRect view = box()->viewport()->rect();
        if (inViewport.bottom() < view.top())
            return QRect(0, -offscreen, width, caret.height());
        if (inViewport.top() > view.bottom())
            return QRect(0, offscreen, width, caret.height());
        return inViewport.translated(box()->viewport()->mapToGlobal(QPoint(0, 0)));
    }
    int offsetAtPoint(const QPoint& point) const override {
        const QPoint at = box()->viewport()->mapFromGlobal(point);
        if (!box()->viewport()->rect().contains(at))
            return -1;
        return box()->cursorForPosition(at).position();
    }

    int cursorPosition() const override { return box()->textCursor().position(); }
    void setCursorPosition(int position) override {
        QTextCursor cursor = box()->textCursor();
        cursor.setPosition(std::clamp(position, 0, characterCount()));
        box()->setTextCursor(cursor);
    }
    int selectionCount() const override { return box()->textCursor().hasSelection() ? 1 : 0; }
    void selection(int index, int* start, int* end) const override {
        const QTextCursor cursor = box()->textCursor();
        *start = *end = 0;
        if (index == 0 && cursor.hasSelection()) {
            *start = cursor.selectionStart();
            *end = cursor.selectionEnd();
        }
    }
    void addSelection(int start, int end) override { setSelection(0, start, end); }
    void removeSelection(int) override {
        QTextCursor cursor = box()->textCursor();
        cursor.clearSelection();
        box()->setTextCursor(cursor);
    }
    void setSelection(int, int start, int end) override {
        QTextCursor cursor = box()->textCursor();
        cursor.setPosition(std::clamp(start, 0, characterCount()));
        cursor.setPosition(std::clamp(end, 0, characterCount()), QTextCursor::KeepAnchor);
        box()->setTextCursor(cursor);
    }
    void scrollToSubstring(int start, int) override {
        QTextCursor cursor(box()->document());
        cursor.setPosition(std::clamp(start, 0, characterCount()));
        box()->setTextCursor(cursor);
        box()->ensureCursorVisible();
    }

private:
    // Far enough outside any screen; within what the accessibility bus carries.
    static constexpr int offscreen = 1'000'000;

    ReadingBox* box() const { return static_cast<ReadingBox*>(widget()); }
    // A screen reader asks for the text many times over while it reads: it is made again only when
    // the document has changed.
    const QString& plain() const {
        const QTextDocument* document = box()->document();
        if (document != plainOf_ || document->revision() != plainRevision_) {
            plain_ = document->toPlainText();
            plainOf_ = document;
            plainRevision_ = document->revision();
        }
        return plain_;
    }
    mutable QString plain_;
    mutable const QTextDocument* plainOf_ = nullptr;
    mutable int plainRevision_ = -1;

    // The visual line holding the offset, or the one before or after it, as the box lays it out.
    QString line(int offset, int step, int* start, int* end) const override {
        *start = *end = -1;
        if (offset < 0 || offset > characterCount())
            return {};
        QTextBlock block = box()->document()->findBlock(offset);
        if (!block.isValid() || !block.layout() || block.layout()->lineCount() == 0)
            return {};
        QTextLine line = block.layout()->lineForTextPosition(offset - block.position());
        if (!line.isValid())
            line = block.layout()->lineAt(block.layout()->lineCount() - 1);
        int index = line.lineNumber() + step;
        // Into the paragraph before or after when the step leaves this one.
        while (index < 0 || index >= block.layout()->lineCount()) {
            block = index < 0 ? block.previous() : block.next();
            if (!block.isValid() || !block.layout())
                return {};
            index = index < 0 ? block.layout()->lineCount() - 1 : 0;
        }
        line = block.layout()->lineAt(index);
        *start = block.position() + line.textStart();
        // Without the paragraph's break, as Qt's own text boxes give a line: a screen reader that
        // is given the break drops the line's last letter.
        *end = *start + line.textLength();
        // The accessibility bridge gives a line's extents as its characters' and the next one's
        // together: a line out of sight just above the box would reach into sight through the first
        // letter below it and show at the window's top. Such a line goes without its last
        // character, the space it wraps at, and stays out of sight.
        if (*end - *start > 1 && characterRect(*start).top() == -offscreen &&
            characterRect(*end).top() != -offscreen)
            --*end;
        return text(*start, *end);
    }
};

QAccessibleInterface* gameAccessible(const QString& className, QObject* object) {
    if (!object || !object->isWidgetType())
        return nullptr;
    auto* widget = static_cast<QWidget*>(object);
    if (className == QLatin1String("vortelia::HotSpot"))
        return new HotSpotAccessible(static_cast<HotSpot*>(widget));
    if (className == QLatin1String("vortelia::TextPane"))
        return new TextPaneAccessible(static_cast<TextPane*>(widget));
    if (className == QLatin1String("vortelia::Picture"))
        return new QAccessibleWidget(widget, QAccessible::Graphic);
    if (className == QLatin1String("vortelia::Announcer"))
        return new AnnouncerAccessible(widget);
    if (className == QLatin1String("vortelia::ReadingBox"))
        return new ReadingBoxAccessible(static_cast<ReadingBox*>(widget));
    if (className == QLatin1String("vortelia::SilentCaption"))
        return new CaptionAccessible(widget);
    // Each screen is a top-level window of its own class: a frame, not a filler.
    if (widget->isWindow() && className.startsWith(QLatin1String("vortelia::")))
        return new FrameAccessible(widget);
    return nullptr;
}

class KeypadFilter : public QObject {
public:
    explicit KeypadFilter(QObject* parent) : QObject(parent) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        const auto type = event->type();
        if (type != QEvent::KeyPress && type != QEvent::KeyRelease && type != QEvent::ShortcutOverride)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        if (!key->modifiers().testFlag(Qt::KeypadModifier) || !screenReaderOn())
            return false;
        // The digits and the decimal key come only with NumLock on, when the keypad types.
        const int code = key->key();
        return !((code >= Qt::Key_0 && code <= Qt::Key_9) || code == Qt::Key_Period || code == Qt::Key_Comma);
    }
};

} // namespace

SilentCaption::SilentCaption(const QString& text, QWidget* parent) : QLabel(text, parent) {
    installAccessibility();
}

ReadingBox::ReadingBox(QWidget* parent) : QTextEdit(parent) {
    installAccessibility();
    setReadOnly(true);
    setAcceptRichText(false);
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
}

void leaveKeypadToScreenReader(QWidget& textBox) {
    textBox.installEventFilter(new KeypadFilter(&textBox));
}

namespace {
int standIns = 0;
} // namespace

bool screenReaderOn() {
    return standIns > 0 || QAccessible::isActive();
}

ScreenReaderStandIn::ScreenReaderStandIn() {
    ++standIns;
    HotSpot::presented(); // a gesture of an earlier stand-in's is over
}

ScreenReaderStandIn::~ScreenReaderStandIn() {
    --standIns;
}

void installAccessibility() {
    static const bool installed = [] {
        QAccessible::installFactory(gameAccessible);
        if (QCoreApplication* application = QCoreApplication::instance())
            application->installEventFilter(new KeysBeginGestures(application));
        return true;
    }();
    (void)installed;
}

Announcer::Announcer(QWidget* window) : QWidget(window) {
    installAccessibility();
    setObjectName(QStringLiteral("announcer"));
    setGeometry(0, 0, 0, 0);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    // Hidden until the first announcement: shown along with its window, it would speak an empty
    // notification. A window that is hidden when something is announced speaks it when it shows.
    hide();
    window->installEventFilter(this);
}

void Announcer::announce(const QString& text) {
    qCDebug(logScreenReader) << "announce" << text << (window()->isActiveWindow() ? "now" : "when active");
    const TellingTheBridge telling;
    taken_ = false;
    setAccessibleName(text);
    pending_ = true;
    if (window()->isActiveWindow())
        showPending();
}

void Announcer::showPending() {
    const TellingTheBridge telling;
    pending_ = false;
    // Shown again, so that it is a new notification even when the text is the same.
    hide();
    show();
}

bool Announcer::eventFilter(QObject*, QEvent* event) {
    // Once the activation is through: the screen reader hears of the window first.
    if (event->type() == QEvent::WindowActivate && pending_) {
        QTimer::singleShot(0, this, [this] {
            if (pending_ && window()->isActiveWindow())
                showPending();
        });
    }
    return false;
}

} // namespace vortelia
