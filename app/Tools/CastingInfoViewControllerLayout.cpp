/*
 * Builds the table of the trip screen with its two possible headers, the facts with two buttons
 * and the sign-up form, and stores the widgets in the controller's outlets. Both headers draw the
 * same seven facts through one helper, each into its own set of labels. Heights are worked out
 * from the number of facts, so an added one has to be counted in the 7 below as well.
 */
#include "Tools/CastingInfoViewController.h"

#include "AppShell/Style/AppStyle.h"
#include "AppShell/Style/Page.h"
#include "Tools/ToolsStyle.h"

namespace {

constexpr double kFactHeight = 22;

// Seven lines of "caption value" from `y`; the value labels go to `values` in order.
void castingFacts(kit::View* parent, double y, double width, const std::vector<QPointer<kit::Label>*>& values)
{
    // The order here is the order of `values`: the caller must pass one outlet for each caption,
    // seven now, since the loop indexes by caption and does not check the length.
    static const QStringList captions{QStringLiteral("线路特色:"),  QStringLiteral("最高优惠:"),
                                      QStringLiteral("楼盘均价:"),  QStringLiteral("所属区域:"),
                                      QStringLiteral("联系电话:"),  QStringLiteral("集合时间:"),
                                      QStringLiteral("已报名人数:")};
    for (int i = 0; i < captions.size(); ++i) {
        // From y = 10 the facts start at 10, 32 and so on to 142, and the last ends at 164.
        const double top = y + i * kFactHeight;
        // The second fact, the offer, has a value style of its own.
        AppStyle::label(parent, QRectF(10, top, 80, kFactHeight), ToolsStyle::tripFactCaption(), captions[i]);
        *values[static_cast<size_t>(i)] = AppStyle::label(parent, QRectF(90, top, width - 100, kFactHeight),
                                                          i == 1 ? ToolsStyle::tripOffer() : ToolsStyle::tripFact());
    }
}

kit::Button* castingInfoButton(kit::View* parent, const QRectF& frame, const QString& title, const QColor& ground)
{
    auto* button = new kit::Button(frame);
    AppStyle::buttonTitle(button, ToolsStyle::tripButton().font, ToolsStyle::tripButton().colour);
    button->setTitle(title);
    button->setBackgroundColor(ground);
    button->setCornerRadius(3);
    parent->addSubview(button);
    return button;
}

kit::TextField* castingInfoField(kit::View* parent, double y, double width, const QString& caption,
                                 const QString& placeholder)
{
    // Caption and field use the same columns as the facts, 10 and 90, so the form lines up under
    // them.
    AppStyle::label(parent, QRectF(10, y, 80, 30), ToolsStyle::tripFormText(), caption);
    auto* field = new kit::TextField(QRectF(90, y, width - 100, 30));
    field->setFont(ToolsStyle::tripFormText().font);
    field->setBackgroundColor(AppStyle::Colour::white);
    field->setBorder(AppStyle::Metric::hairline, AppStyle::Colour::hairline);
    field->setPlaceholder(placeholder);
    parent->addSubview(field);
    return field;
}

}  // namespace

void buildCastingInfoViewController(CastingInfoViewController* c)
{
    const QRectF page = AppStyle::Page::frame();
    const double width = page.width();
    kit::View* root = AppStyle::Page::root(AppStyle::Colour::page, AppStyle::Page::Stretch::No);
    c->tableView_ = new kit::TableView(page);
    // Put on the screen once the facts have arrived.
    c->tableView_->setHidden(true);
    root->addSubview(c->tableView_);

    // 10 + 7 * 22 = 164. The header is then 224 high: its buttons run from 174 to 214 and leave 10
    // below.
    const double factsBottom = 10 + 7 * kFactHeight;
    auto* header = new kit::View(QRectF(0, 0, width, factsBottom + 60));
    header->setBackgroundColor(AppStyle::Colour::white);
    castingFacts(
        header, 10, width,
        {&c->feature_, &c->favorable_, &c->averagePrice_, &c->district_, &c->phone_, &c->setTime_, &c->personNumber_});
    // Two buttons with 10 at the sides and between them: at a width of 320 each is 145 wide, from
    // 10 to 155 and from 165 to 310.
    const double half = (width - 30) / 2;
    c->signUpButton_ = castingInfoButton(header, QRectF(10, factsBottom + 10, half, 40), QStringLiteral("我要报名"),
                                         AppStyle::Colour::red);
    c->mapLine_ = castingInfoButton(header, QRectF(20 + half, factsBottom + 10, half, 40), QStringLiteral("路线地图"),
                                    AppStyle::Colour::offerGroup);
    c->headerView = header;

    // 164 + 108 + 70 = 342: three fields 36 apart start at 170, 206 and 242, and the submit button
    // fills 282 to 326, leaving 16 below.
    auto* signUp = new kit::View(QRectF(0, 0, width, factsBottom + 3 * 36 + 70));
    signUp->setBackgroundColor(AppStyle::Colour::white);
    castingFacts(signUp, 10, width,
                 {&c->feature2_, &c->favorable2_, &c->averagePrice2_, &c->district2_, &c->phone2_, &c->setTime2_,
                  &c->personNumber2_});
    c->signUpUserTextfild_ =
        castingInfoField(signUp, factsBottom + 6, width, QStringLiteral("姓名:"), QStringLiteral("请输入你的姓名"));
    c->userTelTextfild_ = castingInfoField(signUp, factsBottom + 42, width, QStringLiteral("联系电话:"),
                                           QStringLiteral("请输入你的联系电话"));
    c->signUpNumberTextfild_ = castingInfoField(signUp, factsBottom + 78, width, QStringLiteral("报名人数:"),
                                                QStringLiteral("请输入报名人数"));
    c->submit_ = castingInfoButton(signUp, QRectF(10, factsBottom + 118, width - 20, 44), QStringLiteral("提交报名"),
                                   AppStyle::Colour::red);
    c->signUpView_ = signUp;
    // Both belong to the table from the start; the screen swaps which one heads it.
    c->tableView_->setTableHeaderView(signUp);
    c->tableView_->setTableHeaderView(header);
    c->setView(root);
}
