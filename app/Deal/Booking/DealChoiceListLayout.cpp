/*
 * Builds the list's widgets from the frames DealChoiceListModel works out, and fills the veil_ and
 * rows_ that the DealChoiceList constructor wires to taps straight afterwards. The veil goes in
 * first, so the title bar and the table lie over it and take their own taps.
 */
#include "Deal/Booking/DealChoiceList.h"
#include "Deal/Booking/BookingStyle.h"

#include "AppShell/Style/AppStyle.h"
#include "kit/ui/Button.h"
#include "kit/ui/Label.h"
#include "kit/ui/ScrollView.h"
#include "kit/ui/Window.h"

// The veil over the whole screen, the title bar and the list of rows, a line between rows.
void buildDealChoiceList(DealChoiceList* list, const QStringList& rows)
{
    // A pop-up centred on the screen, over the navigation bar too.
    const QSizeF screen = kit::Window::screenSize();
    const DealChoiceListModel place(screen, static_cast<int>(rows.size()));
    list->veil_ = new kit::View(QRectF(QPointF(0, 0), screen));
    list->veil_->setBackgroundColor(AppStyle::Colour::choiceVeil);
    list->addSubview(list->veil_);

    auto* bar = new kit::View(place.titleFrame());
    bar->setBackgroundColor(AppStyle::Colour::choiceTitle);
    list->addSubview(bar);
    AppStyle::label(bar, QRectF(QPointF(0, 0), bar->frame().size()), BookingStyle::choiceTitle(), list->title());

    const QRectF frame = place.listFrame();
    auto* table = new kit::ScrollView(frame);
    table->setBackgroundColor(AppStyle::Colour::white);
    table->setCornerRadius(4);
    // The content may be taller than the frame, which is what makes the list scroll: 8 rows make
    // 400 points of content in a 300-point frame, while 4 rows make 200 in 200.
    table->setContentSize(QSizeF(frame.width(), place.contentHeight()));
    list->addSubview(table);
    for (int i = 0; i < rows.size(); ++i) {
        auto* row = new kit::Button(place.rowFrame(i));
        AppStyle::buttonTitle(row, BookingStyle::choiceRow().font, BookingStyle::choiceRow().colour);
        row->setTitle(rows.at(i));
        row->contentHorizontalAlignment = kit::Button::HorizontalAlignment::Left;
        row->contentEdgeInsets.left = 20;
        row->refresh();
        table->addSubview(row);
        if (place.hasLineAbove(i)) {
            // The line sits on the top edge of its own row and is added after that row's button,
            // so the button does not cover it.
            auto* line = new kit::View(QRectF(0, place.rowFrame(i).y(), frame.width(), AppStyle::Metric::hairline));
            line->setBackgroundColor(AppStyle::Colour::border);
            table->addSubview(line);
        }
        // The position in rows_ is the index handed to `chosen`, so the buttons must be stored in
        // the order of `rows`.
        list->rows_.push_back(row);
    }
}
