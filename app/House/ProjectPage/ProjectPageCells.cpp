// What the project page's rows show: each cell's `configure()` from its part of the reply. The
// page's data source only picks the cell; the layouts are in UIHouseDetailCells.cpp.
#include "AppShell/Style/AppStyle.h"
#include "House/ProjectPage/ProjectPageStyle.h"

#include "House/ProjectPage/ProjectPageText.h"
#include "AppShell/Helpers/CellText.h"
#include "AppShell/Helpers/QuvanExtentionImgV.h"
#include "House/ProjectPage/HouseDetailViewController.h"
#include "House/ProjectPage/UIChartWebViewCell.h"
#include "House/ProjectPage/UIHouseDetailCells.h"
#include "House/ProjectPage/UIHouseDetailPreferentialCell.h"
#include "AppShell/Shell/ApiConfig.h"
#include "kit/foundation/Clock.h"
#include "kit/foundation/Format.h"
#include "kit/ui/Image.h"
#include "kit/ui/ImageViewLoading.h"
#include "kit/ui/Tap.h"
#include "kit/ui/WebView.h"

#include <QUrl>

using kit::Value;

namespace {

// Takes a view the page made once out of wherever it was and puts it into a row's holder.
void adopt(kit::View* view, kit::View* holder)
{
    // Either one may be missing, for instance a page view that is not made yet; the row then keeps
    // what it has.
    if (!view || !holder)
        return;
    // Read before the move, because the web page's frame is shortened below and the full size has
    // to come back at the end.
    const QSizeF size = view->frame().size();
    if (view->superview() != holder) {
        view->removeFromSuperview();
        holder->addSubview(view);
        // A web page moved to another parent draws again only when its size changes.
        if (qobject_cast<kit::WebView*>(view))
            view->setFrame(QRectF(QPointF(0, 0), QSizeF(size.width(), size.height() - 1)));
    }
    // For a web page that has just moved this is the second size change, from one point short back
    // to full height. Any other view is simply placed at the holder's origin in its own size.
    view->setFrame(QRectF(QPointF(0, 0), size));
    view->setHidden(false);
}

// A strip tile's tap area, bound to the page's action for the tile at `index`.
void tapArea(kit::View* tile, const QRectF& frame, int index, HouseDetailViewController* page,
             void (HouseDetailViewController::*action)(kit::Button*))
{
    // The action receives just the button, so the tile's position travels in its tag. The tag is a
    // position in the list the strip was built from and has meaning only against that same list in
    // the same order.
    auto* tap = new kit::Button(frame);
    tap->setTag(index);
    kit::onTap(tap, page, action);
    tile->addSubview(tap);
}

}  // namespace

// ---- summary ----

