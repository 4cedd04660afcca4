#include "House/HouseNewsCell.h"

#include "AppShell/Style/AppStyle.h"
#include "AppShell/Style/Page.h"
#include "House/HouseStyle.h"
#include "kit/ui/ImageViewLoading.h"

HouseNewsCell::HouseNewsCell(const QString& reuseIdentifier)
    : kit::TableViewCell(kit::TableViewCell::Style::Default, reuseIdentifier)
{
    const double width = AppStyle::Page::frame().width();
    setFrame(QRectF(0, 0, width, 104));
    setBackgroundColor(AppStyle::Colour::white);

    // Text on the left, the picture on the right; the badge sits before the title on the
    // daily tab, where the title starts after it.
    auto* badge = new kit::ImageView(QRectF(kTitleX, 13, 34, 18));
    contentView()->addSubview(badge);
    typeLab = badge;

    const double pictureWidth = 104;
    // What remains after the picture, its 12-point margin and the gaps: on a 375-point page 375 -
    // 104 - 12 - 18 - 10 = 231. The title starts 40 further right and is 40 narrower, so it ends
    // level with the summary.
    const double textWidth = width - pictureWidth - 12 - 18 - 10;
    kit::Label* title =
        AppStyle::label(contentView(), QRectF(kTitleX + 40, 10, textWidth - 40, 44), HouseStyle::newsTitle());
    title->setNumberOfLines(2);
    titleLab = title;

    auto* summary = new kit::Label(QRectF(kTitleX, 58, textWidth, 36));
    summary->setFont(AppStyle::Font::caption());
    summary->setTextColor(AppStyle::Colour::summary);
    summary->setNumberOfLines(2);
    summary->setTextAlignment(Qt::AlignLeft | Qt::AlignTop);
    summary->setLineSpacing(2);
    contentView()->addSubview(summary);
    contentLab = summary;

    auto* picture = new kit::ImageView(QRectF(width - pictureWidth - 12, 14, pictureWidth, 76));
    picture->setContentMode(kit::View::ContentMode::ScaleAspectFill);
    // Aspect fill scales a picture until it covers the frame, so without clipping the excess would
    // spill over the text.
    picture->setClipsToBounds(true);
    picture->setCornerRadius(3);
    contentView()->addSubview(picture);
    newsImage = picture;

    // Half a point high from 103.5, the line ends exactly at the cell's height of 104.
    auto* line = new kit::View(QRectF(12, 103.5, width - 12, 0.5));
    line->setBackgroundColor(AppStyle::Colour::border);
    line->setAutoresizingMask(kit::View::FlexibleWidth);
    contentView()->addSubview(line);
}

HouseTrends::HouseTrends(const QString& reuseIdentifier)
    : kit::TableViewCell(kit::TableViewCell::Style::Default, reuseIdentifier)
{
    // The parts stack within the height of 200: picture to 140, title from 146 to 168, text from
    // 170 to 196.
    const double width = AppStyle::Page::frame().width();
    setFrame(QRectF(0, 0, width, 200));
    picImg = new kit::ImageView(QRectF(0, 0, width, 140));
    contentView()->addSubview(picImg);
    titleLab = AppStyle::label(contentView(), QRectF(12, 146, width - 24, 22), HouseStyle::trendTitle());
    contentLab = AppStyle::label(contentView(), QRectF(12, 170, width - 24, 26), HouseStyle::trendText());
}

void HouseTrends::houseTrendsSetDataWithId(const kit::Value& id, const kit::Value& titleStr,
                                           const kit::Value& imgURLStr, const kit::Value& contentStr)
{
    if (!id.isNull() && !id.isAbsent())
        trendId = id.isString() ? id.toString() : id.description();
    const kit::Image placeholder = kit::Image::named(QStringLiteral("default_img_640x320"));
    // A missing address still sets an image, so a reused cell does not keep the picture of its
    // previous row.
    if (imgURLStr.isNull() || imgURLStr.isAbsent())
        picImg->setImage(placeholder);
    else
        kit::setImageWithURL(picImg, QUrl(imgURLStr.toString()), placeholder);
    // Null or absent values show as "未知", while an empty string is shown as it is. Values that are
    // not strings, such as numbers, appear through their description.
    const auto shown = [](const kit::Value& v) {
        return v.isNull() || v.isAbsent() ? QStringLiteral("未知") : (v.isString() ? v.toString() : v.description());
    };
    titleLab->setText(shown(titleStr));
    contentLab->setText(shown(contentStr));
}
