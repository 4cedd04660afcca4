/*
 * Fills the three kinds of offer row from the server's values. Each constructor builds its layout
 * first, so the outlets exist before a fill writes to them. The coupon row reads its stored
 * dataDic, while the other two take the row as an argument. All three get their picture through
 * showOfferPicture, and the flash sale row keeps its countdown in a separate step that can run
 * alone.
 */
#include "Deal/OfferCells.h"

#include "AppShell/CellText.h"
#include "AppShell/CustomTool.h"
#include "AppShell/ImageSaveManager.h"
#include "Deal/OfferCountdown.h"
#include "Deal/OfferText.h"
#include "Network/ApiConfig.h"

// These are the default arguments of the cell constructors, so no cell may be created with the
// default while another source file's static objects are still being initialised.
const QString FavorableTableViewCell::kReuseIdentifier = QStringLiteral("PreferentialCellIdentifier");
const QString GroupAndFavorableTableViewCell::kReuseIdentifier = QStringLiteral("GroupCellIdentifier");
const QString SecondKillCell::kReuseIdentifier = QStringLiteral("seckillCellIdentifier");

void showOfferPicture(kit::ImageView* view, const kit::Value& imgurl)
{
    // The outlets passed in are QPointers and may be null; such a call does nothing.
    if (!view)
        return;
    const kit::Image placeholder = kit::Image::named(QStringLiteral("default_img_640x320"));
    const QString path = CellText::changeString(imgurl);
    if (!CustomTool::shouldLoadPictures() || path.isEmpty()) {
        // The placeholder is set explicitly, since a reused row would otherwise go on showing the
        // previous offer's picture.
        view->setImage(placeholder);
        return;
    }
    QString root = ApiServerRoot();
    // Only one trailing slash is removed, so a path with a leading slash joins the root without
    // doubling it.
    if (root.endsWith(u'/'))
        root.chop(1);
    ImageSaveManager().showWithUrlPath(view, root + path, SAVE_IMAGE_MODULE_PREFERENTIAL, placeholder);
}

// --- Coupon ---------------------------------------------------------------------------------

FavorableTableViewCell::FavorableTableViewCell(const QString& reuseIdentifier)
    : kit::TableViewCell(Style::Default, reuseIdentifier)
{
    buildFavorableTableViewCell(this);
}

// setDataDic has to be called before this; filling again without it just repeats the old offer.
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
    // The deadline is a button in this row, not a label as in the coupon row, hence setTitle.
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

// Sets the parts that stay fixed while the offer is shown, then leaves the heading and the clock
// to updateCountdown, so the first fill and later ticks share the same code.
void SecondKillCell::initCellViewWithDic(const kit::Value& row)
{
    shown_ = kit::Value();
    label_name->setText(CellText::changeString(row[QStringLiteral("title")]));
    label_market_price->setText(OfferText::rowPrice(row[QStringLiteral("oldprice")].floatValue()));
    label_market_price->setStrikeThroughEnabled(true);
    label_sale_price->setText(OfferText::rowPrice(row[QStringLiteral("currentprice")].floatValue()));
    showOfferPicture(imgView_img, row[QStringLiteral("imgurl")]);
    updateCountdown(row);
}

// One look is worked out from the row and decides the heading, what is visible and how the clock
// is spaced, so these agree within a tick.
void SecondKillCell::updateCountdown(const kit::Value& row)
{
    const OfferCountdown::SeckillLook look = OfferCountdown::seckillLook(row);
    const QString project = CellText::changeString(row[QStringLiteral("buildingname")]);
    // The heading names the project from the first fill on, so a reused row never shows the
    // project of the offer it showed before.
    label_title->setText(
        QStringLiteral("%1   %2").arg(project, look.running ? QStringLiteral("秒杀倒计时") : QString()));
    // Without the countdown fields the figures are left untouched; the look below still decides
    // whether they are seen.
    if (OfferCountdown::hasFields(row)) {
        label_day->setText(QStringLiteral("%1天").arg(row[QStringLiteral("day_time")].toString()));
        label_hour->setText(row[QStringLiteral("hour_time")].toString());
        label_minute->setText(row[QStringLiteral("minute_time")].toString());
        label_second->setText(row[QStringLiteral("second_time")].toString());
    }
    // Each flag is set both ways on every call, so a view hidden for an earlier offer or second
    // can come back.
    img_time_icon->setHidden(!look.timeIcon);
    label_day->setHidden(!look.day);
    view_time->setHidden(!look.time);
    label_endTime->setHidden(!look.endLabel);

    // The clock, the days and the time centred as one group, 10 points apart.
    const double iconWidth = img_time_icon->frame().width();
    const double dayWidth = look.day ? 30 : 0;
    const double timeWidth = view_time->frame().width();
    // With the days shown there are two gaps of 10 points, without them only one.
    const double gaps = look.day ? 20 : 10;
    // In a 320-point row with an 18-point clock, 30 for the days and 88 for the time, the group is
    // 156 wide and starts at 82: the days go to 110, the time to 150, and it ends at 238. Without
    // the days it is 116 wide, starts at 102 and puts the time at 130.
    double x = (frame().width() - (iconWidth + dayWidth + timeWidth + gaps)) / 2;
    // Moves a view sideways only; its height on the card and its size stay as the layout set them.
    const auto place = [](kit::View* v, double left) {
        const QRectF f = v->frame();
        v->setFrame(QRectF(left, f.y(), f.width(), f.height()));
    };
    place(img_time_icon, x);
    x += iconWidth + 10;
    if (look.day) {
        label_day->setFrame(QRectF(x, label_day->frame().y(), 30, label_day->frame().height()));
        x += 30 + 10;
    }
    place(view_time, x);
}