void UIHouseDetailBaseCell::configure(const Value& d, int htype, bool expanded, HouseDetailViewController* page)
{
    // configure runs again whenever the row is refilled, so the taps are bound on the first call
    // that brings a page and left alone while page_ is set.
    if (!page_ && page) {
        page_ = page;
        kit::onTap(expandBtn, page, &HouseDetailViewController::showExpandle);
        kit::onTap(caluateBtn, page, &HouseDetailViewController::calculate);
        kit::onTap(compareBtn, page, &HouseDetailViewController::addCompare);
    }
    // The arrow in UIHouseDetailMoreCell calls the same showExpandle but carries tag 1, so the tag
    // tells the two buttons apart.
    expandBtn->setTag(0);
    // Once the further facts are open this button is both hidden and deaf to taps; both settings
    // are written on each call, so a refilled row can go back to the closed state.
    expandBtn->setHidden(expanded);
    expandBtn->setUserInteractionEnabled(!expanded);
    const Value price = d[QStringLiteral("averageprive")];
    // Decides price and unit together: without a price the row says "待定" and the unit is emptied,
    // so that no "元/平" is left standing after it.
    const bool priced = projectpage::hasPrice(price);
    nameLabel->setText(projectpage::text(d[QStringLiteral("title")]));
    priceLabel->setText(priced ? projectpage::price(price) : QStringLiteral("待定"));
    unitLabel->setText(priced ? QStringLiteral("元/平") : QString());
    // Types 2 and 3 borrow the four caption and value pairs of the other layout, so the label
    // names do not fit here: startSellingLabel shows the bay area, houseLabel the district,
    // addressLabel the kind of shop or office, and trafficLabel the address.
    if (htype == 2 || htype == 3) {
        compareBtn->setHidden(true);
        value1Label->setText(QStringLiteral("开间面积:"));
        value2Label->setText(QStringLiteral("所属商圈:"));
        value3Label->setText(QStringLiteral("类       型:"));
        value4Label->setText(QStringLiteral("地       址:"));
        startSellingLabel->setText(
            kit::stringWithFormat(QStringLiteral("%@m"), {projectpage::text(d[QStringLiteral("bayarea")])}));
        houseLabel->setText(projectpage::text(d[QStringLiteral("district")]));
        // The kind comes from a different key for each type: `shoptype` for 2, `officetype` for 3.
        addressLabel->setText(
            projectpage::text(d[htype == 2 ? QStringLiteral("shoptype") : QStringLiteral("officetype")]));
        trafficLabel->setText(projectpage::text(d[QStringLiteral("address")]));
    } else {
        // Undoes the hiding above when a row that showed type 2 or 3 is filled with another type.
        // The captions are rewritten in both branches for the same reason.
        compareBtn->setHidden(false);
        value1Label->setText(QStringLiteral("开盘时间:"));
        value2Label->setText(QStringLiteral("交房时间:"));
        value3Label->setText(QStringLiteral("楼盘地址:"));
        value4Label->setText(QStringLiteral("交通状况:"));
        startSellingLabel->setText(projectpage::text(d[QStringLiteral("openingtime")]));
        houseLabel->setText(projectpage::text(d[QStringLiteral("submittime")]));
        addressLabel->setText(projectpage::text(d[QStringLiteral("address")]));
        trafficLabel->setText(projectpage::text(d[QStringLiteral("traffic")]));
    }
    favorableLabel->setText(HouseDetailViewController::favorableLine(d));
}

