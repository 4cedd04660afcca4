/*
 * Builds the views of a calculator screen with a mortgage page and a tax page, and hands the
 * controller pointers to the parts it has to drive. buildFangDaiViewController makes both
 * scrolling pages, three loan forms lying on one another, two tab bars, and a hidden value list
 * over a shade. The tax form is made apart by buildShuiFeiForm, which can run repeatedly but needs
 * the tax page to exist first. The small helpers add their views to the given parent, and those
 * that return a view leave it to the caller to store.
 */
#include "AppShell/Style/AppStyle.h"
#include "AppShell/Style/Page.h"
#include "Tools/FangDaiViewController.h"
#include "kit/foundation/Guarded.h"
#include "kit/ui/GestureRecognizer.h"
#include "kit/ui/Keyboard.h"
#include "kit/ui/Image.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/Window.h"
#include "Tools/ToolsStyle.h"

#include <array>

namespace {

// In the kind bar the row of 47 is followed by a separator at 47, which leaves a last point of
// white below the line.
constexpr double kBarHeight = 49;
constexpr double kRow = 47;

// Built on the first call rather than at program start, and kept from then on, so callers may hold
// the reference.
const AppStyle::TextStyle& captionStyle()
{
    static const AppStyle::TextStyle style = ToolsStyle::calculatorCaption();
    return style;
}

void separator(kit::View* parent, double y, double width)
{
    auto* line = new kit::View(QRectF(10, y, width - 20, 1));
    line->setBackgroundColor(AppStyle::Colour::paleLine());
    parent->addSubview(line);
}

kit::View* whitePanel(kit::View* parent, const QRectF& frame)
{
    auto* panel = new kit::View(frame);
    panel->setBackgroundColor(AppStyle::Colour::white);
    parent->addSubview(panel);
    return panel;
}

// An amount in 万元: the red field on its underline, and the unit beside it.
kit::TextField* amountField(kit::View* parent, const QRectF& frame)
{
    auto* field = new kit::TextField(frame);
    field->setBorderStyle(kit::TextField::BorderStyle::None);
    field->setBackgroundColor(AppStyle::Colour::clear);
    field->setKeyboardType(kit::KeyboardType::DecimalPad);
    field->setTextColor(AppStyle::Colour::red);
    field->setTextAlignment(Qt::AlignCenter);
    parent->addSubview(field);
    auto* underline = new kit::ImageView(kit::Image::named(QStringLiteral("FangDai_input")));
    // QRectF gives true edges, so a frame of (100, 11, 80, 22) puts the underline at y 33 and the
    // unit at x 180.
    underline->setFrame(QRectF(frame.left(), frame.bottom(), frame.width(), 3));
    parent->addSubview(underline);
    AppStyle::label(parent, QRectF(frame.right(), frame.center().y() - kRow / 2, 40, kRow),
                    ToolsStyle::calculatorText(), QStringLiteral("万元"));
    return field;
}

// A row that opens a value list: its label, the clear button over it tagged for its list, and
// the arrow at the right.
kit::Label* listRow(FangDaiViewController* controller, kit::View* parent, const QRectF& labelFrame,
                    const QRectF& buttonFrame, int tag, const QString& arrow, const QSizeF& arrowSize)
{
    kit::Label* label = AppStyle::label(parent, labelFrame, ToolsStyle::calculatorText());
    // Added after the label, so the button lies on top of it and takes the taps over its whole
    // frame, which may be wider than the label.
    auto* button = new kit::Button(buttonFrame);
    button->setBackgroundColor(AppStyle::Colour::clear);
    // The tag tells the row buttons apart, since all of them end up in the one listButtons
    // collection.
    button->setTag(tag);
    parent->addSubview(button);
    // Buttons are appended in building order: commercial term, commercial rate, provident term,
    // combined term, combined rate.
    controller->listButtons.emplace_back(button);
    auto* mark = new kit::ImageView(kit::Image::named(arrow));
    // The arrow is measured from the parent's right edge, so the parent needs its final width
    // before this call. A row at 49 with a height of 47 has its middle at 72.5, and an arrow 8
    // high starts at 68.5.
    mark->setFrame(QRectF(parent->frame().width() - 42, labelFrame.center().y() - arrowSize.height() / 2,
                          arrowSize.width(), arrowSize.height()));
    parent->addSubview(mark);
    return label;
}

kit::Button* computeButton(kit::View* parent, double y, double width)
{
    auto* button = new kit::Button(QRectF(10, y, width - 20, 42));
    button->setBackgroundImage(kit::Image::named(QStringLiteral("btn_red_n")));
    button->setBackgroundImage(kit::Image::named(QStringLiteral("btn_red_p")), kit::Control::Selected);
    button->setBackgroundImage(kit::Image::named(QStringLiteral("btn_red_p")), kit::Control::Highlighted);
    button->setTitle(QStringLiteral("开始计算"));
    button->setTitleColor(AppStyle::Colour::white);
    parent->addSubview(button);
    return button;
}

void buildKindBars(FangDaiViewController* controller, kit::View* page, double width)
{
    kit::View* kinds = whitePanel(page, QRectF(0, 15, width, kBarHeight));
    AppStyle::label(kinds, QRectF(0, 0, 80, kRow), captionStyle(), QStringLiteral("  贷款类别"));
    // The kinds a quarter of the screen each, right of the caption.
    auto* kindTabs = new TabStrip(QRectF(80, 0, width / 4 * 3, kRow),
                                  {QStringLiteral("商贷"), QStringLiteral("公积金"), QStringLiteral("组合")},
                                  ToolsStyle::loanKindTabs());
    kinds->addSubview(kindTabs);
    controller->kindTabs = kindTabs;
    separator(kinds, kRow, width);

    // Starts at 64, exactly where the kind bar ends (15 + 49), so the two read as one block.
    kit::View* methods = whitePanel(page, QRectF(0, 64, width, kBarHeight));
    AppStyle::label(methods, QRectF(0, 0, 80, kRow), captionStyle(), QStringLiteral("  还款方式"));
    auto* methodTabs =
        new TabStrip(QRectF(80, 0, width - 80, kRow), {FangDaiModel::kEqualInstalments, FangDaiModel::kEqualPrincipal},
                     ToolsStyle::repaymentTabs());
    methods->addSubview(methodTabs);
    controller->methodTabs = methodTabs;
    controller->kindBar = kinds;
    controller->methodBar = methods;
    // Over everything on the page: it stays at the top when the page scrolls.
    page->bringSubviewToFront(kinds);
}

// The commercial and the provident form: an amount, a term from a list and a rate, which the
// commercial form picks from a list and the provident form shows fixed.
void buildSingleLoanForm(FangDaiViewController* controller, kit::View* form, double width, bool provident)
{
    // As wide as the screen: a view here shows nothing of its subviews past its own edges, and the
    // panel and the button are as wide as the screen.
    auto* inner = new kit::View(QRectF(0, 8, width, 368));
    form->addSubview(inner);
    kit::View* panel = whitePanel(inner, QRectF(0, 0, width, 147));
    // From the second row on, the commercial captions sit 3 lower than the provident ones (50 and
    // 97 against 47 and 94), while the separators at 48 and 96 are the same for both.
    const std::array<double, 3> captionTops =
        provident ? std::array<double, 3>{0, 47, 94} : std::array<double, 3>{0, 50, 97};
    const QStringList captions{QStringLiteral("  贷款总额"), QStringLiteral("  按揭年限"),
                               QStringLiteral("  贷款利率")};
    for (int i = 0; i < captions.size(); ++i)
        AppStyle::label(panel, QRectF(0, captionTops.at(i), 80, kRow), captionStyle(), captions.at(i));
    separator(panel, 48, width);
    separator(panel, 96, width);
    kit::TextField* amount = amountField(panel, QRectF(100, 11, 80, 22));
    // The button is wider than the label and runs to the right edge, so a tap on the arrow counts
    // too.
    kit::Label* term = listRow(controller, panel, QRectF(100, 49, 150, kRow), QRectF(100, 49, width - 100, kRow),
                               provident ? FangDaiModel::ProvidentTerm : FangDaiModel::CommercialTerm,
                               QStringLiteral("FangDai_down"), QSizeF(12, 8));
    // The button goes under the panel inside the same inner view: it starts at 147 + 30 = 177 and
    // ends at 219, well within the inner height of 368.
    kit::Button* compute = computeButton(inner, panel->frame().bottom() + 30, width);
    if (provident) {
        AppStyle::label(panel, QRectF(100, 98, 200, kRow), ToolsStyle::calculatorText(),
                        QStringLiteral("公积金贷款利率4.25%"));
        controller->gongZong = amount;
        controller->gongZongNian = term;
        // Slots in jiSuanButtons follow the forms: 0 commercial, 1 provident, 2 combined. at()
        // needs the slot to exist already, unlike listButtons, which grows.
        controller->jiSuanButtons.at(1) = compute;
    } else {
        controller->label_2 = listRow(controller, panel, QRectF(100, 98, 200, kRow), QRectF(100, 98, 200, kRow),
                                      FangDaiModel::CommercialRate, QStringLiteral("FangDai_down"), QSizeF(12, 8));
        controller->shangZong = amount;
        controller->shangZongNian = term;
        controller->jiSuanButtons.at(0) = compute;
    }
}

void buildCombinedForm(FangDaiViewController* controller, kit::View* form, double width)
{
    kit::View* panel = whitePanel(form, QRectF(0, 0, width, 245));
    const QStringList captions{QStringLiteral("  公积金贷款"), QStringLiteral("  商业贷款"),
                               QStringLiteral("  按揭年限"), QStringLiteral("  商业贷款利率"),
                               QStringLiteral("  公积金贷款利率")};
    for (int i = 0; i < captions.size(); ++i) {
        // Wide enough for "  公积金贷款利率" whole: at 110 it ends in "…".
        AppStyle::label(panel, QRectF(0, 49 * i, 128, kRow), captionStyle(), captions.at(i));
        // The first row has nothing above it to be parted from; the others get a line just over
        // their top, at 48, 97, 146 and 195.
        if (i > 0)
            separator(panel, 49 * i - 1, width);
    }
    controller->gongDai = amountField(panel, QRectF(130, 11, 48, 22));
    controller->shangDai = amountField(panel, QRectF(130, 60, 48, 22));
    controller->zuHeNian = listRow(controller, panel, QRectF(130, 98, 150, kRow), QRectF(130, 98, width - 130, kRow),
                                   FangDaiModel::CombinedTerm, QStringLiteral("down_icon"), QSizeF(13, 8));
    controller->label_6 = listRow(controller, panel, QRectF(110, 147, 180, kRow), QRectF(110, 147, width - 110, kRow),
                                  FangDaiModel::CombinedRate, QStringLiteral("down_icon"), QSizeF(13, 8));
    AppStyle::label(panel, QRectF(130, 196, 200, kRow), ToolsStyle::calculatorText(),
                    QStringLiteral("公积金贷款利率4.250%"));
    // Nearer the panel than on the other forms: typing the first amount, the keyboard leaves room
    // above it for that amount and the whole button only so.
    controller->jiSuanButtons.at(2) = computeButton(form, panel->frame().bottom() + 10, width);
}

kit::View* loanForm(kit::View* page, double width)
{
    // The three forms get the same frame, 16 below the method bar, which ends at 113. They lie on
    // one another and none is hidden here, so which one is seen is for the controller to settle.
    auto* form = new kit::View(QRectF(0, 129, width, 500));
    form->setBackgroundColor(AppStyle::Colour::clear);
    page->addSubview(form);
    return form;
}

kit::ScrollView* page(kit::View* root)
{
    kit::ScrollView* scroll = AppStyle::Page::scroll(root);
    // Content 10 higher than the frame leaves the page a little to scroll even where the form
    // fits.
    scroll->setContentSize(scroll->frame().size() + QSizeF(0, 10));
    scroll->setBackgroundColor(AppStyle::Colour::clear);
    kit::Keyboard::endEditingOnTap(scroll);
    return scroll;
}

}  // namespace

