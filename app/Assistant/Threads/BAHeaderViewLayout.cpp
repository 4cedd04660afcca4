/*
 * Builds the header's views and hands them to the BAHeaderView through its outlets. Pictures and
 * names start hidden, and setModel() reveals the slots it fills.
 */
#include "Assistant/Threads/BAHeaderView.h"

#include "AppShell/Style/AppStyle.h"
#include "kit/foundation/Guarded.h"
#include "kit/ui/GestureRecognizer.h"
#include "Assistant/Threads/ThreadsStyle.h"

void buildBAHeaderView(BAHeaderView* view, double width)
{
    view->setBackgroundColor(AppStyle::Colour::white);
    // The white ground is 140 of the header's 150 points high; the slots, from 40 to 136, stay
    // inside it.
    auto* ground = new kit::View(QRectF(0, 0, width, BAHeaderView::kHeight - 10));
    ground->setBackgroundColor(AppStyle::Colour::white);
    view->addSubview(ground);
    view->bgView = ground;
    AppStyle::label(ground, QRectF(15, 10, width - 30, 22), ThreadsStyle::advisersHeading(),
                    QStringLiteral("请选择您的购房顾问"));
    auto* slots = new kit::View(QRectF(0, 40, width, 96));
    slots->setTag(9);
    ground->addSubview(slots);
    const double slotWidth = width / BAHeaderView::kSlots;
    for (int i = 0; i < BAHeaderView::kSlots; ++i) {
        // Centres a 60-point picture in its third of the width: at 375 points a slot is 125 wide,
        // so the pictures start at 32.5, 157.5 and 282.5.
        auto* picture = new kit::ImageView(QRectF(slotWidth * i + (slotWidth - 60) / 2, 0, 60, 60));
        picture->setTag(10 + i);
        // Half the picture's side, which together with the clipping makes it a circle.
        picture->setCornerRadius(30);
        picture->setClipsToBounds(true);
        picture->setContentMode(kit::View::ContentMode::ScaleAspectFill);
        picture->setUserInteractionEnabled(true);
        picture->setHidden(true);
        // The slot number is captured by value, so each picture reports its own index to
        // imgVTouched().
        picture->addGestureRecognizer(std::make_shared<kit::TapGestureRecognizer>(
            kit::guarded(view, [view, i](kit::GestureRecognizer&) { view->imgVTouched(i); })));
        slots->addSubview(picture);
        view->headImgV[i] = picture;
        auto* name = AppStyle::label(slots, QRectF(slotWidth * i, 66, slotWidth, 20), ThreadsStyle::adviserName());
        name->setTag(20 + i);
        name->setHidden(true);
        view->nameLabel[i] = name;
    }
}
