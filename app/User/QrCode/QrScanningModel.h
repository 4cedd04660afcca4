#pragma once

#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>

// What the QR scanner shows, without widgets: where the clear square and the scan line are, and
// what a recognised text leads to. The line runs down the square and back, two points a tick
// (a tick is 0.02 seconds, so each way takes two seconds). A recognised text is kept as the last
// result whatever is on screen; it opens an alert only when none is up, and the alert's text is
// the one the user answers: "确定" opens that text, never a newer result.
//
// A code the user has answered is not asked about again while it stays in view: a camera reads
// it in every new frame, and asking again at once would keep the alert up for good, over the
// back button. It is asked about again once it has left the view (a frame without it), or
// when the scanner starts looking afresh.
//
// A code may hide what it holds: a right-to-left override shows "https://example.com/\u202Egpj.exe"
// as "https://example.com/exe.jpg", a zero-width space splits a name that looks whole. Such
// characters (kit::HiddenText's: the bidirectional controls, the invisible spaces and marks, and
// control characters other than tab and line breaks) are shown written out in the alert, while
// the joiners and tags that build emoji show as the emoji. A text that holds any format character
// at all, a joiner included, is never offered as a link.
class QrScanningModel {
public:
    static constexpr double kSquareSide = 200;
    static constexpr double kLineHeight = 2;
    static constexpr double kTick = 0.02;

    enum class Alert { None, OpenLink, PlainText };
    struct Shown {
        Alert alert = Alert::None;
        QString text;  // the alert's message; a link's is the link itself
    };

    // The clear square, centred across the screen and on the view's vertical centre.
    static QRectF scanMaskRect(const QSizeF& screen, double viewCentreY);
    // Whether a text is a web address the scanner offers to open: "http:" or "https:" (any case)
    // followed by no white space, no hidden character and no other format character, the whole text.
    static bool isLink(const QString& text);
    // Whether a character changes how the text around it shows without showing itself, and the
    // text with each such character written out as "[U+202E]": kit::HiddenText's rule.
    static bool isHidden(char32_t c);
    static QString visible(const QString& text);

    // One tick of the scan line.
    void animation1();
    int num() const { return num_; }
    bool upOrdown() const { return upOrdown_; }
    // The line's top edge in a square whose top is `squareTop`.
    double lineY(double squareTop) const { return squareTop + 2.0 * num_; }

    // The texts of one frame (empty: the codes left the view): the first not yet answered
    // becomes the last result; an alert is asked for only when none is up.
    Shown recognised(const QStringList& texts);
    // The alert went (any answer, or the screen left): its code counts as answered while it stays
    // in view, and the next result may show an alert again.
    void alertAnswered();
    // The scanner looks afresh (it stopped and starts again): nothing counts as answered.
    void forgetAnswered() { answered_.clear(); }
    bool isAlertShow() const { return isAlertShow_; }
    QString ScanResult() const { return scanResult_; }
    const QStringList& answered() const { return answered_; }

private:
    int num_ = 0;
    bool upOrdown_ = false;
    bool isAlertShow_ = false;
    QString scanResult_;
    QString asked_;  // the text of the alert up
    QStringList answered_;  // answered, and in view since
};
