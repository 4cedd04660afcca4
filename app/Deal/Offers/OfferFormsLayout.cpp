// The layouts of the two order forms: the coupon purchase and the flash-sale order.
#include "AppShell/Style/AppStyle.h"
#include "AppShell/Style/Page.h"
#include "AppShell/Widgets/QVSwitch.h"
#include "Deal/Offers/CouponsToBuyController.h"
#include "Deal/Offers/SecondKillDetailViewController.h"
#include "kit/ui/Window.h"
#include "Deal/Offers/OfferText.h"
#include "Deal/Offers/OffersStyle.h"

namespace {

// Height of a form row and the step by which the builders move `y`, so that rows lie edge to edge.
constexpr double kFormRow = 44;

// Sets the screen's view and answers the content view the rows go on; the scroll view comes back
// through `scroll`, which must not be null. `contentHeight` is fixed by the caller and not
// measured, so a form that gains rows needs a larger one: the coupon form's button ends at 468 of
// 520, the flash-sale form's at 772 of 900.
kit::View* formGround(kit::ViewController* screen, kit::ScrollView** scroll, double contentHeight)
{
    kit::View* root = AppStyle::Page::root(AppStyle::Colour::page, AppStyle::Page::Stretch::No);
    kit::ScrollView* s = AppStyle::Page::scroll(root);
    const double width = s->frame().width();
    s->setContentSize(QSizeF(width, contentHeight));
    auto* content = new kit::View(QRectF(0, 0, width, contentHeight));
    s->addSubview(content);
    *scroll = s;
    screen->setView(root);
    return content;
}

// A white row with a caption on the left; answers the row.
kit::View* formRow(kit::View* parent, double y, const QString& caption)
{
    auto* row = new kit::View(QRectF(0, y, parent->frame().width(), kFormRow));
    row->setBackgroundColor(AppStyle::Colour::white);
    parent->addSubview(row);
    AppStyle::label(row, QRectF(10, 0, 80, kFormRow), OffersStyle::formCaption(), caption);
    // The separator lies inside the row, in its last half point, so the next row can start right
    // at `y` + 44 without covering it.
    auto* line = new kit::View(QRectF(0, kFormRow - 0.5, row->frame().width(), 0.5));
    line->setBackgroundColor(AppStyle::Colour::border);
    line->setAttribute(Qt::WA_TransparentForMouseEvents);  // a tap on it is one on the row's field
    row->addSubview(line);
    return row;
}

// The row's input: it covers the whole row, caption included (under it), so a tap anywhere on the row begins
// editing; its text starts right of the caption and stops short of the row's right edge.
kit::TextField* formField(kit::View* row, const QString& placeholder)
{
    // The caption label runs from 10 to 90, so the typed text starts exactly where the caption's
    // frame ends.
    constexpr double kCaption = 90, kRightMargin = 10;
    auto* field = new kit::TextField(QRectF(0, 0, row->frame().width(), kFormRow));
    // The empty side views serve only as padding: they keep the text away from the caption and the
    // right edge while the field itself still spans the row. The mode Always keeps them there
    // during editing too.
    field->setLeftView(new kit::View(QRectF(0, 0, kCaption, kFormRow)));
    field->setLeftViewMode(kit::TextField::ViewMode::Always);
    field->setRightView(new kit::View(QRectF(0, 0, kRightMargin, kFormRow)));
    field->setRightViewMode(kit::TextField::ViewMode::Always);
    field->setPlaceholder(placeholder);
    field->setFont(AppStyle::Font::body());
    row->insertSubview(field, 0);  // under the caption and the separator, which it shows through
    return field;
}

// A plain value starts at 90 like the fields' text and ends 10 before the right edge: in a row 320
// wide it runs from 90 to 310.
kit::Label* formValue(kit::View* row)
{
    return AppStyle::label(row, QRectF(90, 0, row->frame().width() - 100, kFormRow), OffersStyle::formValue());
}

// A figure's value with its unit at the row's right edge, in the muted grey of the room number's units.
kit::Label* formFigure(kit::View* row, const QString& unit, const AppStyle::TextStyle& style = OffersStyle::formValue())
{
    // Both frames are measured from the right edge. In a row 320 wide the unit takes 250 to 310
    // and the value 90 to 240, which leaves 10 between them.
    const double width = row->frame().width();
    AppStyle::label(row, QRectF(width - 70, 0, 60, kFormRow), OffersStyle::formUnit(), unit);
    return AppStyle::label(row, QRectF(90, 0, width - 170, kFormRow), style);
}

// The look follows the selected state: each state has its own image and title colour, so callers
// change only setSelected. No tap is handled here, so the box does not toggle by anything set up
// in this function.
kit::Button* tickBox(kit::View* parent, const QRectF& frame, const QString& title)
{
    auto* box = new kit::Button(frame);
    AppStyle::buttonTitle(box, OffersStyle::tick().font);
    box->setImage(kit::Image::named(QStringLiteral("choose")));
    box->setImage(kit::Image::named(QStringLiteral("choosed")), kit::Control::Selected);
    box->setTitle(title);
    box->setTitleColor(OffersStyle::tick().colour);
    box->setTitleColor(AppStyle::Colour::black, kit::Control::Selected);
    parent->addSubview(box);
    return box;
}

// The width comes from the parent, with 10 left free on each side; only `y` is the caller's
// choice.
kit::Button* mainButton(kit::View* parent, double y, const QString& title)
{
    auto* button = new kit::Button(QRectF(10, y, parent->frame().width() - 20, 40));
    AppStyle::buttonTitle(button, OffersStyle::mainButton().font, OffersStyle::mainButton().colour);
    button->setTitle(title);
    button->setBackgroundColor(AppStyle::Colour::offerButton);
    button->setCornerRadius(4);
    parent->addSubview(button);
    return button;
}

kit::Button* linkButton(kit::View* parent, const QRectF& frame, const QString& title)
{
    auto* button = new kit::Button(frame);
    AppStyle::buttonTitle(button, OffersStyle::rulesLink().font, OffersStyle::rulesLink().colour);
    button->setTitle(title);
    parent->addSubview(button);
    return button;
}

// The flash sale's room: its project, its place (building, unit, floor, number), areas and prices.
// Answers the y under it.
double buildSecondKillRoom(SecondKillDetailViewController* screen, kit::View* content, double y)
{
    // The outlets hold just the value labels, since the captions keep their text.
    screen->_label_houseName = formValue(formRow(content, y, QStringLiteral("楼盘")));
    y += kFormRow;
    kit::View* place = formRow(content, y, QStringLiteral("房号"));
    // The two helpers split the row: `part` answers an empty label for an outlet, while `unit`
    // writes a fixed word that nobody needs to reach later.
    const auto part = [place](double x, double w) {
        return AppStyle::label(place, QRectF(x, 0, w, kFormRow), OffersStyle::roomPart());
    };
    const auto unit = [place](double x, double w, const QString& text) {
        AppStyle::label(place, QRectF(x, 0, w, kFormRow), OffersStyle::roomPartWord(), text);
    };
    // The places are fixed, with 2 points between neighbours: the first number takes 90 to 114,
    // its word 116 to 132, the next number starts at 134, and the last word ends at 300. A longer
    // number does not push the rest aside, so widening one part means moving all that follow.
    screen->_label_houseFloor = part(90, 24);
    unit(116, 16, QStringLiteral("栋"));
    screen->_label_houseNum = part(134, 20);
    unit(156, 30, QStringLiteral("单元"));
    screen->_label_houseFloorm = part(188, 24);
    unit(214, 16, QStringLiteral("层"));
    screen->_label_houseRoomNUm = part(232, 50);
    unit(284, 16, QStringLiteral("室"));
    y += kFormRow;
    screen->_label_buildSize = formFigure(formRow(content, y, QStringLiteral("建筑面积")), QStringLiteral("㎡"));
    y += kFormRow;
    screen->_label_indoorSize = formFigure(formRow(content, y, QStringLiteral("套内面积")), QStringLiteral("㎡"));
    y += kFormRow;
    screen->_label_buildSizePrice = formFigure(formRow(content, y, QStringLiteral("原单价")), QStringLiteral("元/㎡"));
    y += kFormRow;
    screen->_label_price =
        formFigure(formRow(content, y, QStringLiteral("原价")), QStringLiteral("元"), OffersStyle::formOldPrice());
    y += kFormRow;
    screen->_label_secondKillPrice =
        formFigure(formRow(content, y, QStringLiteral("秒杀价")), QStringLiteral("元"), OffersStyle::formPrice());
    y += kFormRow;
    screen->_label_totalPrice =
        formFigure(formRow(content, y, QStringLiteral("总价")), QStringLiteral("元"), OffersStyle::formPrice());
    // `y` still stands at the top of the last row here, so its height is added along with a gap of
    // 10. Starting from 10, the eight rows end at 362 and the answer is 372.
    return y + kFormRow + 10;
}

}  // namespace

