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
class QrScanningModel {
public:
    static constexpr double kSquareSide = 200;
    static constexpr double kLineHeight = 2;
    static constexpr double kTick = 0.02;

    enum class Alert { None, OpenLink, PlainText };
    struct Shown {
        Alert alert = Alert::None;
        QString text;  // the alert's message
    };

    // The clear square, centred across the screen and on the view's vertical centre.
    static QRectF scanMaskRect(const QSizeF& screen, double viewCentreY);
    // Whether a text is a web address the scanner offers to open: "http:" or "https:" (any case)
    // followed by no white space, the whole text.
    static bool isLink(const QString& text);

    // One tick of the scan line.
    void animation1();
    int num() const { return num_; }
    bool upOrdown() const { return upOrdown_; }
    // The line's top edge in a square whose top is `squareTop`.
    double lineY(double squareTop) const { return squareTop + 2.0 * num_; }

    // The texts of one frame: the first becomes the last result; an alert is asked for only when
    // none is up.
    Shown recognised(const QStringList& texts);
    // The alert went (any answer, or the screen left): the next result may show one again.
    void alertAnswered() { isAlertShow_ = false; }
    bool isAlertShow() const { return isAlertShow_; }
    QString ScanResult() const { return scanResult_; }

private:
    int num_ = 0;
    bool upOrdown_ = false;
    bool isAlertShow_ = false;
    QString scanResult_;
};
