#pragma once

#include "AppShell/Helpers/CellText.h"
#include "kit/foundation/Value.h"

#include <QFont>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <vector>

// How a message's text sits in its bubble, without widgets. The text is cut into segments (the
// split rule: every "[" opens a segment of four characters, or of the shorter tail of the text);
// a segment that is a known face code with a picture is drawn as a 20-point face, everything
// else character by character in the system font of 14, lines 24 points apart, breaking at fixed
// widths. The bubble's size, the row's height and the drawing all come from the one layout here,
// so a bubble always holds what is drawn in it: nothing is placed beyond kMaxWidth.
//
// A message is shown cut to what a bubble can sensibly hold: its first kMaxShownCharacters
// characters (shownText), and of those at most kMaxShownLines lines, the last ending in "…". The
// history keeps the whole text. Every step is linear in what is shown, so a message of any length
// from a peer lays out as fast as a screenful.
namespace ChatBubbleText {

inline constexpr double kMaxWidth = 140;  // where the text breaks its lines
inline constexpr double kTextBreak = kMaxWidth - 8;  // a character starts a new line past this
inline constexpr double kFaceSize = 20;
inline constexpr double kFaceBreak = kMaxWidth - kFaceSize;  // a face starts a new line past this
inline constexpr double kLineHeight = 24;
inline constexpr double kTopInset = 8;
inline constexpr double kBottomInset = 8;
// The bubble reaches this far beyond the text on both sides.
inline constexpr double kBubblePadding = 15;
// The bubble's outer edge from the screen's edge on its side, and its top in the row.
inline constexpr double kBubbleEdge = 68;
inline constexpr double kBubbleTop = 34;
inline constexpr qsizetype kMaxShownCharacters = CellText::kLongestShownText;
inline constexpr int kMaxShownLines = 60;

QFont font();

// The split rule.
QStringList getMessageRange(const QString& text);
// The part of a message a bubble shows: the text, or its start and "…" past kMaxShownCharacters.
QString shownText(const QString& text);
// The segments a bubble shows of a message: the split of its shown text.
QStringList shownSegments(const QString& text);

// One thing drawn: a face (its picture's key), or a run of characters of one line, each as wide as
// characterWidth gives it, at its place in the text's box.
struct Piece {
    QString text;  // the run; empty for a face
    QString faceKey;  // the face's key; empty for a run
    QRectF rect;
};

struct Layout {
    std::vector<Piece> pieces;
    QSizeF size;  // width 140 once a line broke, else the line's width; height 40 for one line, +24 a line
    bool wrapped = false;
    bool cut = false;  // the lines ran out before the segments: the last one ends in "…"
};

// Lays out the segments with `faceTable` ("FaceMap"): a face only where the table maps a key to
// the segment and the key's picture exists; at most kMaxShownLines lines.
Layout layout(const QStringList& segments, const kit::Value& faceTable);
// The bubble measure (the layout's size).
QSizeF getContentSize(const QStringList& segments, const kit::Value& faceTable);
// A row of the chat: 90 while the content is under 50 high, else the content's height and 40.
double rowHeight(double contentHeight);
// The row of a message's text, as its bubble shows it (shownSegments).
double rowHeightForText(const QString& text, const kit::Value& faceTable);

// The width of one character in the font (at most the line's width).
double characterWidth(const QString& character);
double characterWidth(char32_t character);

// A chat time "yyyy-MM-dd HH:mm:ss" (also with a "T" between date and time, or a fraction behind
// it) written with `format`; an empty text for anything shorter or not a time.
QString timeText(const QString& msgTime, const QString& format);
// "MM月dd日 HH:mm", as a bubble shows its time.
QString bubbleTime(const QString& msgTime);
// "MM月dd日", as the conversation list shows it.
QString listTime(const QString& msgTime);

}  // namespace ChatBubbleText
