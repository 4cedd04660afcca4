/*
 * Fills a reusable project row from a summary dictionary. loadDatas derives the texts, the price
 * and the picture path through the static helpers, writes them to the outlets that exist, then has
 * placeTags line the tag images up behind the name. The outlets are set by buildHouseCell, which
 * loadFromNib runs; a cell made with the constructor alone has none until then, and loadDatas
 * skips those missing.
 */
#include "AppShell/Widgets/HouseCell.h"

#include "AppShell/Style/AppStyle.h"
#include "AppShell/Widgets/WidgetsStyle.h"
#include "AppShell/Stores/HouseListSQ.h"
#include "AppShell/Helpers/QuvanExtentionImgV.h"
#include "AppShell/Shell/ApiConfig.h"
#include "kit/foundation/Money.h"
#include "kit/ui/ImageViewLoading.h"
#include "kit/ui/TextMeasurer.h"

#include <QUrl>

#include <algorithm>
#include <optional>

const QString HouseCell::kReuseIdentifier = QStringLiteral("HouseCellIdentifier");

HouseCell* HouseCell::loadFromNib(const QString& reuseIdentifier)
{
    auto* cell = new HouseCell(reuseIdentifier);
    buildHouseCell(cell);
    // The row shows its picture at one size only: decoding more pixels would only slow the list.
    kit::setDecodesForShownSize(cell->picImage, true);
    return cell;
}

HouseCell::HouseCell(const QString& reuseIdentifier) : kit::TableViewCell(Style::Default, reuseIdentifier) {}

QString HouseCell::changeString(const kit::Value& text, const QString& AddString1, const QString& AddString2)
{
    return HouseListSQ::changeString(text, AddString1, AddString2);
}

QString HouseCell::changeString_AddPrdfix_AddSuffix(const kit::Value& text, const QString& AddPrdfix,
                                                    const QString& AddSuffix)
{
    return HouseListSQ::changeString_AddPrdfix_AddSuffix(text, AddPrdfix, AddSuffix);
}

QString HouseCell::picturePath(const ProjectSummary& dictionary)
{
    kit::Value path;
    // The presence of the key decides, not its value: a null `pic` gives the empty path even when
    // `imgurl` holds one.
    if (dictionary.contains(QStringLiteral("pic")))
        path = dictionary["pic"];
    else if (dictionary.contains(QStringLiteral("imgurl")))
        path = dictionary["imgurl"];
    if (path.isNothing())
        return QString();
    const QString text = path.isString() ? path.toString() : path.description();
    return text == QStringLiteral("<null>") ? QString() : text;
}

QString HouseCell::averagePriceText(const kit::Value& price)
{
    // Whole yuan: the cents of a price are not shown, and a price under one yuan is none.
    const std::optional<kit::Money> amount = kit::Money::fromValue(price);
    // Integer division drops the cents: 980060 cents become 9800, and 99 cents become 0, which
    // counts as no price.
    const qint64 yuan = amount ? amount->cents() / 100 : 0;
    return yuan == 0 ? QString() : QString::number(yuan);
}

QString HouseCell::pictureAddress(const QString& path)
{
    // The path's own leading slash is dropped, so the root has to end with one: "/a/b.jpg" is
    // appended as "a/b.jpg".
    return ApiServerRoot() + (path.startsWith(QLatin1Char('/')) ? path.mid(1) : path);
}

