// The project page's widgets: the table under the bar, the bar of actions at the bottom, the
// section headers, the photo header, the site plan's page and the map. What the rows show is
// their cells' (ProjectPageCells.cpp).
#include "House/ProjectPage/HouseDetailViewController.h"
#include "House/ProjectPage/ProjectPageStyle.h"

#include "House/ProjectPage/ProjectPageText.h"

#include "AppShell/Style/AppStyle.h"
#include "AppShell/Helpers/CellText.h"
#include "AppShell/Stores/HouseListSQ.h"
#include "AppShell/Helpers/QuvanExtentionImgV.h"
#include "AppShell/Shell/ApiConfig.h"
#include "kit/foundation/Guarded.h"
#include "AppShell/Style/Page.h"
#include "kit/ui/Image.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/Tap.h"

using Section = HouseDetailSection;

namespace {

// Each child is detached at once, so the header can be filled again straight away, but destroyed
// through deleteLater. The delay matters when a tap on one of these buttons leads to the rebuild:
// its own handler is still running and must not lose its sender.
void clearSubviews(kit::View* view)
{
    for (kit::View* child : view->subviews()) {
        child->removeFromSuperview();
        child->deleteLater();
    }
}

}  // namespace

// The table stops 45 short of the bottom, the height of the bar that createBottomView adds later.
// Both stretch with the root view, so a change to one height needs the same change in the other.
void HouseDetailViewController::loadView()
{
    kit::View* rootView = AppStyle::Page::root(AppStyle::Colour::white, AppStyle::Page::Stretch::No);
    auto* table = new kit::TableView(AppStyle::Page::frameAbove(45));
    table->setAutoresizingMask(kit::View::FlexibleWidth | kit::View::FlexibleHeight);
    table->setBackgroundColor(AppStyle::Colour::white);
    table->setSeparatorInset(kit::EdgeInsets{0, 0, 0, 10});
    rootView->addSubview(table);
    setView(rootView);
    detailTable_ = table;
}

// ---- headers ----

kit::View* HouseDetailViewController::reusableHeader(HouseDetailSection section, double height)
{
    // The slot is a QPointer, so a header view destroyed elsewhere reads as null and is made anew.
    // `height` counts only when the view is created; a reused one keeps its first frame. After
    // this call the old children are on their way out, so a caller holding members that point at
    // them, as photoHeader does, must assign them again.
    QPointer<kit::View>& header = headers_[static_cast<size_t>(HouseDetailSectionModel::index(section))];
    if (header) {
        clearSubviews(header);
    } else {
        header = new kit::View(QRectF(0, 0, projectpage::screenWidth(), height));
        header->setClipsToBounds(true);
    }
    return header;
}

// Answers null for a section that has no header view. The photo header is built apart, and each
// other header is a title strip, with a button at its right end for unit types, ratings and
// comments.
kit::View* HouseDetailViewController::createHeaderView(HouseDetailSection section)
{
    if (section == Section::Summary)
        return photoHeader();
    if (!model_.sections().hasHeaderView(section))
        return nullptr;
    const double w = projectpage::screenWidth();
    kit::View* bar = reusableHeader(section, HouseDetailSectionModel::kHeaderHeight);
    bar->setBackgroundColor(AppStyle::Colour::page);
    const QString title = HouseDetailViewControllerModel::headerTitle(section);
    AppStyle::label(bar, QRectF(10, 0, w - 20, 42), ProjectPageStyle::caption(), title);
    // `action` is a generic parameter because the handlers differ in shape: selectHouse and
    // myComment take the tapped button, while houseStarRating takes nothing. The button is
    // returned so that a caller can tag it.
    auto headerButton = [&](const QString& caption, auto action) {
        auto* button = new kit::Button(QRectF(w - 80, 5, 80, 34));
        button->setTitle(caption);
        button->setTitleColor(AppStyle::Colour::price);
        AppStyle::buttonTitle(button, ProjectPageStyle::actionButton().font);
        button->titleLabel()->setTextAlignment(Qt::AlignCenter);
        kit::onTap(button, this, action);
        bar->addSubview(button);
        return button;
    };
    // Choosing a room is offered for residential projects alone; for other kinds the unit types
    // section fails this test and keeps a bare title strip.
    if (section == Section::UnitTypes && model_.sections().residential()) {
        headerButton(QStringLiteral("户型选房"), &HouseDetailViewController::selectHouse)
            ->setTag(HouseDetailViewControllerModel::kRoomChoiceTag);
    } else if (section == Section::Rating) {
        headerButton(QStringLiteral("我要打分"), &HouseDetailViewController::houseStarRating);
    } else if (section == Section::Comments) {
        headerButton(QStringLiteral("我要点评"), &HouseDetailViewController::myComment);
    }
    return bar;
}

