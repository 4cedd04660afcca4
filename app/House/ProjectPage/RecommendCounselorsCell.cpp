#include "House/ProjectPage/RecommendCounselorsCell.h"

#include "AppShell/Widgets/UnitTypeStrip.h"
#include "AppShell/Style/AppStyle.h"
#include "AppShell/Helpers/CellText.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/ImageViewLoading.h"
#include "kit/ui/Label.h"

#include <QUrl>

#include <algorithm>

const QString RecommendCounselorsCell::kReuseIdentifier = QStringLiteral("RecommendCounselorsCell");

RecommendCounselorsCell* RecommendCounselorsCell::loadFromNib(const QString& reuseIdentifier)
{
    auto* cell = new RecommendCounselorsCell(reuseIdentifier);
    cell->setFrame(QRectF(0, 0, 320, kRowHeight));
    cell->setBackgroundColor(AppStyle::Colour::white);
    auto* scroll = new kit::ScrollView(QRectF(10, 10, 310, kItemHeight));
    scroll->showsHorizontalScrollIndicator = false;
    scroll->setAutoresizingMask(kit::View::FlexibleWidth);
    cell->contentView()->addSubview(scroll);
    cell->mScroll = scroll;
    return cell;
}

RecommendCounselorsCell::RecommendCounselorsCell(const QString& reuseIdentifier)
    : kit::TableViewCell(Style::Default, reuseIdentifier)
{
    setSelectionStyle(SelectionStyle::None);
}

QString RecommendCounselorsCell::changeString(const kit::Value& value, const QString& AddString1,
                                              const QString& AddString2)
{
    return CellText::changeString(value, AddString1, AddString2);
}

QString RecommendCounselorsCell::changeString_AddPrdfix_AddSuffix(const kit::Value& value, const QString& AddPrdfix,
                                                                  const QString& AddSuffix)
{
    return CellText::changeString_AddPrdfix_AddSuffix(value, AddPrdfix, AddSuffix);
}

kit::Value RecommendCounselorsCell::rows() const
{
    return datas_.isArray() ? datas_ : kit::Value::array();
}

void RecommendCounselorsCell::counselorsCellSetPhotos()
{
    if (!mScroll)
        return;
    UnitTypeStrip::replaceStrip(mScroll, strip_, createContentView(), false);
}

kit::View* RecommendCounselorsCell::createContentView()
{
    const kit::Value list = rows();
    const auto n = static_cast<double>(list.count());
    auto* content = new kit::View(QRectF(0, 0, std::max(0.0, n * kItemWidth + (n * kItemGap - kItemGap)), kItemHeight));
    const kit::Image placeholder = kit::Image::named(QStringLiteral("my_head_img"));
    for (qsizetype i = 0; i < list.count(); ++i) {
        const kit::Value row = list.at(i);
        auto* item =
            new kit::View(QRectF(static_cast<double>(i) * (kItemWidth + kItemGap), 0, kItemWidth, kItemHeight));

        auto* portrait = new kit::ImageView(QRectF(0, 0, kItemWidth, kItemWidth));
        portrait->setContentMode(kit::View::ContentMode::ScaleAspectFill);
        portrait->setCornerRadius(kItemWidth / 2);  // a head picture is round
        portrait->setClipsToBounds(true);
        portrait->setImage(placeholder);
        const QString address = UnitTypeStrip::pictureAddress(row["headimg"]);
        if (!address.isEmpty())
            kit::setImageWithURL(portrait, QUrl(address), placeholder);

        auto* name = new kit::Label(QRectF(0, 105, kItemWidth, 20));
        name->setText(changeString(row["nickname"], QString(), QString()));
        name->setTextAlignment(Qt::AlignCenter);
        name->setFont(AppStyle::Font::body(13));
        name->setTextColor(AppStyle::Colour::body);
        name->setBackgroundColor(AppStyle::Colour::clear);

        item->addSubview(portrait);
        item->addSubview(name);
        UnitTypeStrip::cardButton(item, QRectF(0, 0, kItemWidth, kItemHeight), kFirstItemTag + static_cast<int>(i),
                                  UnitTypeStrip::Pressed::Glass, this,
                                  [this](kit::Button* sender) { selectHouse(sender); });
        content->addSubview(item);
    }
    return content;
}

void RecommendCounselorsCell::selectHouse(kit::Button* sender)
{
    const std::optional<kit::Value> tapped = UnitTypeStrip::tappedRow(rows(), sender, kFirstItemTag);
    if (!tapped)
        return;
    if (auto delegate = delegate_.lock())
        delegate->counselorsSelectPersonUsername(CellText::changeString((*tapped)["username"]));
}
