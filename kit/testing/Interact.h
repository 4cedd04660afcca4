#pragma once

#include <QByteArray>
#include <QColor>
#include <QPoint>
#include <QPointF>
#include <QString>
#include <Qt>

class QWidget;

namespace kit {
class TableView;
class View;
class WebView;
}  // namespace kit

namespace kit::testing {

// Taps the middle of `view` (or `point` in its coordinates) with real mouse events sent to its
// window, so hit testing decides who gets them, as for a person: a hidden, disabled or covered
// view does not. The press and the release arrive with nothing run between them. Shows the window
// first when needed. Answers false when the view has no window.
bool tap(QWidget* view);
bool tapAt(QWidget* view, const QPointF& point);
bool doubleTap(QWidget* view);
// Presses, moves in steps and releases, from `from` to `to` in the view's coordinates.
bool drag(QWidget* view, const QPointF& from, const QPointF& to, int steps = 8);
// Turns the wheel at `point` of `view` by `angle` (120 a notch; a negative y turns it towards the
// person, scrolling down): to the widget under it, then up its parents until one takes it, as Qt
// hands on a real wheel event (a synthesized one it would not).
void wheel(QWidget* view, const QPointF& point, const QPoint& angle, Qt::KeyboardModifiers modifiers = {});
// Moves the pointer over `point` of a web view (in its coordinates) until its page has seen the
// move. The engine takes no input for a moment after it first paints a page or steps through its
// history, and a tap in that moment is lost; a move, unlike a tap, may be made again without
// harm. A tap made once the page saw a move reaches it.
bool webViewTakesInput(WebView* web, const QPointF& point);
// Types text into the focused widget of the view's window after focusing `view`.
void typeText(QWidget* view, const QString& text);

// Whether every image view under `view` (itself included, hidden ones left out) that was given a
// picture address has its load settled: the picture shown, or the placeholder after a failure.
// Tests wait on it before a screenshot.
bool picturesLoaded(QWidget* view);
// Whether the view, drawn now, shows more than one colour: a web view's page has been painted
// (the engine paints a moment after the load ended). Tests wait on it before a screenshot.
bool painted(QWidget* view);
// Whether the table, as it shows now, draws nothing (no row, no separator) below `y` in its frame:
// one colour there.
bool blankBelow(kit::TableView* table, double y);
// The strongest contrast against `ground` of what the view draws (its text's inked pixels, say), as
// the web's accessibility guidelines (WCAG 2) reckon it: from 1 (the same) to 21 (black on white);
// text that reads well has at least 4.5.
double drawnContrast(View* view, const QColor& ground);

// Waits until the status overlay is gone, so that the next tap reaches the screen under it. A
// busy overlay goes when the work it shows ends; a message (success, error, information) is
// taken down at once, as its time on screen would take it down: tests read what it said from
// the overlay's history.
bool statusOverlayGone();

// Saves the view as a PNG under the artifacts folder (at the screen's scale) and answers the
// path. Lays the view out first. Fails the running test when a visible label, button or editable
// text of the view shows what no screen may show (`brokenText`).
QString screenshot(QWidget* view, const QString& name);
// The part of `text` that no screen may show, or the empty text: "(null)", "nan" or "inf" as a word
// (not inside "info"), a number with an exponent ("1e+05"), or a hidden character
// (kit::HiddenText: a bidirectional control, an invisible space) not written out.
QString brokenText(const QString& text);

// Makes windows the size `size` gives ("414x736") while it lives, as $QUVAN_SCREEN does.
class ScreenSize {
public:
    explicit ScreenSize(const char* size);
    ~ScreenSize();
    ScreenSize(const ScreenSize&) = delete;
    ScreenSize& operator=(const ScreenSize&) = delete;

private:
    QByteArray previous_;
};

}  // namespace kit::testing