// Lays out one image view per picture, side by side in a paging scroll view, but loads just the
// first image. The others are fetched by scrollViewDidEndDecelerating when the user stops on them,
// so a long gallery costs little until it is looked at.
kit::View* HouseDetailViewController::photoHeader()
{
    const double w = projectpage::screenWidth();
    kit::View* header = reusableHeader(Section::Summary, HouseDetailSectionModel::kPhotoHeaderHeight);
    header->setBackgroundColor(AppStyle::Colour::white);
    auto* scroll = new kit::ScrollView(QRectF(0, 0, w, 200));
    scroll->pagingEnabled = true;
    scroll->bounces = false;
    scroll->showsHorizontalScrollIndicator = false;
    scroll->showsVerticalScrollIndicator = false;
    scroll->setDelegate(this);
    header->addSubview(scroll);
    photoScroll_ = scroll;

    // The picture list and the loaded flags are replaced together and stay the same length. The
    // flags start at false because the image views are new and blank, even when the previous
    // header had already shown the same pictures.
    pictures_ = model_.pictures();
    pictureLoaded_.assign(static_cast<size_t>(pictures_.size()), false);
    // Three pictures on a screen 375 wide give a content width of 1125. With no pictures the width
    // is 0, so there is nothing to page through and the placeholder added below stays in place.
    scroll->setContentSize(QSizeF(w * pictures_.size(), 200));
    for (int i = 0; i < pictures_.size(); ++i) {
        auto* picture = new kit::ImageView(QRectF(i * w, 0, w, 200));
        picture->setContentMode(kit::View::ContentMode::ScaleAspectFill);
        picture->setClipsToBounds(true);
        // The offset of 200 keeps a picture's tag apart from that of the tap button over it:
        // picture 3 has tag 203 and its button has 3. scrollViewDidEndDecelerating looks the
        // picture up as page + 200, so the two must change together.
        picture->setTag(i + 200);
        scroll->addSubview(picture);
        if (i == 0) {
            QuvanExtentionImgV::qv_setImgVWithUrlStr(picture, projectpage::root() + pictures_.at(0), 12, 1,
                                                     QStringLiteral("default_img_640x320"));
            pictureLoaded_[0] = true;
        }
        // The button has no title or image and is added after the picture, so it lies on top and
        // takes the tap. Its tag is the plain picture index.
        auto* tap = new kit::Button(QRectF(i * w, 0, w, 200));
        tap->setTag(i);
        kit::onTap(tap, this, &HouseDetailViewController::showPicture);
        scroll->addSubview(tap);
    }
    auto* counter = new kit::Button(QRectF(w - 72, 154, 56, 28));
    counter->setCornerRadius(6);
    counter->setBackgroundColor(AppStyle::Colour::shade40);
    AppStyle::buttonTitle(counter, ProjectPageStyle::actionButton().font, AppStyle::Colour::white);
    // An empty list gets the default image in place of a photo, and the counter says so in words,
    // since "1/0" would make no sense.
    if (pictures_.isEmpty()) {
        auto* placeholder = new kit::ImageView(QRectF(0, 0, w, 200));
        placeholder->setImage(kit::Image::named(QStringLiteral("default_img_640x320")));
        scroll->addSubview(placeholder);
        counter->setTitle(QStringLiteral("暂无图片"));
    } else {
        counter->setTitle(QStringLiteral("%1/%2").arg(1).arg(pictures_.size()));
    }
    // The counter belongs to the header and not to the scroll view, so it stays still while the
    // photos slide beneath it.
    header->addSubview(counter);
    picNumBtn_ = counter;
    return header;
}

// Runs when a swipe has come to rest: it works out the page from the offset, updates the counter
// and loads that page's image if it is still blank.
void HouseDetailViewController::scrollViewDidEndDecelerating(kit::ScrollView& scrollView)
{
    // The page is delegate to the table as well as to the photo strip, and the table's scrolling
    // must not move the counter. The empty check also protects the clamp below, whose upper bound
    // would otherwise be -1, under its lower one.
    if (&scrollView == detailTable_.data() || &scrollView != photoScroll_.data() || pictures_.isEmpty())
        return;
    const double w = projectpage::screenWidth();
    // An offset of 750 on a screen 375 wide is page 2, shown as "3/5" when there are five
    // pictures. The clamp keeps an offset outside the content from indexing past the list.
    const int page =
        std::clamp(static_cast<int>(scrollView.contentOffset().x() / w), 0, static_cast<int>(pictures_.size()) - 1);
    if (picNumBtn_)
        picNumBtn_->setTitle(QStringLiteral("%1/%2").arg(page + 1).arg(pictures_.size()));
    const auto at = static_cast<size_t>(page);
    // Page 0 was loaded by photoHeader. The flag is set inside the lookup, so a page whose image
    // view was not found stays unloaded and is tried again the next time the user stops there.
    if (page != 0 && at < pictureLoaded_.size() && !pictureLoaded_[at]) {
        if (auto* picture = qobject_cast<kit::ImageView*>(scrollView.viewWithTag(page + 200))) {
            QuvanExtentionImgV::qv_setImgVWithUrlStr(picture, projectpage::root() + pictures_.at(page), 12, 1,
                                                     QStringLiteral("default_img_640x320"));
            pictureLoaded_[at] = true;
        }
    }
}

