/*
 * Lays out one entry of a project's time line from top to bottom, each view starting where the one
 * above ends. The running bottom edge passes from title to text to picture, and the line and the
 * bubble take their heights from the picture's final edge. The list screen works out the row's
 * height separately in DynamicListViewController::rowHeight, so a change to spacing or heights
 * here has to be made there too.
 */
#include "House/ProjectPage/DynamicCell.h"
#include "AppShell/Style/Page.h"
#include "House/ProjectPage/ProjectPageStyle.h"

#include "AppShell/Style/AppStyle.h"
#include "AppShell/Helpers/CellText.h"
#include "AppShell/Helpers/Extension.h"
#include "AppShell/Shell/ApiConfig.h"
#include "kit/foundation/Format.h"
#include "kit/ui/ImageViewLoading.h"

#include <QUrl>

#include <limits>

using kit::Value;

namespace {

constexpr double kDotX = 40;
constexpr double kDotY = 17;
constexpr double kColumnGap = 25;
constexpr double kRightMargin = 40;
constexpr double kSpacing = 5;

}  // namespace

// Builds no views, so every view pointer of such a row stays null.
DynamicCell::DynamicCell(kit::TableViewCell::Style style, const QString& reuseIdentifier)
    : kit::TableViewCell(style, reuseIdentifier)
{
}

DynamicCell::DynamicCell(kit::TableViewCell::Style style, const QString& reuseIdentifier, const Value& dataDic,
                         bool isBottom)
    : kit::TableViewCell(style, reuseIdentifier)
{
    const double width = AppStyle::Page::frame().width();
    setFrame(QRectF(0, 0, width, 82));
    setBackgroundColor(AppStyle::Colour::timeline);
    contentView()->setBackgroundColor(AppStyle::Colour::timeline);
    kit::View* content = contentView();

    const kit::Image dotImage = kit::Image::named(QStringLiteral("Dynamic_rund.png"));
    auto* dot = new kit::ImageView(QRectF(QPointF(kDotX, kDotY), dotImage.size()));
    dot->setImage(dotImage);
    content->addSubview(dot);

    // The text column starts after the dot image's own width, so a different dot picture moves and
    // resizes everything to its right.
    const double left = dot->frame().right() + kColumnGap;
    const double column = width - left - kRightMargin;

    dateLabel = AppStyle::label(content, QRectF(left, 10, column - 20, 21), ProjectPageStyle::dynamicDate(),
                                dateText(dataDic[QStringLiteral("publishtime")]));

    titleLabel =
        AppStyle::label(content, QRectF(left, dateLabel->frame().bottom() + kSpacing, column, 21),
                        ProjectPageStyle::dynamicTitle(), CellText::changeString(dataDic[QStringLiteral("title")]));
    // The title ends at 10 + 21 + 5 + 21 = 57, and whatever follows is placed from this edge.
    double bottom = titleLabel->frame().bottom();

    const QString text = CellText::changeString(dataDic[QStringLiteral("content")]);
    // An entry without text gets no label at all: contentLabel stays null and the picture moves up
    // into its place.
    if (!text.isEmpty()) {
        // The width is fixed to the column and the height left open, so the result is the full
        // height of the wrapped text.
        const QSizeF size =
            Extension::sizeWithFont(text, contentFont(), QSizeF(column, std::numeric_limits<double>::max()));
        contentLabel = AppStyle::label(content, QRectF(QPointF(left, bottom + kSpacing), size),
                                       {contentFont(), ProjectPageStyle::dynamicContent().colour}, text);
        contentLabel->setNumberOfLines(0);
        bottom = contentLabel->frame().bottom();
    }

    // A dynamic without a picture ends below its text, as its row's height counts it.
    QString path = CellText::changeString(dataDic[QStringLiteral("img")]);
    // The view is made even when there is no picture, with zero height and hidden, because the
    // line and the bubble below measure from its bottom edge.
    pictureView = new kit::ImageView(QRectF(left, bottom + kSpacing, column, path.isEmpty() ? 0 : kPictureHeight));
    pictureView->setContentMode(kit::View::ContentMode::ScaleAspectFill);
    pictureView->setClipsToBounds(true);
    const kit::Image placeholder = kit::Image::named(QStringLiteral("default_img_220x180.png"));
    if (path.isEmpty()) {
        pictureView->setHidden(true);
    } else {
        // The path is given a leading slash if it lacks one and the root loses its last character,
        // so "a.jpg" and "/a.jpg" lead to the same address. This relies on the server root ending
        // in a slash.
        if (!path.startsWith(u'/'))
            path.prepend(u'/');
        QString root = ApiServerRoot();
        root.chop(1);
        kit::setImageWithURL(pictureView, QUrl(root + path), placeholder);
    }
    content->addSubview(pictureView);

    if (!isBottom) {
        const kit::Image lineImage = kit::Image::named(QStringLiteral("Dynamic_line.png"));
        // The line hangs from the dot's bottom. With neither text nor picture its height is 62 +
        // 20 = 82, one whole row, so it spans the distance to the same point of the next row's
        // dot.
        lineView = new kit::ImageView(QRectF(dot->frame().center().x(), dot->frame().bottom(), lineImage.size().width(),
                                             pictureView->frame().bottom() + 20));
        lineView->setImage(lineImage);
        content->addSubview(lineView);
    }

    // Reaches 15 to the left of the column, 10 to its right and 10 below the picture's edge. It
    // can only be sized once that edge is known, so it is added last.
    bubbleView = new kit::ImageView(QRectF(left - 15, 0, column + 25, pictureView->frame().bottom() + 10));
    bubbleView->setImage(messageBackgroundImage(kit::Image::named(QStringLiteral("Dynamic_frame1.png"))));
    content->addSubview(bubbleView);
    // Being added last, it would otherwise cover the texts and the picture.
    bubbleView->lower();
}

QString DynamicCell::dateText(const Value& publishtime)
{
    QString text = kit::stringWithFormat(QStringLiteral("%@"), {publishtime});
    // Turning every separator into a dash lets one split serve both forms: "2015-03-08T10:20:30"
    // becomes six parts, of which the first three are used.
    text.replace(u'T', u'-').replace(u':', u'-').replace(u' ', u'-');
    const QStringList parts = text.split(u'-');
    // A part that is missing reads as empty, so "2015-03" gives "2015年03月日" instead of an index
    // past the end.
    auto part = [&parts](int i) { return i < parts.size() ? parts[i] : QString(); };
    return kit::stringWithFormat(QStringLiteral("%@年%@月%@日"), {part(0), part(1), part(2)});
}

QFont DynamicCell::contentFont()
{
    return ProjectPageStyle::dynamicContent().font;
}

kit::Image DynamicCell::messageBackgroundImage(const kit::Image& image)
{
    return image.resizableImageWithCapInsets(kit::EdgeInsets{60, 10, 10, 20});
}
