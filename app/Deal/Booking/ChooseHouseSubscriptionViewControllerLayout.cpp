/*
 * Builds the project cards and the entry screen around them. The screen is a vertical scroll view
 * with a coloured header, holding the back button, title, steps and search field, and below it a
 * sideways row that starts empty. The controller fills that row after a reply, calling
 * `buildBuildingMouldCard` once for each project. Positions in the header are relative to the
 * header, while the heading and the row are placed from the navigation bar's bottom edge.
 */
#include "Deal/Booking/ChooseHouseSubscriptionViewController.h"
#include "Deal/Booking/BookingStyle.h"

#include "AppShell/Style/AppStyle.h"
#include "AppShell/Style/Page.h"
#include "kit/ui/Button.h"
#include "kit/ui/Image.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/Label.h"
#include "kit/ui/ScrollView.h"
#include "kit/ui/TextField.h"

void buildBuildingMouldView(BuildingMouldView* card)
{
    const double w = BuildingMouldView::kWidth;
    card->setBackgroundColor(AppStyle::Colour::white);
    card->setCornerRadius(4);
    // Cuts the children to the card's rounded corners; the picture reaches the top edge and would
    // otherwise show square corners there.
    card->setClipsToBounds(true);
    card->buildingImage = new kit::ImageView(QRectF(0, 0, w, 150));
    card->buildingImage->setContentMode(kit::View::ContentMode::ScaleAspectFill);
    card->addSubview(card->buildingImage);
    card->buildingName = AppStyle::label(card, QRectF(10, 158, w - 20, 24),
                                         AppStyle::TextStyle{AppStyle::Font::heading(), AppStyle::Colour::title});
    card->buildingAddress = AppStyle::label(card, QRectF(10, 184, w - 20, 20), BookingStyle::cardAddress());
    // The price at the card's right edge, under the address.
    card->buildingPrice =
        AppStyle::label(card, QRectF(w - 150, BuildingMouldView::kHeight - 44, 140, 40), BookingStyle::cardPrice());
    // Added last so that it lies over the picture and the labels, and a tap anywhere on the card
    // reaches it.
    card->tapButton = new kit::Button(QRectF(0, 0, w, BuildingMouldView::kHeight));
    card->addSubview(card->tapButton);
}

// The card at `index` of the sideways row, its tap tagged with the index.
BuildingMouldView* buildBuildingMouldCard(kit::ScrollView* row, int index)
{
    auto* card = new BuildingMouldView();
    // Card 2 starts at 420. With a step of 210 and a width of 202, neighbouring cards stand 8
    // apart.
    card->setFrame(QRectF(static_cast<double>(index) * BuildingMouldView::kStep, 0, BuildingMouldView::kWidth,
                          BuildingMouldView::kHeight));
    // `buttonPressed` reads this tag back to find the project in the model, so it must be the
    // project's index there.
    card->tapButton->setTag(index);
    row->addSubview(card);
    return card;
}

void buildChooseHouseSubscriptionViewController(ChooseHouseSubscriptionViewController* c)
{
    // The page is the whole screen: its header stands in for the see-through navigation bar.
    kit::View* root = AppStyle::Page::root(AppStyle::Colour::page, AppStyle::Page::Stretch::No);
    const QSizeF screen = root->frame().size();
    const double width = screen.width();
    auto* main = new kit::ScrollView(QRectF(QPointF(0, 0), screen));
    // On a screen higher than 500 the content is exactly the screen and has no need to scroll. A
    // lower one gets 590, so at a height of 480 there are 110 to scroll and the row of cards stays
    // within reach.
    main->setContentSize(screen.height() > 500 ? screen : QSizeF(width, 590));
    root->addSubview(main);
    c->_mainScrollView = main;

    // Under the bar: the three steps and the search.
    const double top = AppStyle::Metric::navigationBarBottom;
    // The header begins 64 above the bar's bottom edge and, being 170 high, ends 106 below it. The
    // heading at `top + 118` therefore keeps a gap of 12.
    auto* header = new kit::View(QRectF(0, top - 64, width, 170));
    header->setBackgroundColor(AppStyle::Colour::action);
    main->addSubview(header);
    // In place of the navigation bar, which is transparent over this screen: back and the title.
    c->backButton = new kit::Button(QRectF(10, 27, 30, 30));
    c->backButton->setImage(kit::Image::named(QStringLiteral("back_white")));
    header->addSubview(c->backButton);
    // The title is inset by 60 on both sides, which keeps it centred on the screen and clear of
    // the back button, whose right edge is at 40.
    AppStyle::label(header, QRectF(60, 20, width - 120, 44),
                    {AppStyle::Font::navigationTitle(), AppStyle::Colour::white, Qt::AlignCenter},
                    QStringLiteral("选房认购"));
    const QString steps[] = {QStringLiteral("① 选择楼盘"), QStringLiteral("② 选择房源"), QStringLiteral("③ 提交认购")};
    // Pointers to the controller's fields let one loop create the steps and store them. The order
    // must match `steps`, since both arrays are read with the same index.
    kit::Button** markers[] = {&c->_newHouseBT, &c->_confirmHouseBT, &c->_doneHouseBT};
    for (int i = 0; i < 3; ++i) {
        // The three steps share the width between margins of 10: at a width of 320 each is 100
        // wide, and they start at 10, 110 and 210.
        auto* step = new kit::Button(QRectF(10 + (width - 20) / 3 * i, 72, (width - 20) / 3, 30));
        AppStyle::buttonTitle(step, BookingStyle::step().font, BookingStyle::step().colour);
        step->setTitle(steps[i]);
        step->setTitleColor(AppStyle::Colour::white, kit::Control::Selected);
        // The steps are buttons only for their normal and selected title colours; they show
        // progress and take no taps.
        step->setUserInteractionEnabled(false);
        header->addSubview(step);
        *markers[i] = step;
    }
    auto* field = new kit::TextField(QRectF(15, 116, width - 30, 36));
    field->setBackgroundColor(AppStyle::Colour::white);
    // Half the field's height of 36, which makes its ends fully round.
    field->setCornerRadius(18);
    field->setFont(BookingStyle::searchBox().font);
    field->setPlaceholder(QStringLiteral("  输入楼盘名称搜索"));
    header->addSubview(field);
    c->_searchTextfield = field;

    AppStyle::label(main, QRectF(15, top + 118, width - 30, 24), BookingStyle::sectionTitle(),
                    QStringLiteral("可认购楼盘"));
    // The row starts at the margin of 15 but runs to the screen's right edge, so cards slide out
    // at the edge itself and not at a margin.
    auto* row = new kit::ScrollView(QRectF(15, top + 150, width - 15, BuildingMouldView::kHeight));
    row->showsHorizontalScrollIndicator = false;
    main->addSubview(row);
    c->_detailScrollView = row;
    c->setView(root);
}
