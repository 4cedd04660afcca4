#pragma once

#include "kit/ui/Button.h"
#include "kit/ui/Label.h"
#include "kit/ui/View.h"

#include <QPointer>

#include <functional>

// The heading of the housekeeper feed's red-packet section, 58 points high: the red-packet mark
// and title on the left with the unread count beside them (a tap there opens the red-packet
// list), and the menu button on the right. The opener sets the count's text or hides it.
class BuyHouseRedPacketHeadView : public kit::View {
    Q_OBJECT

public:
    static constexpr double kHeight = 58;
    using TouchedBlock = std::function<void()>;
    using RightTouchBlock = std::function<void(kit::Button* sender)>;

    // The header as its layout makes it, `width` wide and kHeight high.
    static BuyHouseRedPacketHeadView* loadFromNib(double width);
    explicit BuyHouseRedPacketHeadView(const QRectF& frame);

    void setRedPacketTouchedBlock(TouchedBlock block) { redPacketTouchedBlock_ = std::move(block); }
    void setRedPacketRightTouchBlock(RightTouchBlock block) { redPacketRightTouchBlock_ = std::move(block); }

    void houseRedPacketTouched(kit::Button* sender);
    void showMenu(kit::Button* sender);

    // Outlets of the layout.
    QPointer<kit::View> view_leftView;
    QPointer<kit::Label> label_count;
    QPointer<kit::Button> leftButton;  // over the left view
    QPointer<kit::Button> menuButton;

private:
    TouchedBlock redPacketTouchedBlock_;
    RightTouchBlock redPacketRightTouchBlock_;
};

void buildBuyHouseRedPacketHeadView(BuyHouseRedPacketHeadView* view);