// Collects the facts for the project's type as caption and value pairs, then pours them in order
// into eight pairs of labels, so a fact is added or moved by editing its list and not the layout.
void UIHouseDetailMoreCell::configure(const Value& b, int htype, HouseDetailViewController* page)
{
    if (!page_ && page) {
        page_ = page;
        kit::onTap(arrowBtn, page, &HouseDetailViewController::showExpandle);
    }
    arrowBtn->setTag(1);
    auto v = [&](const char* key) { return projectpage::text(b[QString::fromLatin1(key)]); };
    // Puts one field into a format, so a `parkingnum` of "300" with "共%@个" reads "共300个".
    auto f = [&](const QString& format, const char* key) { return kit::stringWithFormat(format, {v(key)}); };
    struct Pair {
        QString caption, value;
    };
    // Type 1 gives eight pairs, type 2 six and type 3 seven. Any other type leaves the list empty.
    std::vector<Pair> pairs;
    if (htype == 1) {
        pairs = {{QStringLiteral("物业类型:"), v("htype")},
                 {QStringLiteral("建筑类别:"), v("btype")},
                 {QStringLiteral("装修状况:"), v("decorationstate")},
                 {QStringLiteral("住 户 数:"), v("hnum")},
                 {QStringLiteral("容 积 率:"), v("volumerate")},
                 {QStringLiteral("绿 化 率:"), v("greenrate")},
                 {QStringLiteral("停 车 位:"), f(QStringLiteral("共%@个"), "parkingnum")},
                 {QStringLiteral("产权年限:"), v("propertyage")}};
    } else if (htype == 2) {
        pairs = {{QStringLiteral("区       域:"), v("areaname")},
                 {QStringLiteral("目标业态:"), v("targetproperty")},
                 {QStringLiteral("装修状况:"), v("decorationstate")},
                 {QStringLiteral("电梯配置:"), f(QStringLiteral("共%@部"), "elevatornum")},
                 {QStringLiteral("停 车 位:"), v("parkingnum")},
                 {QStringLiteral("配套设施:"), v("supporting")}};
    } else if (htype == 3) {
        pairs = {{QStringLiteral("写字楼等级:"), v("level")},
                 {QStringLiteral("装修状况:"), v("decorationstate")},
                 {QStringLiteral("电梯配置:"), f(QStringLiteral("共%@部"), "elevatornum")},
                 {QStringLiteral("是否可分割:"),
                  b[QStringLiteral("isdivisible")].boolValue() ? QStringLiteral("是") : QStringLiteral("否")},
                 {QStringLiteral("总 层 数:"), f(QStringLiteral("%@层"), "floors")},
                 {QStringLiteral("停 车 位:"), v("parkingnum")},
                 {QStringLiteral("产权年限:"), v("propertyage")}};
    }
    // Captions and values are matched by position: captions[n] belongs beside values[n]. The order
    // of the arrays is what counts, since a label such as quyuLabel holds the property type for
    // type 1 and the area for type 2.
    kit::Label* captions[] = {value1Label, value2Label, value3Label, value4Label,
                              value5Label, value6Label, value7Label, value8Label};
    kit::Label* values[] = {quyuLabel,   shopTypeLabel, destinationHType, decorationLable,
                            squareLabel, liftLabel,     carLabel,         settingLabel};
    // An unknown type leaves the eight pairs as they are; without this test its empty list would
    // hide them all.
    if (htype >= 1 && htype <= 3) {
        for (size_t n = 0; n < 8; ++n) {
            // Pairs beyond the list are hidden and emptied, so a reused row keeps no old facts:
            // type 2 has six pairs, so n = 6 and n = 7 disappear. Eight is also the limit, and a
            // ninth pair would need more labels and a longer loop.
            const bool shown = n < pairs.size();
            captions[n]->setHidden(!shown);
            values[n]->setHidden(!shown);
            captions[n]->setText(shown ? pairs[n].caption : QString());
            values[n]->setText(shown ? pairs[n].value : QString());
        }
    }
    developLabel->setText(v("developers"));
    // The company and the costs are tested before being turned into text, so a missing one reads
    // "待定"; for the costs this also keeps the unit from standing without a number.
    const Value company = b[QStringLiteral("propertycompany")];
    wuyeLabel->setText(company.isNothing() ? QStringLiteral("待定") : projectpage::text(company));
    const Value costs = b[QStringLiteral("propertycosts")];
    wuyeMoneyLabel->setText(costs.isNothing()
                                ? QStringLiteral("待定")
                                : kit::stringWithFormat(QStringLiteral("%@元/平方米"), {projectpage::text(costs)}));
    // `prelicense` is a path below the service's root, and the default picture is handed over as
    // the placeholder.
    kit::setImageWithURL(cardImage, QUrl(projectpage::root() + projectpage::text(b[QStringLiteral("prelicense")])),
                         kit::Image::named(QStringLiteral("default_img_640x320")));
}

// ---- offer and queue ----

void UIHouseDetailPreferentialCell::showCountdown(bool shown)
{
    // The three boxes and the dots between them form one countdown and are shown or hidden
    // together.
    for (kit::Label* box : {hourLabel.data(), minuteLabel.data(), secondLabel.data()})
        box->setHidden(!shown);
    dotLabel->setHidden(!shown);
}

void UIHouseDetailPreferentialCell::styleBoxes()
{
    for (kit::Label* box : {hourLabel.data(), minuteLabel.data(), secondLabel.data()}) {
        box->setBackgroundColor(AppStyle::Colour::muted);
        box->setCornerRadius(4);
        box->setTextColor(AppStyle::Colour::white);
        // Clipping is what makes the rounded corners cut the box's background.
        box->setClipsToBounds(true);
    }
}

// Gives the amount with two decimals after the yuan sign, or "--" when the value cannot be read as
// money, so a coupon without a price still shows something.
QString UIHouseDetailPreferentialCell::couponPriceText(const Value& price)
{
    const auto amount = kit::Money::fromValue(price);
    return amount ? QStringLiteral("￥") + amount->fixed(2) : QStringLiteral("--");
}

