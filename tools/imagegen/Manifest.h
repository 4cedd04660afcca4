#pragma once

#include <QImage>
#include <QSizeF>
#include <QString>

#include <functional>

class QPainter;

namespace imagegen {

// Draws one picture into a painter whose unit is one point; `size` is the picture's size in points.
using Draw = std::function<void(QPainter& painter, const QSizeF& size)>;

// One line of the manifest: a picture's name as the app asks for it, its size in points and how
// to draw it.
struct Entry {
    QString name;
    QSizeF size;
    QString recipe;  // the recipe's first word, "icon", "chevron", ...
    int line = 0;
    Draw draw;
};

struct Manifest {
    QList<Entry> entries;
    int errorLine = 0;  // the line of the first mistake, 0 when there is none
    QString error;
    bool ok() const { return error.isEmpty(); }
};

// Reads a whole manifest; stops at the first mistake.
Manifest parseManifest(const QString& text);

// Splits one line into words: blanks separate them, double quotes keep blanks inside one word
// ("houseDetail_title_btn _ n"). A comment runs from a "#" that begins the line (after blanks) or
// stands alone as a word ("... # note"); "#F2523D" is a colour. An unclosed quote is a mistake
// reported in `error`.
QStringList splitWords(const QString& line, QString* error);

// The file a picture is written to under the images folder, the one kit::Image::named looks for
// first: the name without a final ".png", then "@2x.png" ("back_prev_n.png" -> "back_prev_n@2x.png",
// "PBPhotoBrowser.bundle/save_icon.png" -> "PBPhotoBrowser.bundle/save_icon@2x.png").
QString outputFileName(const QString& name);

// Draws the picture at 2x, antialiased, on a transparent ground.
QImage render(const Entry& entry);

// Loads the icon font (Font Awesome) once; answers false with the reason when it is missing.
bool loadFonts(QString* error);

}  // namespace imagegen