// ---- the bar of actions ----

void HouseDetailViewController::createBottomView(int kind)
{
    // Each call adds another bar and appends to bottomButtons_, so the indexes used by
    // bottomButton hold only if this runs once for a page. The view must already exist, as its
    // size sets the layout.
    const QSizeF screen = view()->frame().size();
    auto* bar = new kit::View(QRectF(0, screen.height() - 44, screen.width(), 45));
    bar->setBorder(0.5, AppStyle::Colour::hairline);
    bar->setBackgroundColor(AppStyle::Colour::white);
    bar->setAutoresizingMask(kit::View::FlexibleWidth | kit::View::FlexibleTopMargin);
    view()->addSubview(bar);
    bottomView_ = bar;
    // A quarter of the width after five gaps of 10: two at the edges and three between buttons. On
    // a view 370 wide each button is 80, and they start at 10, 100, 190 and 280.
    const double w = (screen.width() - 50) / 4;
    // Buttons are recorded in the order they are made, and that order is the index bottomButton
    // takes. The sales office button is therefore 3 for kind 0 but 2 for kinds 1 and 2, which have
    // no compare button.
    auto make = [&](const QRectF& frame, void (HouseDetailViewController::*action)(kit::Button*)) {
        auto* button = new kit::Button(frame);
        AppStyle::buttonTitle(button, ProjectPageStyle::actionButton().font);
        kit::onTap(button, this, action);
        bar->addSubview(button);
        bottomButtons_.emplace_back(button);
        return button;
    };
    // The looks of both states are set here once, so showing a project as followed or not takes no
    // more than changing the button's selected state.
    auto favourite = [&](const QRectF& frame) {
        kit::Button* button = make(frame, &HouseDetailViewController::collect);
        button->setBackgroundImage(kit::Image::named(QStringLiteral("btn1_n")));
        button->setBackgroundImage(kit::Image::named(QStringLiteral("btn1_n")), kit::Control::Selected);
        button->setTitle(QStringLiteral(" 关注"));
        button->setTitle(QStringLiteral("已关注"), kit::Control::Selected);
        button->setImage(kit::Image::named(QStringLiteral("Favorites_n")));
        button->setImage(kit::Image::named(QStringLiteral("Favorites_p")), kit::Control::Selected);
        button->setTitleColor(AppStyle::Colour::projectBarTitle);
        button->setTitleColor(AppStyle::Colour::projectBarTitle, kit::Control::Selected);
        attentionBtn_ = button;
        return button;
    };
    // `background` is the stem of two image names: "btn2" is loaded as "btn2_n" for the normal
    // state and "btn2_p" for the selected one.
    auto call = [&](const QRectF& frame, const QString& background, const QString& title, double inset,
                    void (HouseDetailViewController::*action)(kit::Button*)) {
        kit::Button* button = make(frame, action);
        button->setBackgroundImage(kit::Image::named(background + QStringLiteral("_n")));
        button->setBackgroundImage(kit::Image::named(background + QStringLiteral("_p")), kit::Control::Selected);
        button->setTitle(title);
        button->setTitleColor(AppStyle::Colour::white);
        button->setImage(kit::Image::named(QStringLiteral("call")));
        button->imageEdgeInsets = kit::EdgeInsets{0, inset, 0, 0};
        return button;
    };
    // A kind other than 0, 1 or 2 leaves the bar empty and attentionBtn_ null. contrastLabel_ is
    // set for kind 0 alone, so code that uses either must test it first.
    if (kind == 0) {
        favourite(QRectF(10, 5, w, 34));
        kit::Button* compareButton = make(QRectF(w + 20, 5, w, 34), &HouseDetailViewController::compare);
        compareButton->setBackgroundImage(kit::Image::named(QStringLiteral("btn1_n")));
        compareButton->setBackgroundImage(kit::Image::named(QStringLiteral("btn1_p")), kit::Control::Selected);
        compareButton->setTitle(QStringLiteral("  对比"));
        compareButton->setImage(kit::Image::named(QStringLiteral("lou")));
        compareButton->setTitleColor(AppStyle::Colour::projectBarTitle);
        // The badge sits in the compare button's upper right corner: with w at 80 the button ends
        // at 180 and the badge spans 163 to 178. It is added to the bar after the button, so it is
        // drawn over it.
        kit::Label* badge =
            AppStyle::label(nullptr, QRectF(w + 20 + w - 17, 7, 15, 15), ProjectPageStyle::compareBadge());
        badge->setCornerRadius(7.5);
        badge->setClipsToBounds(true);
        badge->setBackgroundColor(AppStyle::Colour::compareBadge);
        // Hidden until the compare list's length arrives from its store (viewWillAppear).
        badge->setHidden(true);
        bar->addSubview(badge);
        contrastLabel_ = badge;
        call(QRectF(2 * w + 30, 5, w, 34), QStringLiteral("btn2"), QStringLiteral("看房车"), -8,
             &HouseDetailViewController::freeCar);
        call(QRectF(3 * w + 40, 5, w, 34), QStringLiteral("btn3"), QStringLiteral("售楼处"), -8,
             &HouseDetailViewController::sale);
    } else if (kind == 1 || kind == 2) {
        // The favourite button keeps its quarter width and the two call buttons share the rest. On
        // a view 370 wide they are 125 each and start at 100 and 235, ending 10 from the edge.
        favourite(QRectF(10, 5, w, 34));
        const double rest = (screen.width() - w - 40) / 2;
        const double x = 10 + w + 10;
        call(QRectF(x, 5, rest, 34), QStringLiteral("btn2"), QStringLiteral("看房车"), -10,
             &HouseDetailViewController::freeCar);
        call(QRectF(x + rest + 10, 5, rest, 34), QStringLiteral("btn3"), QStringLiteral("售楼处"), -10,
             &HouseDetailViewController::sale);
    }
}