void buildFangDaiViewController(FangDaiViewController* controller)
{
    const QSizeF screen = kit::Window::screenSize();
    const double width = screen.width();
    kit::View* root = AppStyle::Page::root(AppStyle::Colour::page);
    controller->setView(root);

    auto* segment =
        new kit::SegmentedControl({QStringLiteral("房贷计算"), QStringLiteral("税费计算")}, QRectF(0, 0, 130, 30));
    segment->setTintColor(AppStyle::Colour::action);
    // Index 0 belongs to the mortgage page, the one left visible below while the tax page starts
    // hidden; the two settings have to agree.
    segment->setSelectedSegmentIndex(0);
    controller->segment = segment;

    controller->userContentView = page(root);
    controller->shuiFeiContentView = page(root);
    controller->shuiFeiContentView->setHidden(true);

    kit::View* mortgage = controller->userContentView;
    controller->shangDaiView = loanForm(mortgage, width);
    buildSingleLoanForm(controller, controller->shangDaiView, width, false);
    controller->gongView = loanForm(mortgage, width);
    buildSingleLoanForm(controller, controller->gongView, width, true);
    controller->zuHeView = loanForm(mortgage, width);
    buildCombinedForm(controller, controller->zuHeView, width);
    buildKindBars(controller, mortgage, width);

    // The shade covers the whole screen and is added after both pages, and the value panel is
    // added after the shade. This order puts the shade over the pages while the list stays above
    // it.
    auto* cover = new kit::View(QRectF(QPointF(0, 0), screen));
    cover->setBackgroundColor(AppStyle::Colour::shade30);
    cover->setHidden(true);
    cover->addGestureRecognizer(std::make_shared<kit::TapGestureRecognizer>(
        kit::guarded(controller, [controller](kit::GestureRecognizer&) { controller->tap(); })));
    root->addSubview(cover);
    controller->coverView = cover;

    auto* panel = new kit::View(QRectF(10, screen.height() / 2 - 150, width - 20, 330));
    panel->setBackgroundColor(AppStyle::Colour::action);
    panel->setCornerRadius(4);
    panel->setBorder(1, AppStyle::Colour::action);
    panel->setHidden(true);
    root->addSubview(panel);
    controller->popIMgview = panel;
    controller->popLabel = AppStyle::label(panel, QRectF(0, 5, width - 20, 40), ToolsStyle::valueListTitle());
    // The list is inset by 1 at the sides, so the panel's border stays visible, and it starts
    // where the title ends, at 45. It reaches down to 328 of the panel's 330.
    auto* list = new kit::TableView(QRectF(1, 45, width - 22, 283));
    list->setBackgroundColor(AppStyle::Colour::white);
    list->setTableFooterView(new kit::View(QRectF()));
    panel->addSubview(list);
    controller->popTableView = list;
}

