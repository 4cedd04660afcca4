#pragma once

// The app's look in one place: colours, fonts and metrics by what they are for, and the
// navigation bar every pushed screen wears (title label, back button, bar picture). Screens read
// these names instead of writing numbers, so one change here reaches every screen.

#include "kit/ui/Font.h"

#include <QColor>
#include <QFont>
#include <QPointer>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <functional>
#include <vector>

class QObject;

namespace kit {
class Button;
class Image;
class Label;
class View;
class ViewController;
}  // namespace kit

namespace AppStyle {

// Colours. Components are 0..255; where two screens share a role they share a name.
namespace Colour {
inline constexpr QColor clear{0, 0, 0, 0};
inline constexpr QColor white{255, 255, 255};
inline constexpr QColor black{0, 0, 0};

// Text, from darkest to lightest.
inline constexpr QColor title{20, 20, 20};  // bar titles, headings, project names
inline constexpr QColor body{51, 51, 51};  // plain rows and entry captions
inline constexpr QColor listText{60, 60, 60};  // filter tabs, their columns, history rows
inline constexpr QColor termText{80, 80, 80};  // hot search terms, the menu bar's captions
inline constexpr QColor secondary{85, 85, 85};  // tab item titles, list headers, a keyboard bar's 完成
inline constexpr QColor indexText{89, 89, 89};  // the city index and hot-city buttons
inline constexpr QColor sectionText{92, 92, 92};  // city list section headers
inline constexpr QColor detail{100, 100, 100};  // a project row's address, dates and unit
inline constexpr QColor muted{128, 128, 128};  // notes, empty-result texts, the busy title
inline constexpr QColor summary{138, 138, 138};  // news summaries, "more" links
inline constexpr QColor faint{144, 144, 144};  // unselected news tabs, end-of-list notes
inline constexpr QColor subtitle{150, 150, 150};  // the home panels' second lines
inline constexpr QColor caption{163, 163, 163};  // search page section captions

// Grounds and lines.
inline constexpr QColor page{245, 245, 245};  // the grey ground under lists
inline constexpr QColor footer{250, 250, 250};  // list footers
inline constexpr QColor selectedRow{229, 229, 229};  // a pressed row
inline constexpr QColor border{225, 225, 225};  // search boxes, separators, tab dividers
inline constexpr QColor hairline{219, 219, 219};  // lines under bars and tabs
inline constexpr QColor cellBorder{211, 211, 211};  // the framed rows
inline constexpr QColor toolbar{235, 235, 235};  // the message bar's and a keyboard bar's ground
inline constexpr QColor toolbarLine{192, 192, 192};  // the line over the message bar
inline constexpr QColor dim{0, 0, 0, 90};  // the veil under the filter panel
inline constexpr QColor popVeil{77, 77, 77, 128};  // under a pop-up box over the window (white 0.3, half seen)

// Accents.
inline constexpr QColor red{255, 0, 0};  // selected tab items, the map button, buttons rows
inline constexpr QColor price{237, 36, 44};  // prices, the selected news tab, the photo toolbar
inline constexpr QColor accent{242, 82, 61};  // indicator lines and heading marks
inline constexpr QColor orange{255, 138, 0};  // features text and the unread dot
inline constexpr QColor barButton{239, 101, 26};  // titled bar buttons
inline constexpr QColor barButtonPressed{211, 98, 41};
inline constexpr QColor send{215, 92, 94};  // the message bar's send button
inline constexpr QColor tagTest{110, 180, 234};  // project tags: "测"
inline constexpr QColor tagOffer{255, 80, 80};  // "惠"
inline constexpr QColor tagRush{255, 190, 77};  // "抢"
inline constexpr QColor sandLine{255, 231, 174};  // the dashed frame of decorative views
inline constexpr QColor score{237, 86, 92};  // a project's rated score
inline constexpr QColor placeholderText{170, 170, 170};  // the comment bar's " 发表评论"
inline constexpr QColor roomSold{234, 234, 234};  // the room grid: a sold room and its legend
inline constexpr QColor roomSoldText{110, 110, 110};
inline constexpr QColor roomForSale{255, 131, 82};  // a room for sale and its legend
inline constexpr QColor action{233, 87, 87};  // a page's own action buttons: choose a room, subscribe, calculate
inline constexpr QColor actionOff{244, 180, 180};  // an account form's button while its fields are incomplete
inline constexpr QColor timeline{230, 230, 230};  // the dynamics timeline's ground
inline constexpr QColor mapGround{242, 239, 233};  // under a map whose tiles are still to come
// Route planning and its step list.
inline constexpr QColor routeLine{0, 0, 255, 179};  // the planned route's line
inline constexpr QColor routeFill{0, 255, 255};
inline constexpr QColor routeStrip{255, 255, 255, 230};  // the strip with the step-list button
inline constexpr QColor routeStripDisabled{255, 255, 255, 150};  // its button's title before a route
inline constexpr QColor pressedTitle{0, 0, 255};  // a pop-up box button's title while pressed
inline constexpr QColor veil{0, 0, 0, 200};  // behind a picture shown over the page
inline constexpr QColor captionGround{0, 0, 0, 120};  // under a name laid over a picture (the compared projects)
// The project page.
inline constexpr QColor ink{42, 42, 42};  // tile names, plain link rows, a score nobody gave ("--")
inline constexpr QColor offerCoupon{255, 81, 81};  // the "惠" offer icon
inline constexpr QColor offerGroup{46, 201, 215};  // the "团" offer icon
inline constexpr QColor queueIcon{132, 180, 48};  // the "号" queue icon
inline constexpr QColor projectBarTitle{5, 85, 85};  // favourite and compare buttons of the bottom bar
inline constexpr QColor compareBadge{252, 167, 69};  // the compare count
inline constexpr QColor shade30{0, 0, 0, 77};  // the navigation button over the map
inline constexpr QColor shade40{0, 0, 0, 102};  // the photo counter, the nearby button over the map
// The QR scanner and the pay password forms.
inline constexpr QColor scanMask = shade40;  // the dimmed camera picture around the scan square
inline constexpr QColor scanMenu{0, 0, 0, 153};  // the scanner's bottom menu
inline constexpr QColor cameraGround{211, 211, 211};  // the scanner before a frame arrives
// The map search and draw-to-search.
inline constexpr QColor mapBubble{237, 36, 44, 230};  // district and city bubbles
inline constexpr QColor nearbyCircle{255, 80, 80};  // the nearby circle's edge
inline constexpr QColor nearbyCircleFill{255, 80, 80, 51};
inline constexpr QColor drawnShape{0, 0, 255};  // a drawn shape's edge and the ink drawing it
inline constexpr QColor drawnShapeFill{0, 0, 255, 51};

// The offers.
inline constexpr QColor offerButton{250, 54, 75};  // buy, rush and sign-up buttons of the offer pages
inline constexpr QColor offerWaiting{191, 191, 191};  // a flash sale's button before it opens, a done sign-up
inline constexpr QColor offerLeft{251, 90, 104};  // a coupon's number left
inline constexpr QColor offerCover{242, 242, 242};  // over an offer page while its detail loads
// Orders and payment.
inline constexpr QColor submit{255, 102, 102};  // an order form's submit button while it may be sent
inline constexpr QColor submitOff{204, 204, 204};  // the same, off (the agreement unticked, or paying)
inline constexpr QColor choiceTitle{249, 249, 249};  // the title bar of an order form's choice list
inline constexpr QColor choiceVeil = shade40;  // under an order form's choice list
// The viewing car and the viewing bus.
inline constexpr QColor formHint{179, 179, 179};  // the booking form's placeholders and its unchosen time
inline constexpr QColor sexSwitchOn{242, 109, 95};  // the booking form's sex switch while on (女)
inline constexpr QColor bookingSubmit = tagOffer;  // the booking form's submit button
inline constexpr QColor pickerGround{0, 0, 0, 26};  // under the pick-up time wheels
inline constexpr QColor signUpPanel{240, 240, 240};  // the trip list's inline sign-up form
inline constexpr QColor busDim{51, 51, 51, 128};  // under the bus application pop-up
inline constexpr QColor consultantHeader = offerCover;  // the consultant list's count line

// The housekeeper feed.
inline constexpr QColor keeperGround = toolbar;  // under the feed
inline constexpr QColor keeperBox = cellBorder;  // a header's left box, an assistant row's card
inline constexpr QColor keeperCard = toolbarLine;  // the entry cards' edges
inline constexpr QColor keeperCount = price;  // an unread count's ground, the sign-in prompt's heading
inline constexpr QColor keeperAction = orange;  // the entry cards' captions and the sign-in button
inline constexpr QColor keeperDelegationBand{255, 159, 28};  // the delegation prompt's banner
inline constexpr QColor keeperCarBand{45, 179, 122};  // the viewing bus's banner
inline constexpr QColor keeperTestBand{61, 139, 242};  // the house test's banner
// The housekeeper's screens.
inline constexpr QColor consult{253, 138, 38};  // the adviser page's "在线咨询"
inline constexpr QColor callAdviser{252, 82, 85};  // the adviser page's "致电分析师"
inline constexpr QColor consultBar{251, 92, 94};  // the delegation list's "咨询我的分析师"
inline constexpr QColor shareReport{255, 91, 91};  // the report page's share strip
inline constexpr QColor bannerGround{255, 233, 208};  // the delegation list's red-packet banner (in orange)

// The chat.
inline constexpr QColor chatGround{248, 246, 247};  // under a conversation's bubbles
inline constexpr QColor faceBoard{236, 236, 236};  // the emoji board
inline constexpr QColor chatSegment = action;  // the conversation list's 最近/历史 choice
inline constexpr QColor notSent = price;  // a message that did not reach the chat server
inline constexpr QColor notSentGround{255, 238, 236};  // the strip that says why it did not
// The calculator and its result.
inline constexpr QColor resultGround{242, 242, 242};  // under the calculation result
inline constexpr QColor collapsibleValue{0, 0, 255};  // the values of the result's collapsible list

// The housekeeper's message cells.
inline constexpr QColor stepDone = red;  // a delegation's steps done and current, their segments
inline constexpr QColor stepToCome{170, 170, 170};  // steps still to come, their titles and segments
inline constexpr QColor noteGround{247, 247, 247};  // tag boxes, the adviser's greeting bubble
inline constexpr QColor sentBubble{109, 194, 63};  // the user's own question
inline constexpr QColor reportTitle{14, 14, 14};  // "找房报告详情"
inline constexpr QColor recommendTitle{64, 64, 64};  // "最适合您的楼盘推荐"
inline constexpr QColor timePill{204, 204, 204};  // under a message's time

// Red packets.
inline constexpr QColor feedGround = toolbar;  // under the red-packet messages and my red packets
inline constexpr QColor redPacket{233, 76, 64};  // a block's heading, grab and apply buttons
inline constexpr QColor redPacketOff{191, 191, 191};  // a grabbed or applied red packet's button
inline constexpr QColor redPacketBox{250, 246, 240};  // under a notice's activity
inline constexpr QColor redPacketFrame = toolbarLine;  // my red packets' card frame (#c0c0c0)
inline constexpr QColor shareDetailButton{134, 193, 238};  // a prize share's project button
// An owned red packet's use state: its word in the row and its use button's title.
inline constexpr QColor redPacketGranted{91, 177, 77};  // "申请成功" (#5bb14d)
inline constexpr QColor redPacketProcessing{77, 134, 210};  // "处理中" (#4d86d2)
inline constexpr QColor redPacketRefused = orange;  // "未通过" (#ff8a00)
inline constexpr QColor redPacketSpent = toolbarLine;  // "已过期", "已使用", "兑换中" (#c0c0c0)
inline constexpr QColor redPacketPlain = detail;  // "使用", "已兑换" (#646464)

// The decorative views.
inline constexpr QColor fireworkSpark{128, 128, 128, 128};  // a burst's sparks, half-tinted

// Colours given in fractions of full intensity, kept exactly so (functions, so that other files'
// constants may be made from them at start-up).
inline QColor popupVeil()
{
    return kit::rgbF(0.2, 0.2, 0.2, 0.3);
}  // behind the pop-up choice list
inline QColor paleLine()
{
    return kit::rgbF(0.9, 0.9, 0.9);
}  // the pop-up list's lines, the facts' row lines, the comment bar's frames
inline QColor inputBorder()
{
    return kit::rgbF(0.8, 0.8, 0.8);
}  // the message bar's text box
inline QColor progressTrack()
{
    return kit::rgbF(0, 0, 0, 0.7);
}  // the photo browser's loading ring, and the plate under its failure text
inline QColor switchTrack()
{
    return kit::rgbF(0.89, 0.89, 0.89);
}  // the animated switch
inline QColor switchOn()
{
    return kit::rgbF(0.30, 0.85, 0.39);
}
inline QColor switchBorder()
{
    return kit::rgbF(0.89, 0.89, 0.91);
}
inline QColor switchShadow()
{
    return kit::rgbF(0.5, 0.5, 0.5);
}
inline QColor switchOffText()
{
    return kit::rgbF(1.0 / 3, 1.0 / 3, 1.0 / 3);
}
}  // namespace Colour

// Fonts.
namespace Font {
inline QFont navigationTitle()
{
    return kit::Font::boldSystem(20);
}
inline QFont articleTitle()
{
    return kit::Font::boldSystem(18);
}  // the article page's shorter bar title
inline QFont searchBox()
{
    return kit::Font::boldSystem(13);
}
inline QFont filterTab()
{
    return kit::Font::system(14);
}
inline QFont tabItem()
{
    return kit::Font::system(11);
}
inline QFont barButton()
{
    return kit::Font::system(15);
}
inline QFont heading()
{
    return kit::Font::boldSystem(15);
}

// Text roles: the face each kind of text wears. A role has a usual size; a screen whose layout
// gives another size names it (the sizes are the screens' own and stay as they are). A height
// measured from a text is measured with the role its layout draws it in.
inline QFont body(double size = 14)
{
    return kit::Font::system(size);
}  // rows, values, messages, what an input shows
inline QFont strong(double size = 15)
{
    return kit::Font::boldSystem(size);
}  // body text in bold: a chosen value, a name in a row
inline QFont caption(double size = 12)
{
    return kit::Font::system(size);
}  // notes, dates, counts, hints under or beside a value
inline QFont title(double size = 16)
{
    return kit::Font::boldSystem(size);
}  // a block's or a card's heading, a project's name, a pop-up's title
inline QFont button(double size = 15)
{
    return kit::Font::system(size);
}  // a button's title
inline QFont boldButton(double size = 15)
{
    return kit::Font::boldSystem(size);
}  // an action button's title in bold
inline QFont price(double size = 15)
{
    return kit::Font::system(size);
}  // prices, totals and amounts
inline QFont boldPrice(double size = 15)
{
    return kit::Font::boldSystem(size);
}  // a price or amount that leads its row
inline QFont figure(double size = 24)
{
    return kit::Font::boldSystem(size);
}  // a big number: a balance, a countdown, a score
}  // namespace Font

// Metrics, in points.
namespace Metric {
inline constexpr double navigationBarBottom = 64;  // status bar and navigation bar
inline constexpr double titleWidth = 200;  // a bar title label
inline constexpr double titleHeight = 44;
inline constexpr double rowHeight = 44;
inline constexpr double hairline = 0.5;
inline constexpr double barEdgeInset = 8;  // what a bar keeps clear at the screen's edges
}  // namespace Metric

// Text styles: the font, colour and alignment of a label's text. `text(size, colour)` is the
// plain system font at that size.
struct TextStyle {
    QFont font = kit::Font::system(17);
    QColor colour = Colour::black;
    Qt::Alignment alignment = Qt::AlignLeft;
};
inline TextStyle text(double size, const QColor& colour = Colour::black, Qt::Alignment alignment = Qt::AlignLeft)
{
    return TextStyle{Font::body(size), colour, alignment};
}

// Tab looks: how a row of tabs (TabStrip) wears its titles and the underline under the chosen tab.
// Where the tabs and the underline lie follows from the strip's frame: the underline runs along the
// strip's foot, the tabs fill the height above it. Each screen-area folder names its strips' looks
// beside its text styles.
struct TabLook {
    QFont font = Font::button();
    QColor title;
    QColor chosenTitle;
    // Each tab's own ground (none by default).
    QColor tabGround;
    QColor underline;
    double underlineHeight = 2;
    // Room between the tabs and the underline; negative lays the underline over the tabs' foot.
    double underlineGap = 0;
    // The underline's width under each tab in turn, centred under it; past the list, or at 0, as
    // wide as the tab.
    std::vector<double> underlineWidths;
    // A line across the whole row, where the underline runs (none by default).
    QColor baseLine;
};

// Every label of the app: a clear label of `style` showing `text`, added to `parent` when one is
// given.
kit::Label* label(kit::View* parent, const QRectF& frame, const TextStyle& style, const QString& text = QString());

// A button's title in `font` (and `colour` for its normal state when given): every button's text
// goes through here, as every label's goes through label().
void buttonTitle(kit::Button* button, const QFont& font);
void buttonTitle(kit::Button* button, const QFont& font, const QColor& colour);

// The bar title every screen shows: a clear label, bold 20, in the title colour, centred.
// `width` is the label's own (the bar centres it); `font` for the few screens with another size.
kit::Label* titleLabel(const QString& text, double width = Metric::titleWidth,
                       const QFont& font = Font::navigationTitle());

// How a pushed screen's bar differs from the plain one (a bold 20 title 200 points wide, the
// chevron popping the screen).
struct PushedBar {
    double titleWidth = Metric::titleWidth;
    QFont titleFont = Font::navigationTitle();
    // A view of the screen's own in the bar's middle (a search box) instead of the title label;
    // the navigation item owns it from then on.
    kit::View* titleView = nullptr;
    // What the back button does instead of popping the screen; it runs only while the screen lives.
    std::function<void(kit::Button*)> back;
    // The back button: the chevron at `backSize`, or the word "返回" in a button of that size, on the
    // pictures named (none: a plain titled button); or no back button, for a screen that may be
    // the first of its stack; or an empty button of `backSize` that does nothing, for a screen that
    // draws its own back in its page and keeps the bar's away.
    enum class Back { Chevron, Words, None, Empty };
    Back backLook = Back::Chevron;
    QSizeF backSize{20, 30};
    QString backPicture;
    QString backPicturePressed;

