#pragma once
// A text pane (the story panel, the console's log and document): a word-wrapped label whose
// text is cut off at its bottom edge, without scrolling. A CR LF pair, and any CR or LF that is not part of
// one, ends a line. Once the text shown reaches the bottom edge, text appended after it could never be seen,
// so it is not laid out at all: a passage or a log that grows without limit costs the same per append and per
// repaint. A screen reader reads the shown lines, each character at its place
// (platform/qt/accessibility.cpp).

#include <QLabel>
#include <QPixmap>
#include <QStaticText>
#include <QTextOption>

namespace vortelia {

class TextPane : public QLabel {
    Q_OBJECT
public:
    explicit TextPane(QWidget* parent = nullptr);

    // Replaces the pane's text.
    void setPaneText(QStringView text);
    // Adds to the pane's text; a CR at the end of the previous text and an LF at the start of
    // this one form one line break.
    void appendPaneText(QStringView text);
    // Whether the text shown already reaches the bottom edge.
    bool full() const { return full_; }

    // The text as laid out, every line end an LF; it may go on below the bottom edge.
    const QString& shownText() const { return shown_; }
    // How the text is broken into lines: the alignment and word wrap the pane draws with.
    QTextOption textOption() const;
    // Changes whenever the text or its layout may have.
    quint64 revision() const { return revision_; }

    // A run of the text that a screen reader would only spell out letter by letter, and what it
    // says in its place.
    void setUnreadable(const QString& run, const QString& spoken);
    // The shown text from start to end as a screen reader is given it: an unreadable run that
    // begins there said by its words, the rest of one that began before left out.
    QString spokenSlice(int start, int end) const;

protected:
    // Draws the laid-out text from a picture of it that is kept until the text changes.
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void layOut();

    QString shown_;      // the text up to the line that reaches the bottom edge, lines ended by LF
    QString unreadable_; // lines ended by LF, as shown
    QString unreadableSpoken_;
    bool afterCr_ = false;
    bool full_ = false;
    quint64 revision_ = 0;
    QStaticText laidOut_;
    QPixmap rendered_;
};

} // namespace vortelia