kit::Button* HouseDetailViewController::bottomButton(int index) const
{
    // Null means an index outside the bar, a bar not made yet, or a button already destroyed,
    // since the list holds QPointers.
    return index >= 0 && index < static_cast<int>(bottomButtons_.size()) ? bottomButtons_[static_cast<size_t>(index)]
                                                                         : nullptr;
}

// ---- the site plan and the map, made once ----

void HouseDetailViewController::makeSitePlan()
{
    // Being a no-op once the view exists lets this be called again after a reload. Without web
    // view support profileWebView_ stays null, so users of it must check.
    if (profileWebView_ || !webViewsAvailable())
        return;
    auto* web = new kit::WebView(QRectF(0, 0, projectpage::screenWidth(), 180));
    web->setTag(kSitePlanTag);
    // The delegate is set before any load starts, so the finish or failure of the first load
    // reaches this page.
    web->setDelegate(this);
    // Kept in the page's view until its row takes it, so it loads whether or not the row shows.
    web->setHidden(true);
    view()->addSubview(web);
    profileWebView_ = web;
    // With a chart to draw, the site plan waits for it: both pages share the engine, and the
    // chart is what the page is waiting on.
    if (!model_.sections().isContatinChart)
        loadSitePlan();
}

void HouseDetailViewController::makeMap()
{
    if (mapView_)
        return;
    // The point is read once, when the map is made, and later calls return above. The detail must
    // therefore have arrived first, or the map would stay without a pin for the life of the page.
    const std::optional<kit::Coordinate> point = model_.coordinate();
    auto* map = new kit::MapView(QRectF(0, 0, projectpage::screenWidth() - 20, 167));
    map->setDelegate(this);
    map->setHidden(true);
    view()->addSubview(map);
    mapView_ = map;
    // Without a usable coordinate the map is still made, but it keeps its default centre and zoom
    // and has no pin.
    if (point) {
        map->setZoomLevel(15);
        map->setCenterCoordinate(*point, true);
        pin_ = std::make_shared<kit::PointAnnotation>();
        pin_->setCoordinate(*point);
        map->addAnnotation(pin_);
    }
}

// Reuses a pin view that the map has given back, and builds one only when there is none waiting
// under the identifier.
kit::AnnotationView* HouseDetailViewController::viewForAnnotation(kit::MapView* map,
                                                                  const std::shared_ptr<kit::Annotation>& annotation)
{
    static const QString identifier = QStringLiteral("annotation");
    kit::AnnotationView* pin = map->dequeueReusableAnnotationView(identifier);
    if (!pin) {
        auto* view = new kit::AnnotationView(identifier);
        auto* picture = new kit::ImageView(QRectF(0, 0, 24, 32));
        picture->setImage(kit::Image::named(QStringLiteral("location2")));
        view->setFrame(QRectF(0, 0, 24, 32));
        view->addSubview(picture);
        // The view would otherwise be centred on the point. Lifting it by 16, half its height of
        // 32, puts the bottom edge of the picture on the project's position.
        view->setCenterOffset(QPointF(0, -16));
        pin = view;
    }
    // Set for new and reused views alike, because a reused one may still carry the annotation it
    // showed before.
    pin->setAnnotation(annotation);
    return pin;
}