    // The back button in words: "返回" in a button 50 by 30, where the word fits whole, on the
    // pictures named (none: the word alone). Every screen whose back button says "返回" starts its
    // bar here.
    static constexpr QSizeF kWordsBackSize{50, 30};
    static PushedBar wordsBack(const QString& picture = QString(), const QString& picturePressed = QString());
};

// Dresses a pushed screen's navigation item: the title label, the back button (which pops the
// screen) and the bar picture. The screen's `title` is set too, so the bar and the analytics see it.
// A screen dressed again (a new title) replaces the old title view, and a bar already showing the
// screen shows the new dress at once.
void dressPushedScreen(kit::ViewController* screen, const QString& title, double titleWidth = Metric::titleWidth);
void dressPushedScreen(kit::ViewController* screen, const QString& title, const PushedBar& bar);

// The navigation bar's background picture, and that picture put on the bar the screen sits in
// (when it sits in one yet).
kit::Image barPicture();
void applyBarPicture(kit::ViewController* screen);

// A screen whose content is still to come: the page ground and the bar as above.
void dressShell(kit::ViewController* screen, const QString& title);
// The first screen of a tab: the page ground, the title label and the bar picture, no back button.
void dressTabRoot(kit::ViewController* screen, const QString& title);

}  // namespace AppStyle