// Fills the row for one offer. Everything a previous offer could have left behind in the time
// text, its colour and the seconds is reset first, then the offer's kind sets the icon and the
// line beside it.
void UIHouseDetailPreferentialCell::configureOffer(const Value& offer)
{
    iconLabel->setCornerRadius(2);
    iconLabel->setClipsToBounds(true);
    titleLabel->setText(projectpage::text(offer[QStringLiteral("title")]));
    timeLabel->setText(QString());
    timeLabel->setTextColor(AppStyle::Colour::detail);
    setType(kOffer);
    setSeconds(0);
    const Value ftype = offer[QStringLiteral("ftype")];
    // Shown by default and then hidden again by each kind except 4, the one kind that counts down.
    // A new kind without a countdown has to hide it too.
    showCountdown(true);
    // Only a JSON null marks an offer without a kind; a missing `ftype` is kind 0.
    if (ftype.isNull()) {
        QString info = projectpage::text(offer[QStringLiteral("privilegeinfo")]);
        // Just the bare paragraph tags are taken out, so "<p>满减</p>" reads "满减"; the rest of the
        // text stays as it came.
        info.remove(QStringLiteral("<p>"));
        info.remove(QStringLiteral("</p>"));
        timeLabel->setText(info);
        iconLabel->setText(QStringLiteral("优"));
        iconLabel->setBackgroundColor(AppStyle::Colour::offerCoupon);
        showCountdown(false);
        // Leaves before the switch, which reads the kind as an integer and could not tell a null
        // from a number.
        return;
    }
    switch (projectpage::integer(ftype)) {
    case 1:
        iconLabel->setText(QStringLiteral("惠"));
        iconLabel->setBackgroundColor(AppStyle::Colour::offerCoupon);
        showCountdown(false);
        // Replaces the detail colour set at the top, which the other kinds keep.
        timeLabel->setTextColor(AppStyle::Colour::price);
        timeLabel->setText(couponPriceText(offer[QStringLiteral("price")]));
        break;
    case 2: {
        iconLabel->setText(QStringLiteral("团"));
        iconLabel->setBackgroundColor(AppStyle::Colour::offerGroup);
        showCountdown(false);
        QString end = projectpage::text(offer[QStringLiteral("endtime")]);
        // Accepts both "2020-05-01T10:00:00" and the form with a space: the T becomes a space, the
        // part before the first space is "2020-05-01", and its pieces give "2020年5月1日" with the
        // zeros kept, as 05 and 01. With fewer than three pieces the line stays empty.
        end.replace(u'T', u' ');
        const QStringList date = end.section(u' ', 0, 0).split(u'-');
        if (date.size() >= 3)
            timeLabel->setText(kit::stringWithFormat(QStringLiteral("报名截止时间: %@年%@月%@日"),
                                                     {date.at(0), date.at(1), date.back()}));
        break;
    }
    case 3:
        iconLabel->setText(QStringLiteral("抢"));
        iconLabel->setBackgroundColor(AppStyle::Colour::tagRush);
        styleBoxes();
        timeLabel->setText(QStringLiteral("秒杀进行中..."));
        showCountdown(false);
        break;
    case 5:  // a flash sale sold before its end: it stays, ended
        iconLabel->setText(QStringLiteral("抢"));
        iconLabel->setBackgroundColor(AppStyle::Colour::tagRush);
        timeLabel->setText(QStringLiteral("秒杀结束"));
        showCountdown(false);
        break;
    case 4: {
        iconLabel->setText(QStringLiteral("抢"));
        iconLabel->setBackgroundColor(AppStyle::Colour::tagRush);
        styleBoxes();
        // The time left is in seconds and is kept in two forms: as a count, and as the moment it
        // runs out. With 90 left, the date lies 90 seconds after the present clock reading.
        const qint64 left = projectpage::integer(offer[QStringLiteral("surplustime")]);
        setSeconds(left);
        setDate(kit::Date::fromSeconds(kit::Clock::now() + static_cast<double>(left)));
        break;
    }
    // Covers kind 0, which a missing `ftype` gives, and any number not listed: the title stands
    // without a time line or countdown.
    default: showCountdown(false); break;
    }
}

// Moves the strip into the scroll view and makes the scrollable area as large as the strip, so
// that its last picture can be reached. Nothing happens until both views exist.
void RecommentModesCell::setPhotos()
{
    if (!mScroll || !mView)
        return;
    mScroll->setContentSize(mView->frame().size());
    mScroll->addSubview(mView);
    mView->setHidden(false);
}