void buildCouponsToBuyController(CouponsToBuyController* screen)
{
    kit::ScrollView* scroll = nullptr;
    kit::View* content = formGround(screen, &scroll, 520);
    screen->mainScrollView = scroll;
    const double width = content->frame().width();
    // The head ends at 10 + 178 = 188, which leaves 12 before the first row at 200. Its height and
    // that `y` are set separately, so a taller head needs both changed.
    auto* head = new kit::View(QRectF(0, 10, width, 178));
    head->setBackgroundColor(AppStyle::Colour::white);
    content->addSubview(head);
    screen->preferentialTitleLabel =
        AppStyle::label(head, QRectF(10, 12, width - 20, 84), {AppStyle::Font::heading(), AppStyle::Colour::title});
    // The title's frame of 84 is meant for these three lines, and the unit price starts at 112,
    // below its end at 96.
    screen->preferentialTitleLabel->setNumberOfLines(3);
    screen->label_singlePrice = AppStyle::label(head, QRectF(10, 112, width - 20, 20), OffersStyle::couponUnitPrice());
    screen->label_total = AppStyle::label(head, QRectF(10, 142, width - 20, 20), OffersStyle::formPrice());

    // From here `y` runs down the form: the four rows start at 200, 244, 288 and 332, the
    // agreement line at 388 and the buy button at 428.
    double y = 200;
    screen->userName = formField(formRow(content, y, QStringLiteral("姓名")), QStringLiteral("请输入购买人姓名"));
    y += kFormRow;
    screen->phoneNumber = formField(formRow(content, y, QStringLiteral("手机号码")), QStringLiteral("请输入手机号码"));
    screen->phoneNumber->setKeyboardType(kit::KeyboardType::PhonePad);
    y += kFormRow;
    kit::View* typeRow = formRow(content, y, QStringLiteral("证件类型"));
    // The type is a button, not a field, as it is chosen from a list and not typed. It is 30 high,
    // so 7 above and below centre it in the row.
    auto* type = new kit::Button(QRectF(90, 7, 120, 30));
    AppStyle::buttonTitle(type, OffersStyle::certificateType().font, OffersStyle::certificateType().colour);
    type->setTitle(QStringLiteral("身份证"));
    type->setBackgroundColor(AppStyle::Colour::page);
    type->setCornerRadius(3);
    typeRow->addSubview(type);
    screen->btn_type = type;
    y += kFormRow;
    screen->userIdCode = formField(formRow(content, y, QStringLiteral("证件号码")), QStringLiteral("请输入证件号码"));
    y += kFormRow + 12;
    screen->btn_agree = tickBox(content, QRectF(10, y, 150, 26), QStringLiteral("我已阅读并同意"));
    // The form opens with the agreement ticked. The rules link beside it is a button of its own,
    // so opening the rules does not touch the tick.
    screen->btn_agree->setSelected(true);
    screen->btn_rules = linkButton(content, QRectF(160, y, 110, 26), QStringLiteral("《优惠券规则》"));
    y += 40;
    screen->btn_buyNow = mainButton(content, y, QStringLiteral("立即购买"));
    // A form: a tap beside a field ends its editing, and the keyboard shows the buy button with the
    // field being typed in.
    scroll->endsEditingOnTap = true;
    // Has to follow the creation of the button: set any earlier, it would take an outlet that is
    // still empty.
    scroll->formMainButton = screen->btn_buyNow;
}

