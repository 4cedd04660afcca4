/*
 * Keeps a text together with a list of styled runs and paints both through a QTextLayout. setText
 * starts the list with one run over the whole text, and setKeyWordTextArray appends a run per
 * keyword found, so it has to be called after setText. Later runs win over earlier ones, both in
 * the lookups by position and in drawing.
 */
#include "DetailTextView.h"

#include "kit/ui/TextMeasurer.h"

#include <QPainter>
#include <QTextLayout>

#include <algorithm>

DetailTextView::DetailTextView(const QRectF& frame) : kit::Label(frame) {}

void DetailTextView::setTextAlignment1(std::uint8_t alignment)
{
    textAlignment1_ = alignment;
    setNeedsDisplay();
}

void DetailTextView::setText(const QString& text, const QFont& font, const QColor& color)
{
    kit::Label::setText(text.isEmpty() ? QStringLiteral(" ") : text);
    resultAttributedString_ = AttributedString{this->text(), {}};
    if (!text.isEmpty())
        resultAttributedString_.runs.push_back(Run{0, text.size(), color, font});
    setNeedsDisplay();
}

void DetailTextView::setKeyWordTextArray(const QStringList& keywords, const QFont& font, const QColor& color)
{
    const QString body = text();
    // Runs hold offsets into one particular string. If the label's text has changed since, they
    // would style the wrong characters, so the list starts anew; otherwise the keywords are laid
    // over the runs already there.
    if (resultAttributedString_.string != body)
        resultAttributedString_ = AttributedString{body, {}};
    for (const QString& keyword : keywords) {
        // An empty keyword is found nowhere.
        if (keyword.isEmpty())
            continue;
        const qsizetype at = body.indexOf(keyword);
        if (at >= 0)
            resultAttributedString_.runs.push_back(Run{at, keyword.size(), color, font});
    }
    setNeedsDisplay();
}

const DetailTextView::Run* DetailTextView::runAt(qsizetype position) const
{
    const Run* found = nullptr;
    // Goes through to the end instead of stopping at the first match, because the last covering
    // run counts. A run with start 2 and length 3 covers positions 2, 3 and 4.
    for (const Run& run : resultAttributedString_.runs) {
        if (position >= run.start && position < run.start + run.length)
            found = &run;
    }
    return found;
}

QColor DetailTextView::colorAt(qsizetype position) const
{
    const Run* run = runAt(position);
    return run ? run->color : textColor();
}

QFont DetailTextView::fontAt(qsizetype position) const
{
    const Run* run = runAt(position);
    return run ? run->font : font();
}

QString DetailTextView::shownPart(const QString& text, const QFont& font, const QRectF& rect)
{
    return kit::TextMeasurer::shownPart(text, font, rect.width(), kit::TextMeasurer::mostLinesIn(rect.height(), font));
}

void DetailTextView::drawRect(QPainter& painter, const QRectF& rect)
{
    if (text().isEmpty() || resultAttributedString_.string.isEmpty())
        return;
    // Only what the view can show is laid out, as much as its narrowest font could fit.
    const QString& whole = resultAttributedString_.string;
    // Starts with what fits in the label's own font and takes a longer part if a run's font allows
    // one, so the cut never falls short for a narrow font.
    QString body = shownPart(whole, font(), rect);
    for (const Run& run : resultAttributedString_.runs) {
        if (QString part = shownPart(whole, run.font, rect); part.size() > body.size())
            body = std::move(part);
    }
    // QTextLayout handles a single paragraph and breaks lines at this separator, not at a newline.
    // One character replaces one, so the run offsets stay right.
    body.replace(u'\n', QChar::LineSeparator);
    QTextLayout layout(body, font());
    QList<QTextLayout::FormatRange> formats;
    for (const Run& run : resultAttributedString_.runs) {
        if (run.start >= body.size())
            continue;
        QTextLayout::FormatRange range;
        range.start = static_cast<int>(run.start);
        // Clips a run to the part laid out: with 10 characters kept, a run at 8 of length 5
        // becomes 2 long.
        range.length = static_cast<int>(std::min(run.length, body.size() - run.start));
        range.format.setFont(run.font);
        range.format.setForeground(run.color);
        formats.append(range);
    }
    layout.setFormats(formats);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    switch (textAlignment1_) {
    case AlignmentRight: option.setAlignment(Qt::AlignRight); break;
    case AlignmentCenter: option.setAlignment(Qt::AlignHCenter); break;
    case AlignmentJustified: option.setAlignment(Qt::AlignJustify); break;
    // Natural alignment and unknown values are drawn from the left.
    default: option.setAlignment(Qt::AlignLeft); break;
    }
    layout.setTextOption(option);
    layout.beginLayout();
    double y = 0;
    for (;;) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        // The width decides how much text the line takes and so its height, which is why it is set
        // before y moves on.
        line.setLineWidth(rect.width());
        line.setPosition(QPointF(0, y));
        y += line.height();
    }
    layout.endLayout();
    // The pen colours the text that no run covers.
    painter.setPen(textColor());
    layout.draw(&painter, rect.topLeft());
}