// Tells whether a queue belongs in the countdown row, which is so for `rtype` 2. configureQueue
// does not test this itself, so the choice of row has to be made before it is called.
bool UIHouseDetailPreferentialCell::queueCountsDown(const Value& queue)
{
    return projectpage::integer(queue[QStringLiteral("rtype")]) == 2;
}

// Fills the same row as configureOffer, but for a queue. It sets the icon, the colours, the type
// and the countdown's visibility itself, because the row may have shown an offer before.
void UIHouseDetailPreferentialCell::configureQueue(const Value& queue)
{
    iconLabel->setCornerRadius(2);
    iconLabel->setClipsToBounds(true);
    titleLabel->setText(projectpage::text(queue[QStringLiteral("title")]));
    timeLabel->setText(QStringLiteral("排号倒计时"));
    timeLabel->setTextColor(AppStyle::Colour::detail);
    iconLabel->setText(QStringLiteral("号"));
    // Marks whose countdown this is, since offers and queues share the class and the same seconds
    // and date.
    setType(kQueue);
    styleBoxes();
    showCountdown(true);
    iconLabel->setBackgroundColor(AppStyle::Colour::queueIcon);
    const qint64 left = projectpage::integer(queue[QStringLiteral("surplustime")]);
    // As for a flash sale, the seconds left are stored along with the moment they end, both taken
    // from the one value read above.
    setSeconds(left);
    setDate(kit::Date::fromSeconds(kit::Clock::now() + static_cast<double>(left)));
}

void UIHouseDetailArrangeCell::configure(const Value& queue)
{
    iconLabel->setCornerRadius(2);
    iconLabel->setClipsToBounds(true);
    titleLabel->setText(projectpage::text(queue[QStringLiteral("title")]));
    const Value number = queue[QStringLiteral("number")];
    // A queue nobody has joined may come without a number; "0" keeps the sentence in startLabel
    // complete, as that text continues from the count.
    numberLabel->setText(number.isNothing() ? QStringLiteral("0") : projectpage::text(number));
    startLabel->setText(queue[QStringLiteral("isstart")].boolValue() ? QStringLiteral("人已排号  立即抢号")
                                                                     : QStringLiteral("人已排号  已结束"));
}

// ---- strips ----

void UIHouseDetailScrollViewCell::reset(qsizetype count, double tileWidth)
{
    // Old tiles leave the strip at once, so they never stand among the new ones, but are deleted
    // later from the event loop, because a refill may be running inside a tap on one of their own
    // buttons.
    for (kit::View* child : scrollView->subviews()) {
        child->removeFromSuperview();
        child->deleteLater();
    }
    // The width fits the tiles exactly: five at 138 give 690. A height of 0 leaves nothing to
    // scroll vertically.
    scrollView->setContentSize(QSizeF(static_cast<double>(count) * tileWidth, 0));
}

void UIHouseDetailUnitTypesCell::configure(const Value& tiles, bool residential, HouseDetailViewController* page)
{
    // The width given here must equal the step and the width of the tiles below; a smaller one
    // would put the last tiles out of reach. Clearing first also makes a repeated configure
    // replace the tiles instead of adding to them.
    reset(tiles.count(), 138);
    for (int i = 0; i < static_cast<int>(tiles.count()); ++i) {
        const Value tile = tiles.at(i);
        auto* view = new kit::View(QRectF(i * 138.0, 0, 138, 178));
        view->setBorder(0.5, AppStyle::Colour::hairline);
        // The whole plan, its heading along the top included: a plan cut at its sides loses both ends of it.
        auto* picture = new kit::ImageView(QRectF(10, 10, 118, 118));
        picture->setContentMode(kit::View::ContentMode::ScaleAspectFit);
        QuvanExtentionImgV::qv_setImgVWithUrlStr(picture,
                                                 projectpage::root() + projectpage::text(tile[QStringLiteral("img")]),
                                                 4, 1, QStringLiteral("default_img_166x136"));
        view->addSubview(picture);
        // The name's frame runs from 128 to 158 and the facts' frame from 148 to 178, so they
        // overlap by 10, and the second ends at the tile's bottom edge.
        AppStyle::label(view, QRectF(10, 128, 118, 30), ProjectPageStyle::unitTypeName(),
                        projectpage::text(tile[QStringLiteral("name")]));
        AppStyle::label(view, QRectF(10, 148, 118, 30), ProjectPageStyle::note(),
                        kit::stringWithFormat(QStringLiteral("%@  %@平"),
                                              {projectpage::text(tile[QStringLiteral("apartmenttype")]),
                                               projectpage::text(tile[QStringLiteral("area")])}));
        // Tiles of other projects are for looking at and get no button. The button is added after
        // the picture and the labels, so it lies over them and receives the tap.
        if (residential)
            tapArea(view, QRectF(0, 0, 124, 144), i, page, &HouseDetailViewController::selectHouse);
        scrollView->addSubview(view);
    }
}