PopTableView* buildCertificateChoice(CouponsToBuyController* screen)
{
    // A veil over the whole screen, not a page: the list sits in its middle.
    const QSizeF size = kit::Window::screenSize();
    // The names come from the same list that the flash-sale form makes its tick boxes from, so
    // both forms offer the same types.
    auto* pop = new PopTableView(QRectF(0, 0, size.width(), size.height()), OfferText::certificateTypes(),
                                 QStringLiteral("证件类型"));
    // Needs the screen's view, so the form must have been built before. Being added last, the veil
    // lies above the form.
    screen->view()->addSubview(pop);
    return pop;
}

void buildSecondKillDetailViewController(SecondKillDetailViewController* screen)
{
    kit::ScrollView* scroll = nullptr;
    kit::View* content = formGround(screen, &scroll, 900);
    screen->_itemScrollView = scroll;
    const double width = content->frame().width();
    // The room's figures come first and answer where the input rows begin, so rows added to the
    // room move the whole rest of the form down.
    double y = buildSecondKillRoom(screen, content, 10);

    screen->_txt_buyPerson = formField(formRow(content, y, QStringLiteral("购买人")), QStringLiteral("请输入姓名"));
    y += kFormRow;
    screen->_txt_tel = formField(formRow(content, y, QStringLiteral("电话")), QStringLiteral("请输入手机号码"));
    y += kFormRow;
    kit::View* types = formRow(content, y, QStringLiteral("证件类型"));
    const QStringList names = OfferText::certificateTypes();
    // One place and width for each certificate type, fitted to the names: the boxes take 86 to
    // 158, 160 to 220 and 222 to 316. The loop runs over the names, so there may be no more of
    // them than the three entries here; a fourth needs its own numbers.
    const double lefts[] = {86, 160, 222};
    const double widths[] = {72, 60, 94};
    for (int i = 0; i < names.size(); ++i) {
        kit::Button* choice = tickBox(types, QRectF(lefts[i], 9, widths[i], 26), names.at(i));
        // Just the first type starts ticked, so the form opens with exactly one choice.
        choice->setSelected(i == 0);
        // The buttons are kept in the order of the names, so an index into `typeButtons` is also
        // the index of its type.
        screen->typeButtons.append(choice);
    }
    y += kFormRow;
    screen->_txt_cardNum = formField(formRow(content, y, QStringLiteral("证件号码")), QStringLiteral("请输入证件号码"));
    y += kFormRow;
    screen->_txt_address = formField(formRow(content, y, QStringLiteral("地址")), QStringLiteral("请输入联系地址"));
    y += kFormRow;
    kit::View* sexRow = formRow(content, y, QStringLiteral("性别"));
    // The outlet holds the whole row, not the switch, which has its own outlet below.
    screen->_view_write = sexRow;
    // On is female, the form's starting choice.
    auto* sex = new QVSwitch(QRectF(width - 64 - 50, 7, 50, 28));
    sex->setIsRounded(true);
    sex->setOnColor(AppStyle::Colour::red);
    sex->setInactiveColor(AppStyle::Colour::border);
    sex->setOnTitle(QStringLiteral("女"));
    sex->setOffTitle(QStringLiteral("男"));
    sex->setOn(true);
    sexRow->addSubview(sex);
    screen->sexSwitch = sex;
    y += kFormRow;
    kit::View* pay = formRow(content, y, QStringLiteral("支付方式"));
    screen->_btn_online = tickBox(pay, QRectF(90, 9, 100, 26), QStringLiteral("在线支付"));
    // Online payment is the starting choice, and the offline box stays unticked. This sets only
    // the start: nothing here unticks one box when the other is ticked.
    screen->_btn_online->setSelected(true);
    screen->_btn_offline = tickBox(pay, QRectF(195, 9, 100, 26), QStringLiteral("线下支付"));
    y += kFormRow + 12;
    screen->_btn_choose = tickBox(content, QRectF(10, y, 150, 26), QStringLiteral("我已阅读并同意"));
    screen->_btn_choose->setSelected(true);
    screen->_btn_rules = linkButton(content, QRectF(160, y, 110, 26), QStringLiteral("《购房规则》"));
    y += 40;
    screen->_btn_next = mainButton(content, y, QStringLiteral("下一步"));

    // Comes after all the fields are built, because the loop below takes their pointers as they
    // stand at that moment. The loop gives Done to all four fields, the phone number included,
    // while the phone pad is for that one alone.
    screen->_txt_tel->setKeyboardType(kit::KeyboardType::PhonePad);
    for (kit::TextField* field : {screen->_txt_buyPerson.data(), screen->_txt_tel.data(), screen->_txt_cardNum.data(),
                                  screen->_txt_address.data()})
        field->setReturnKeyType(kit::ReturnKeyType::Done);
    // A tap outside the field puts the keyboard away; the keyboard shows the next button with the field.
    scroll->endsEditingOnTap = true;
    // Set at the end, when `_btn_next` already points to the button made above.
    scroll->formMainButton = screen->_btn_next;
}
