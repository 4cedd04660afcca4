#include "Deal/Offers/OfferCells.h"

#include "AppShell/Style/AppStyle.h"
#include "AppShell/Helpers/CellText.h"
#include "AppShell/Helpers/CustomTool.h"
#include "AppShell/Stores/ImageSaveManager.h"
#include "Deal/Offers/OfferCountdown.h"
#include "Deal/Offers/OfferText.h"
#include "AppShell/Shell/ApiConfig.h"
#include "kit/ui/Image.h"

#include <utility>

const QString FavorableTableViewCell::kReuseIdentifier = QStringLiteral("PreferentialCellIdentifier");
const QString GroupAndFavorableTableViewCell::kReuseIdentifier = QStringLiteral("GroupCellIdentifier");
const QString SecondKillCell::kReuseIdentifier = QStringLiteral("seckillCellIdentifier");

void showOfferPicture(kit::ImageView* view, const kit::Value& imgurl)
{
    if (!view)
        return;
    // Looked up once: every row shown asks for it.
    static const kit::Image placeholder = kit::Image::named(QStringLiteral("default_img_640x320"));
    const QString path = CellText::changeString(imgurl);
    if (!CustomTool::shouldLoadPictures() || path.isEmpty()) {
        view->setImage(placeholder);
        return;
    }
    const QString root = ApiServerRoot();
    QStringView base(root);
    if (base.endsWith(u'/'))
        base.chop(1);
    QString url;
    url.reserve(base.size() + path.size());
    url.append(base).append(path);
    ImageSaveManager().showWithUrlPath(view, url, SAVE_IMAGE_MODULE_PREFERENTIAL, placeholder);
}

// --- Coupon ---------------------------------------------------------------------------------

FavorableTableViewCell::FavorableTableViewCell(const QString& reuseIdentifier)
    : kit::TableViewCell(Style::Default, reuseIdentifier)
{
    buildFavorableTableViewCell(this);
}

void FavorableTableViewCell::initViewWithData()
{
    label_end_time->setText(OfferText::datePart(dataDic[QStringLiteral("endtime")]));
    label_title->setText(QStringLiteral("%1  已购数量: %2   剩余数量: %3")
                             .arg(CellText::changeString(dataDic[QStringLiteral("buildingname")]))
                             .arg(dataDic[QStringLiteral("salenumber")].intValue())
                             .arg(dataDic[QStringLiteral("maxnumber")].intValue()));
    label_name->setText(CellText::changeString(dataDic[QStringLiteral("title")]));
    showOfferPicture(img_content, dataDic[QStringLiteral("imgurl")]);
}

// --- Group purchase -------------------------------------------------------------------------

GroupAndFavorableTableViewCell::GroupAndFavorableTableViewCell(const QString& reuseIdentifier)
    : kit::TableViewCell(Style::Default, reuseIdentifier)
{
    buildGroupAndFavorableTableViewCell(this);
}

void GroupAndFavorableTableViewCell::fill(const kit::Value& row)
{
    label_end_time->setTitle(OfferText::datePart(row[QStringLiteral("endtime")]));
    label_title->setText(QStringLiteral("%1   %2").arg(CellText::changeString(row[QStringLiteral("buildingname")]),
                                                       QStringLiteral("报名截止时间")));
    label_name->setText(CellText::changeString(row[QStringLiteral("title")]));
    label_person_count->setText(QStringLiteral("已有%1人参加").arg(row[QStringLiteral("joinnum")].intValue()));
    showOfferPicture(img_content, row[QStringLiteral("imgurl")]);
}

// --- Flash sale -----------------------------------------------------------------------------

SecondKillCell::SecondKillCell(const QString& reuseIdentifier) : kit::TableViewCell(Style::Default, reuseIdentifier)
{
    buildSecondKillCell(this);
}

// A part's changes are painted again by kit; these only leave a part alone that stays as it is.
void SecondKillCell::showPart(OfferRowText& part, const QString& text, bool shown)
{
    part.label()->setText(text);
    part.view->setHidden(!shown);
}

void SecondKillCell::showPart(OfferRowPart& part, bool shown)
{
    part.view->setHidden(!shown);
}

void SecondKillCell::placePart(OfferRowPart& part, double x)
{
    const QRectF f = part.view->frame();
    part.view->setFrame(QRectF(x, f.y(), f.width(), f.height()));
}

void SecondKillCell::initCellViewWithDic(const kit::Value& row)
{
    headingRow_ = kit::Value();
    dayShown_.reset();
    // A new offer changes nearly every part: the card is painted again whole, once, rather than
    // part by part.
    content_view->update();
    label_name.label()->setText(CellText::changeString(row[QStringLiteral("title")]));
    label_market_price.label()->setText(OfferText::rowPrice(row[QStringLiteral("oldprice")]));
    label_sale_price.label()->setText(OfferText::rowPrice(row[QStringLiteral("currentprice")]));
    showOfferPicture(imgView_img, row[QStringLiteral("imgurl")]);
    updateCountdown(row);
}

void SecondKillCell::updateCountdown(const kit::Value& row)
{
    const OfferCountdown::SeckillLook look = OfferCountdown::seckillLook(row);
    // The heading names the project from the first fill on, so a reused row never shows the
    // project of the offer it showed before. A second of the same sale (the very row the list
    // keeps) that leaves it running or not leaves the heading as it is, and the days likewise.
    if (!row.sameContainer(headingRow_) || look.running != headingRunning_) {
        QString heading = CellText::changeString(row[QStringLiteral("buildingname")]) + QStringLiteral("   ");
        if (look.running)
            heading += QStringLiteral("秒杀倒计时");
        showPart(label_title, heading, true);
        headingRow_ = row;
        headingRunning_ = look.running;
    }
    QString day = label_day.text();
    if (look.fields && (!dayShown_ || !(look.days == *dayShown_))) {
        day = look.days.toString() + u'天';
        dayShown_ = look.days;
    }
    showPart(label_day, day, look.day);
    for (auto [box, text] : {std::pair{&label_hour, &look.hours}, std::pair{&label_minute, &look.minutes},
                             std::pair{&label_second, &look.seconds}})
        showPart(*box, look.fields ? *text : box->text(), look.time);
    showPart(img_time_icon, look.timeIcon);
    showPart(view_time, look.time);
    showPart(label_endTime, label_endTime.text(), look.endLabel);

    // The clock, the days and the time centred as one group, 10 points apart.
    const double iconWidth = img_time_icon.view->frame().width();
    const double dayWidth = look.day ? 30 : 0;
    const double timeWidth = view_time.view->frame().width();
    const double gaps = look.day ? 20 : 10;
    double x = (frame().width() - (iconWidth + dayWidth + timeWidth + gaps)) / 2;
    placePart(img_time_icon, x);
    x += iconWidth + 10;
    if (look.day) {
        placePart(label_day, x);
        x += 30 + 10;
    }
    placePart(view_time, x);
}