// Builds one tile of 202 by 200 for each neighbouring project: picture, name, price and address,
// with a tap area bound to sameAreaHouseClick.
void UIHouseDetailSameAreaCell::configure(const Value& tiles, HouseDetailViewController* page)
{
    scrollView->bounces = false;
    reset(tiles.count(), 202);
    for (int i = 0; i < static_cast<int>(tiles.count()); ++i) {
        const Value tile = tiles.at(i);
        auto* view = new kit::View(QRectF(i * 202.0, 0, 202, 200));
        auto* picture = new kit::ImageView(QRectF(10, 12, 186, 120));
        picture->setContentMode(kit::View::ContentMode::ScaleAspectFill);
        // Filling the frame lets a picture of other proportions spill over its edges, so it has to
        // be clipped.
        picture->setClipsToBounds(true);
        QuvanExtentionImgV::qv_setImgVWithUrlStr(picture,
                                                 projectpage::root() + projectpage::text(tile[QStringLiteral("img")]),
                                                 4, 1, QStringLiteral("default_img_220x180"));
        view->addSubview(picture);
        AppStyle::label(view, QRectF(10, 130, 110, 40), ProjectPageStyle::projectTileName(),
                        projectpage::text(tile[QStringLiteral("title")]));
        // The unit is joined to the number here, in one label, so a project without a price shows
        // "待定" with no unit.
        const Value price = tile[QStringLiteral("price")];
        kit::Label* priceLabel =
            AppStyle::label(view, QRectF(110, 130, 86, 40), ProjectPageStyle::projectTilePrice(),
                            projectpage::hasPrice(price) ? projectpage::price(price) + QStringLiteral("元/平")
                                                         : QStringLiteral("待定"));
        // Right alignment ends the price at 196, in line with the picture's right edge, and keeps
        // it clear of the name, whose frame reaches 10 points into this one.
        priceLabel->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        AppStyle::label(view, QRectF(10, 160, 186, 40), ProjectPageStyle::rowDetail(),
                        projectpage::text(tile[QStringLiteral("address")]));
        tapArea(view, QRectF(0, 0, 124, 144), i, page, &HouseDetailViewController::sameAreaHouseClick);
        scrollView->addSubview(view);
    }
}

// Builds one tile of 124 by 144 for each consultant, with the picture over the name and a tap that
// opens the page's chat action.
void UIHouseDetailConsultantsCell::configure(const Value& tiles, HouseDetailViewController* page)
{
    reset(tiles.count(), 124);
    for (int i = 0; i < static_cast<int>(tiles.count()); ++i) {
        const Value tile = tiles.at(i);
        auto* view = new kit::View(QRectF(i * 124.0, 0, 124, 144));
        // The corner radius below is half of this side of 104, so the two have to change together
        // for the picture to stay a circle.
        auto* picture = new kit::ImageView(QRectF(10, 10, 104, 104));
        picture->setContentMode(kit::View::ContentMode::ScaleAspectFill);
        picture->setCornerRadius(52);  // a head picture is round
        picture->setClipsToBounds(true);
        kit::setImageWithURL(picture, QUrl(projectpage::root() + projectpage::text(tile[QStringLiteral("headimg")])),
                             kit::Image::named(QStringLiteral("my_head_img")));
        view->addSubview(picture);
        kit::Label* name = AppStyle::label(view, QRectF(10, 109, 104, 35), ProjectPageStyle::consultantName(),
                                           projectpage::text(tile[QStringLiteral("nickname")]));
        name->setTextAlignment(Qt::AlignCenter);
        // Reaches from the top of the picture at 10 to the bottom of the name at 144, so both
        // respond to the tap.
        tapArea(view, QRectF(10, 10, 104, 134), i, page, &HouseDetailViewController::chat);
        scrollView->addSubview(view);
    }
}

