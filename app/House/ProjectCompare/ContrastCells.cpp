/*
 * Builds and fills the table cells of the comparison. The base class draws the title column and
 * the separators; the subclasses add two texts, two scores, two pictures or the chart.
 * Constructors create the views once, with empty or zero-height frames, and `configure` sets
 * frames and content each time the table uses a cell, so nothing may depend on an earlier use. The
 * title, the lines and the columns share one horizontal grid.
 */
#include "House/ProjectCompare/ContrastCells.h"

#include "AppShell/Style/AppStyle.h"
#include "AppShell/Style/Page.h"
#include "House/ProjectCompare/ProjectCompareStyle.h"
#include "kit/foundation/Guarded.h"
#include "kit/ui/GestureRecognizer.h"
#include "kit/ui/Image.h"
#include "kit/ui/ImageViewLoading.h"
#include "kit/ui/WebView.h"

#include <QUrl>

namespace {

constexpr QSizeF kUnitPictureSize{110, 70};
constexpr double kUnitPictureY = 5;
// x counts from the picture's left edge, y from the top of the row. The badge ends flush with the
// picture's lower right corner: 75 + 35 = 110 across, and 59 + 16 = 75, which is 5 + 70 down.
constexpr QRectF kBadgeOffset{75, 59, 35, 16};

// A row is as wide as the page.
double screenWidth()
{
    return AppStyle::Page::frame().width();
}

}  // namespace

// Each cell class has its own identifier, so a reused cell can be cast to the class its row needs.
const QString ContrastTextCell::kReuseIdentifier = QStringLiteral("contrast_text_cell");
const QString ContrastScoreCell::kReuseIdentifier = QStringLiteral("contrast_score_cell");
const QString ContrastPictureCell::kReuseIdentifier = QStringLiteral("contrast_picture_cell");
const QString ContrastChartCell::kReuseIdentifier = QStringLiteral("contrast_chart_cell");

// ---- the row ----

ContrastRowCell::ContrastRowCell(const QString& reuseIdentifier) : kit::TableViewCell(Style::Default, reuseIdentifier)
{
    setSelectionStyle(SelectionStyle::None);
    setSeparatorInset(kit::EdgeInsets{0, 0, 0, 0});
    kit::View* content = contentView();
    firstLine = new kit::View(QRectF(kFirstSeparatorX, 0, 1, 0));
    firstLine->setBackgroundColor(AppStyle::Colour::paleLine());
    content->addSubview(firstLine);
    // 81 is where the first separator ends (80 plus its width of 1); the line halves what remains.
    // On a page 320 wide that is 239 * 0.5 + 81 = 200.5. `configureRow` repeats this formula, so
    // both must change together.
    middleLine = new kit::View(QRectF((screenWidth() - 81) * 0.5 + 81, 0, 0.5, 0));
    middleLine->setBackgroundColor(AppStyle::Colour::paleLine());
    content->addSubview(middleLine);
    titleLabel = AppStyle::label(content, QRectF(0, 0, kTitleWidth, 0), ProjectCompareStyle::rowTitle());
    titleLabel->setNumberOfLines(0);
    titleLabel->setBackgroundColor(AppStyle::Colour::clear);
}

double ContrastRowCell::columnX(int side, double columnWidth)
{
    // The gap between the columns is 9 at any width (95 - 86). With columns of 110 the left one
    // runs from 86 to 196 and the right one starts at 205, which puts the middle line of a
    // 320-wide page, at 200.5, in the centre of the gap.
    return side == 0 ? kLeftColumnX : columnWidth + 95;
}

// Subclasses call this first in `configure`. The same cell can serve rows of different heights, so
// all frames are set again.
void ContrastRowCell::configureRow(const QString& title, double height, bool middle)
{
    firstLine->setFrame(QRectF(kFirstSeparatorX, 0, 1, height));
    // A row without a middle line gets one of zero height, so the hidden flag need not be reset
    // when the cell is reused.
    middleLine->setFrame(QRectF((screenWidth() - 81) * 0.5 + 81, 0, 0.5, middle ? height : 0));
    titleLabel->setFrame(QRectF(0, 0, kTitleWidth, height));
    titleLabel->setText(title);
}

// The label comes with an empty frame and shows nothing until the subclass's `configure` places
// it.
kit::Label* ContrastRowCell::valueLabel()
{
    auto* label = new kit::Label(QRectF());
    label->setBackgroundColor(AppStyle::Colour::clear);
    label->setFont(AppStyle::Font::caption());
    label->setNumberOfLines(1);
    contentView()->addSubview(label);
    return label;
}

// ---- texts ----

ContrastTextCell::ContrastTextCell(const QString& reuseIdentifier) : ContrastRowCell(reuseIdentifier)
{
    for (auto& value : values)
        value = valueLabel();
}

void ContrastTextCell::configure(const QString& title, double height, double columnWidth,
                                 const std::array<std::optional<QString>, 2>& texts, bool multiline)
{
    configureRow(title, height, true);
    for (int side = 0; side < 2; ++side) {
        kit::Label* value = values[static_cast<size_t>(side)];
        const std::optional<QString>& text = texts[static_cast<size_t>(side)];
        // No value hides the label, while an empty string leaves it visible but blank.
        value->setHidden(!text);
        // Set on every use, as the same cell may have served a row of the other kind before; 0
        // means no line limit.
        value->setNumberOfLines(multiline ? 0 : 1);
        value->setFrame(QRectF(columnX(side, columnWidth), 0, columnWidth, height));
        value->setText(text.value_or(QString()));
    }
}

// ---- scores ----