void buildShuiFeiForm(FangDaiViewController* controller)
{
    kit::ScrollView* taxPage = controller->shuiFeiContentView;
    const double width = AppStyle::Page::frame().width();
    // A form of the latest choice of the page only: the one before goes.
    delete controller->shuiFeiPanel.data();
    // The button lies beside the panel in the page, not inside it, so it has to be removed on its
    // own. Before a first form exists both pointers are null, which delete accepts.
    delete controller->shuiFeiButton.data();

    kit::View* panel = whitePanel(taxPage, QRectF(0, 20, width, 98));
    const QStringList captions{QStringLiteral("单价:"), QStringLiteral("面积:")};
    const QStringList units{QStringLiteral("元/平米"), QStringLiteral("平米")};
    const QStringList placeholders{QStringLiteral("请输入单价"), QStringLiteral("请输入面积")};
    // Filled in caption order, so index 0 is the unit price and 1 the area, which the two
    // assignments at the end rely on.
    std::array<kit::TextField*, 2> fields{};
    for (int i = 0; i < 2; ++i) {
        const double y = 49 * i;
        AppStyle::label(panel, QRectF(10, y, 50, kRow), ToolsStyle::calculatorText(), captions.at(i));
        AppStyle::label(panel, QRectF(width - 70, y, 60, kRow), ToolsStyle::calculatorUnit(), units.at(i));
        // At a width of 320 the field runs from 50 to 220 and the unit from 250 to 310.
        auto* field = new kit::TextField(QRectF(50, y + 2, width - 150, kRow));
        field->setBorderStyle(kit::TextField::BorderStyle::None);
        field->setBackgroundColor(AppStyle::Colour::clear);
        field->setTextColor(ToolsStyle::calculatorField().colour);
        field->setFont(ToolsStyle::calculatorField().font);
        field->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        field->setKeyboardType(kit::KeyboardType::DecimalPad);
        field->setClearButtonMode(kit::TextField::ViewMode::WhileEditing);
        field->setPlaceholder(placeholders.at(i));
        panel->addSubview(field);
        fields.at(i) = field;
    }
    separator(panel, 48, width);
    controller->shuiFeiPanel = panel;
    controller->shuiFei_DanJia = fields[0];
    controller->shuiFei_MianJi = fields[1];
    controller->shuiFeiButton = computeButton(taxPage, panel->frame().bottom() + 30, width);
    // The page has to be given the new button each time, since the previous one was deleted above.
    taxPage->formMainButton = controller->shuiFeiButton;
}