void HouseCell::loadDatas(const ProjectSummary& data, int /*htype*/)
{
    // Anything but a dictionary is read as an empty one, so the row is cleared rather than left
    // showing the project before.
    const ProjectSummary dictionary = data.isDictionary() ? data : kit::Value::dictionary();

    const QString name = changeString(dictionary["name"], QString(), QString());
    const QString features = changeString(dictionary["features"], QString(), QString());
    const QString price = averagePriceText(dictionary["averageprice"]);

    const QString path = picturePath(dictionary);
    if (picImage) {
        if (!path.isEmpty()) {
            QuvanExtentionImgV::qv_setImgVWithUrlStr(picImage, pictureAddress(path), 4, 1,
                                                     QStringLiteral("default_img_220x180"));
        } else {
            // Also cancels the download a reused row may still have under way.
            kit::setImageWithURL(picImage, QUrl(), kit::Image::named(QStringLiteral("defaultImg1")));
        }
    }

    // Values that are not strings, such as numbers, are shown by their description, and missing
    // ones as empty text.
    const auto text = [](const kit::Value& value) {
        return value.isNothing() ? QString() : (value.isString() ? value.toString() : value.description());
    };
    if (nameLab)
        nameLab->setText(name);
    // Both parts go into a single arg call, so a "%2" inside the area name is not taken for a
    // placeholder.
    if (addressLab)
        addressLab->setText(QStringLiteral("%1 %2").arg(text(dictionary["areaname"]), text(dictionary["business"])));
    if (timeLab)
        timeLab->setText(text(dictionary["submittedtime"]));
    if (featuresLab)
        featuresLab->setText(features);

    if (priceLab && unitLabel) {
        // The unit is hidden along with a missing price, as it would make no sense behind the "待定"
        // shown instead. A reused row gets it back with the next price.
        unitLabel->setHidden(price.isEmpty());
        priceLab->setText(price.isEmpty() ? QStringLiteral("待定") : price);
    }

    placeTags(dictionary, name);

    if (nameLab)
        nameLab->setTextColor(AppStyle::Colour::title);
    if (addressLab)
        addressLab->setTextColor(AppStyle::Colour::detail);
    if (timeLab)
        timeLab->setTextColor(AppStyle::Colour::detail);
    if (featuresLab)
        featuresLab->setTextColor(AppStyle::Colour::orange);
    if (priceLab)
        priceLab->setTextColor(AppStyle::Colour::price);
}

// Walks the three tags in fixed order with x as the running left edge. With the name label at 120
// and a name 80 wide, the first shown tag starts at 205; if it is 16 wide, the next starts at 226.
// A tag that is not shown takes no room, so the others close up.
void HouseCell::placeTags(const ProjectSummary& dictionary, const QString& name)
{
    struct Tag {
        kit::ImageView* view;
        const char* flag;
        QColor colour;
    };
    const Tag tags[] = {{label_test, "ce", AppStyle::Colour::tagTest},
                        {label_favour, "hui", AppStyle::Colour::tagOffer},
                        {label_rob, "qiang", AppStyle::Colour::tagRush}};
    // The tags follow the name: it is measured only for a project that shows one (shaping a text
    // in a font of its own is among the dearest parts of a row scrolled in).
    std::optional<double> x;
    const auto tagsStart = [&] {
        static const QFont nameFont = WidgetsStyle::projectNameMeasure().font;
        // The cap bounds the start of the tags: a long name counts as 126 wide, which puts the
        // first tag at 251 for a label at 120.
        const double nameWidth = std::min(kit::TextMeasurer::boundingSize(name, nameFont, 300).width(), kNameWidthCap);
        return (nameLab ? nameLab->frame().x() : 0) + nameWidth + kTagGap;
    };
    for (const Tag& tag : tags) {
        if (!tag.view)
            continue;
        // Each of these reshapes the view's mask: set once, not for every project shown.
        if (tag.view->layer().cornerRadius != 2)
            tag.view->setCornerRadius(2);
        if (!tag.view->clipsToBounds())
            tag.view->setClipsToBounds(true);
        tag.view->setBackgroundColor(tag.colour);
        if (dictionary[tag.flag].boolValue()) {
            // An empty x means no tag has been placed yet; later tags go on from the edge the last
            // one left.
            if (!x)
                x = tagsStart();
            // Only the left edge moves; the height on the row and the size stay as the layout gave
            // them.
            QRectF frame = tag.view->frame();
            frame.moveLeft(*x);
            tag.view->setFrame(frame);
            tag.view->setHidden(false);
            x = frame.right() + kTagGap;
        } else {
            // Hidden explicitly, since a reused row may still show this tag for its former
            // project.
            tag.view->setHidden(true);
        }
    }
}