ContrastScoreCell::ContrastScoreCell(const QString& reuseIdentifier) : ContrastRowCell(reuseIdentifier)
{
    for (size_t side = 0; side < 2; ++side) {
        scores[side] = valueLabel();
        scores[side]->setTextAlignment(Qt::AlignCenter);
        scores[side]->setTextColor(AppStyle::Colour::red);
        counts[side] = valueLabel();
        counts[side]->setTextAlignment(Qt::AlignCenter);
    }
}

void ContrastScoreCell::configure(const QString& title, double height, double columnWidth,
                                  const std::array<QString, 2>& scoreTexts, const std::array<QString, 2>& countTexts)
{
    configureRow(title, height, true);
    for (int side = 0; side < 2; ++side) {
        const auto at = static_cast<size_t>(side);
        const double x = columnX(side, columnWidth);
        // Score and count are stacked, the score from 0 to 40 and the count from 40 to 80; a row
        // lower than 80 would cut into the count.
        scores[at]->setFrame(QRectF(x, 0, columnWidth, kScoreLabelHeight));
        scores[at]->setText(scoreTexts[at]);
        counts[at]->setFrame(QRectF(x, kScoreLabelHeight, columnWidth, kScoreLabelHeight));
        counts[at]->setText(countTexts[at]);
    }
}

// ---- unit-type pictures ----

ContrastPictureCell::ContrastPictureCell(const QString& reuseIdentifier) : ContrastRowCell(reuseIdentifier)
{
    for (int side = 0; side < 2; ++side) {
        const auto at = static_cast<size_t>(side);
        auto* picture = new kit::ImageView(QRectF(QPointF(0, kUnitPictureY), kUnitPictureSize));
        picture->setContentMode(kit::View::ContentMode::ScaleAspectFill);
        picture->setClipsToBounds(true);
        // Switched on explicitly because the tap recogniser below needs the picture to receive
        // touches.
        picture->setUserInteractionEnabled(true);
        // `side` is fixed when the cell is built, but `section_` is read at the moment of the tap,
        // so a reused cell reports the section it shows now.
        picture->addGestureRecognizer(
            std::make_shared<kit::TapGestureRecognizer>(kit::guarded(this, [this, side](kit::GestureRecognizer&) {
                if (onPicture)
                    onPicture(side, section_);
            })));
        contentView()->addSubview(picture);
        pictures[at] = picture;
        // The dark backing is a view of its own because its alpha would also fade a text placed
        // inside it. It is added after the picture and before the badge, which gives the stacking
        // order.
        auto* shade = new kit::View(QRectF());
        shade->setBackgroundColor(AppStyle::Colour::black);
        shade->setAlpha(0.3);
        contentView()->addSubview(shade);
        shades[at] = shade;
        badges[at] = valueLabel();
        badges[at]->setTextColor(AppStyle::Colour::white);
        badges[at]->setTextAlignment(Qt::AlignCenter);
    }
}

void ContrastPictureCell::configure(const QString& title, double height, double columnWidth, int section,
                                    const std::array<std::optional<Side>, 2>& sides)
{
    configureRow(title, height, true);
    section_ = section;
    for (int side = 0; side < 2; ++side) {
        const auto at = static_cast<size_t>(side);
        const std::optional<Side>& shown = sides[at];
        // Picture, shade and badge hide and show together; a shade left over alone would appear as
        // a grey patch in an empty column.
        for (kit::View* view :
             {static_cast<kit::View*>(pictures[at]), shades[at].data(), static_cast<kit::View*>(badges[at])})
            view->setHidden(!shown);
        // The hidden views keep their old content. That is harmless, since the next use with
        // something to show sets frame, picture and count again.
        if (!shown)
            continue;
        const double x = columnX(side, columnWidth);
        pictures[at]->setFrame(QRectF(QPointF(x, kUnitPictureY), kUnitPictureSize));
        pictures[at]->setTag(section);
        // An empty address becomes an empty URL, with the default picture passed along as in every
        // other case.
        kit::setImageWithURL(pictures[at], shown->picture.isEmpty() ? QUrl() : QUrl(shown->picture),
                             kit::Image::named(QStringLiteral("default_img_640x850")));
        const QRectF badgeFrame(x + kBadgeOffset.x(), kBadgeOffset.y(), kBadgeOffset.width(), kBadgeOffset.height());
        shades[at]->setFrame(badgeFrame);
        badges[at]->setFrame(badgeFrame);
        badges[at]->setText(shown->count);
    }
}

// ---- the chart ----

ContrastChartCell::ContrastChartCell(const QString& reuseIdentifier) : ContrastRowCell(reuseIdentifier)
{
    // Starts at x 0 and is added after the title, so a chart in it covers the title column too.
    holder = new kit::View(QRectF(0, 0, screenWidth(), 0));
    contentView()->addSubview(holder);
}

// The chart view belongs to the caller and is shared: the cell configured last takes it out of
// wherever it was.
void ContrastChartCell::configure(const QString& title, double height, kit::View* chart)
{
    configureRow(title, height, false);
    holder->setFrame(QRectF(0, 0, screenWidth(), height));
    if (!chart)
        return;
    const QRectF frame(0, 0, screenWidth(), height);
    // Only a real move needs the extra resize. For a row 200 high the page is first set to 199 and
    // then to 200 below, so its size is certain to change.
    if (chart->superview() != holder) {
        chart->removeFromSuperview();
        holder->addSubview(chart);
        // A web page moved to another parent draws again only when its size changes.
        chart->setFrame(QRectF(0, 0, frame.width(), frame.height() - 1));
    }
    chart->setFrame(frame);
    chart->setHidden(false);
}