// ---- the rows holding the page's own views ----

void UIHouseDetailWebViewCell::configure(kit::View* sitePlan)
{
    // The page owns one site plan view and lends it to the row being shown, so a new row takes it
    // away from the previous one.
    adopt(sitePlan, webView);
}

// Shows the address over the page's own map and offers the route button when the project has a
// point. A null map leaves the holder as it was, while the texts are still filled.
void UIHouseDetailMapCell::configure(const QString& address, kit::View* map, bool hasPoint,
                                     HouseDetailViewController* page)
{
    if (!page_ && page) {
        page_ = page;
        kit::onTap(gpsBtn, page, &HouseDetailViewController::gps);
    }
    addressLabel->setText(address);
    // A fixed list of what can be found nearby, not the coordinate, in spite of the label's name.
    coordinateLabel->setText(QStringLiteral("交通、医院、学校、银行、餐饮、超市、公园、娱乐"));
    adopt(map, loadMapView);
    gpsBtn->setCornerRadius(4);
    gpsBtn->setBackgroundColor(AppStyle::Colour::shade30);
    // Without a point there is nowhere to navigate to.
    gpsBtn->setEnabled(hasPoint);
    gpsBtn->setHidden(!hasPoint);
    // The order matters: the map's holder is raised first and the button after it, so the button
    // ends on top and can be tapped.
    if (loadMapView)
        loadMapView->raise();
    gpsBtn->raise();
}

// Names the price trend by comparing the last two entries of `points`, so the list has to run from
// older to newer. With 9800 followed by 10000 the answer is "上涨".
QString UIChartWebViewCell::stateText(const Value& points)
{
    // Anything that is not an array counts as having no points, and with fewer than two there is
    // nothing to compare, so the trend reads as level.
    const qsizetype n = points.isArray() ? points.count() : 0;
    if (n < 2)
        return QStringLiteral("  持平");
    // Two months' prices tell the trend; a month without its price tells none.
    const auto last = kit::Money::fromValue(points.at(n - 1)[QStringLiteral("AveragePrice")]);
    const auto before = kit::Money::fromValue(points.at(n - 2)[QStringLiteral("AveragePrice")]);
    if (!last || !before)
        return QStringLiteral("  持平");
    // The comparison is made on amounts and not on their text, where "9800" would rank above
    // "10000". Equal amounts pass both tests and end as level.
    if (*last > *before)
        return QStringLiteral("  上涨");
    if (*last < *before)
        return QStringLiteral("  下降");
    return QStringLiteral("  持平");
}

// The price and the trend word come from separate parts of the reply: a missing history changes
// the word but not the price. The chart is the page's own view, borrowed through adopt.
void UIChartWebViewCell::configure(const Value& averagePrice, const Value& points, kit::View* chart)
{
    priceLabel->setText(projectpage::price(averagePrice) + QStringLiteral("元平"));
    stateLabel->setText(stateText(points));
    adopt(chart, charWebView);
}

// Fills the row from a single news item; its picture path is completed with the service's root,
// and a default picture is given as the placeholder.
void UIHouseDetailDynamicCell::configure(const Value& news)
{
    kit::setImageWithURL(dynamicIcon, QUrl(projectpage::root() + projectpage::text(news[QStringLiteral("img")])),
                         kit::Image::named(QStringLiteral("default_img_166x136")));
    titleLabel->setText(projectpage::text(news[QStringLiteral("title")]));
    contentLabel->setText(projectpage::text(news[QStringLiteral("content")]));
}

// ---- plain rows ----

void UIHouseDetailLinkCell::configure(const QString& value)
{
    // Uses the text label every table cell has, so this row has no outlets of its own to fill.
    textLabel()->setText(value);
}

// Shows a plain line of text in place of content, in a size chosen by the caller, so one class can
// serve sections with different text sizes.
void UIHouseDetailEmptyCell::configure(const QString& value, double fontSize)
{
    // An empty image clears the cell's built-in picture, so none is left beside the words.
    imageView()->setImage(kit::Image());
    textLabel()->setText(value);
    textLabel()->setFont(AppStyle::Font::body(fontSize));
}
