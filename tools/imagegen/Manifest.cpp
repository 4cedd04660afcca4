/*
 * Turns manifest text into a list of drawable pictures and renders one of them into an image.
 * parseManifest walks the lines: splitWords cuts a line into words, the name and size are checked,
 * and parseRecipe turns the remaining words into a drawing function kept in the entry. Reading is
 * all or nothing, since the first mistake empties the list and leaves its line and message. render
 * comes later, on an entry that parsed, and runs its drawing function.
 */
#include "Manifest.h"

#include "Recipes.h"

#include <QHash>
#include <QPainter>
#include <QRegularExpression>

#include <cmath>

namespace imagegen {

namespace {

// Largest side accepted, in points: a tablet's landscape bar is 1024 wide.
constexpr double kMaxSide = 2048;

// Accepts "25x12.5" (50 by 25 pixels) and refuses "10.25x10", whose width would be 20.5 pixels.
// *size is written only on success.
bool parseSize(const QString& word, QSizeF* size)
{
    static const QRegularExpression pattern(QStringLiteral("^(\\d+(?:\\.\\d+)?)x(\\d+(?:\\.\\d+)?)$"));
    const QRegularExpressionMatch m = pattern.match(word);
    if (!m.hasMatch())
        return false;
    const double w = m.captured(1).toDouble();
    const double h = m.captured(2).toDouble();
    // Pictures are drawn at 2x, so a side must be a whole number of pixels there.
    const auto wholePixels = [](double side) {
        return side > 0 && side <= kMaxSide && std::floor(side * 2) == side * 2;
    };
    if (!wholePixels(w) || !wholePixels(h))
        return false;
    *size = QSizeF(w, h);
    return true;
}

// Answers the mistake, or an empty string for a good name. Whole parts between slashes are
// compared, so "a..b" passes while "a/../b", "a//b" and "a/" are refused.
QString checkName(const QString& name)
{
    if (name.isEmpty())
        return QStringLiteral("empty picture name");
    if (name.startsWith(u'/') || name.contains(u'\\') || name.split(u'/').contains(QStringLiteral("..")) ||
        name.split(u'/').contains(QString()))
        return QStringLiteral("picture name \"%1\" must stay inside the images folder").arg(name);
    return QString();
}

}  // namespace

QStringList splitWords(const QString& line, QString* error)
{
    QStringList words;
    QString word;
    bool inWord = false;
    bool quoted = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line[i];
        if (quoted) {
            if (c == u'"')
                quoted = false;
            else
                word += c;
            continue;
        }
        // A comment: "#" first on the line, or "#" followed by a blank; "#F2523D" is a colour.
        if (c == u'#' && !inWord && (words.isEmpty() || i + 1 == line.size() || line[i + 1].isSpace()))
            break;
        if (c == u'"') {
            quoted = true;
            // The opening quote itself starts a word, so a pair of quotes with nothing between
            // gives an empty word. A quote may also open inside a word: ab"c d"e gives the single
            // word abc de.
            inWord = true;
        } else if (c.isSpace()) {
            if (inWord)
                words.append(word);
            word.clear();
            inWord = false;
        } else {
            word += c;
            inWord = true;
        }
    }
    if (quoted) {
        *error = QStringLiteral("unclosed quote");
        return {};
    }
    // The last word has no blank after it to end it, so it is added here.
    if (inWord)
        words.append(word);
    return words;
}

QString outputFileName(const QString& name)
{
    QString base = name;
    if (base.endsWith(QStringLiteral(".png"), Qt::CaseInsensitive))
        base.chop(4);
    return base + QStringLiteral("@2x.png");
}

Manifest parseManifest(const QString& text)
{
    Manifest manifest;
    QHash<QString, int> seen;  // output file -> line that drew it
    const QStringList lines = text.split(u'\n');
    for (int i = 0; i < lines.size(); ++i) {
        const int lineNumber = i + 1;
        const auto fail = [&](const QString& message) {
            manifest.entries.clear();
            manifest.errorLine = lineNumber;
            manifest.error = message;
            return manifest;
        };
        QString error;
        const QStringList words = splitWords(lines[i], &error);
        if (!error.isEmpty())
            return fail(error);
        if (words.isEmpty())
            continue;
        if (words.size() < 3)
            return fail(QStringLiteral("expected <name> <width>x<height> <recipe> [arguments]"));
        Entry entry;
        entry.name = words[0];
        entry.line = lineNumber;
        error = checkName(entry.name);
        if (!error.isEmpty())
            return fail(error);
        if (!parseSize(words[1], &entry.size))
            return fail(
                QStringLiteral("bad size \"%1\" (expected <width>x<height> in points, e.g. 25x25)").arg(words[1]));
        entry.recipe = words[2];
        // The recipe's name stays in front as word 0, because parseRecipe looks it up there.
        entry.draw = parseRecipe(words.mid(2), &error);
        if (!entry.draw)
            return fail(error);
        const QString file = outputFileName(entry.name);
        // The key is in lower case, so "Back.png" and "back" clash: on a file system that ignores
        // case they would be one file.
        const auto earlier = seen.constFind(file.toLower());
        if (earlier != seen.constEnd())
            return fail(QStringLiteral("\"%1\" is already drawn on line %2").arg(entry.name).arg(*earlier));
        seen.insert(file.toLower(), lineNumber);
        manifest.entries.append(entry);
    }
    return manifest;
}

QImage render(const Entry& entry)
{
    QString ignored;
    // Glyph recipes use the font family that loadFonts stores, so it runs before the drawing. The
    // reason for a failure is dropped here.
    loadFonts(&ignored);
    const QSize pixels(static_cast<int>(std::lround(entry.size.width() * 2)),
                       static_cast<int>(std::lround(entry.size.height() * 2)));
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined pixels, and recipes may leave parts of the picture unpainted.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform | QPainter::TextAntialiasing);
    // From here one unit is one point: a 25x25 entry draws in 0..25 and fills 50x50 pixels.
    painter.scale(2, 2);
    entry.draw(painter, entry.size);
    painter.end();
    return image;
}

}  // namespace imagegen
