#pragma once

#include <QFont>
#include <QSizeF>
#include <QString>

namespace kit {

// The bounding size of text wrapped to a width, as every row-height computation of the screens
// needs it: lines break between words, and anywhere inside runs of Chinese text; `lineSpacing`
// adds that many points between lines. Heights are rounded up to whole points. Each text is
// measured once for its font and width (the last few thousand are remembered).
//
// A text that a server or a chat peer wrote can be of any length, and breaking a long run
// without spaces into lines costs Qt time that grows with the square of its length. So nothing
// here, and no label, hands Qt more of a text than can show: the start that fills the lines
// allowed even if every character were as narrow as the font's narrowest (shownPart). A text
// measured without a count of lines shows at most kMostLines, one without a width at most
// kWidestLine points a line.
class TextMeasurer {
public:
    static constexpr int kMostLines = 200;
    static constexpr double kWidestLine = 4096;

    static QSizeF boundingSize(const QString& text, const QFont& font, double maxWidth, double lineSpacing = 0,
                               int maxLines = 0);
    static double lineHeight(const QFont& font);
    // The width of one line of text, rounded up to whole points.
    static double width(const QString& text, const QFont& font);

    // The start of `text` that `lines` lines (0: kMostLines) of `width` points (at most
    // kWidestLine) can show in `font`: the whole text when it is no longer, else a start that
    // never ends inside a character of two UTF-16 units.
    static QString shownPart(const QString& text, const QFont& font, double width, int lines);
    // As shownPart, keeping as much of the text's end as of its start (joined), for a line cut
    // at its head or in its middle, which shows the end.
    static QString shownEnds(const QString& text, const QFont& font, double width, int lines);
    // How many lines of `font`, `lineSpacing` apart, a box `height` high can show at most.
    static int mostLinesIn(double height, const QFont& font, double lineSpacing = 0);
    // One line cut to `width` with "…" where it does not fit, as QFontMetricsF::elidedText does
    // for the part of the text that can show.
    static QString elided(const QString& text, const QFont& font, Qt::TextElideMode mode, double width);

private:
    static qsizetype mostShownCharacters(QStringView text, const QFont& font, double width, int lines);
};

}  // namespace kit
