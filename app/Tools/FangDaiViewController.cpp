/*
 * Joins the calculator's layout to FangDaiModel: taps change the model's state, and the labels and
 * the value list are then redrawn from it. The layout is built in `loadView`, so the outlets exist
 * before `viewDidLoad` wires them. A value row fills the model's list, the table draws it, and a
 * picked row passes through the model back to the labels. Amounts stay in their fields until a
 * calculation reads them; its outcome is either an alert or a pushed result screen. Apart from
 * that, keyboard notifications decide whether the kind bar is pinned while the mortgage page
 * scrolls.
 */
#include "Tools/FangDaiViewController.h"

#include "AppShell/Style/AppStyle.h"
#include "Tools/FangResultViewController.h"
#include "kit/foundation/NotificationCenter.h"
#include "kit/ui/Alert.h"
#include "kit/ui/Keyboard.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/Tap.h"
#include "kit/ui/Window.h"
#include "Tools/ToolsStyle.h"

namespace {
const QString kListCell = QStringLiteral("Cell");
// Finds the highlight mark again inside a reused cell.
constexpr int kListBarTag = 7;
constexpr double kKindBarTop = 15;  // where the layout puts the kind bar
}  // namespace

FangDaiViewController::FangDaiViewController() = default;

void FangDaiViewController::loadView()
{
    buildFangDaiViewController(this);
}

void FangDaiViewController::viewDidLoad()
{
    kit::ViewController::viewDidLoad();
    AppStyle::PushedBar bar;
    bar.titleView = segment;
    bar.backSize = QSizeF(13, 23);
    AppStyle::dressPushedScreen(this, QStringLiteral("房贷计算"), bar);
    view()->setBackgroundColor(AppStyle::Colour::page);

    kit::onValueChanged(segment, this, [this] { selectedChanged(); });
    kindTabs->onChoose(this, [this](int index) { chooseKind(index); });
    methodTabs->onChoose(this, [this](int index) { chooseMethod(index); });
    for (const QPointer<kit::Button>& row : listButtons)
        kit::onTap(row, this, &FangDaiViewController::chooseAction);
    for (const QPointer<kit::Button>& button : jiSuanButtons)
        kit::onTap(button, this, &FangDaiViewController::jiSuanAction);
    popTableView->setDataSource(this);
    popTableView->setDelegate(this);
    // This object is the delegate of both the value list and the page, which is why
    // `scrollViewDidScroll` checks which view it was given.
    userContentView->setDelegate(this);

    // Labels, tabs and model start in step: the defaults are shown, then index 0 selects the
    // commercial loan and equal instalments in both the bars and the model.
    showLabels();
    chooseKind(0);
    chooseMethod(0);
}

void FangDaiViewController::viewWillAppear(bool animated)
{
    kit::ViewController::viewWillAppear(animated);
    auto& center = kit::NotificationCenter::defaultCenter();
    // Removing first keeps one registration of each observer even if the screen appears twice
    // without disappearing in between.
    center.removeObserver(this);
    // Before the keyboard scrolls the form: the room under the kind bar is not the form's.
    center.addObserver(this, kit::Keyboard::WillShowNotification,
                       [this](const kit::Notification&) { keepKindBarInSight(true); });
    center.addObserver(this, kit::Keyboard::WillHideNotification,
                       [this](const kit::Notification&) { keepKindBarInSight(false); });
}

void FangDaiViewController::viewWillDisappear(bool animated)
{
    kit::ViewController::viewWillDisappear(animated);
    kit::NotificationCenter::defaultCenter().removeObserver(this);
    // The keyboard goes with the screen; its hiding is no longer heard.
    keepKindBarInSight(false);
}

// The form's height and the keyboard's leave no room for the two bars, the amount and the button
// together on a small screen. Where the amount being typed and its form's button fit between
// the kind bar and the keyboard, the kind bar stays at the page's top (the method bar passes
// under it whole) and the keyboard scrolls them into the room below it; where they do not, the
// bars scroll away whole and the amount comes first.
void FangDaiViewController::keepKindBarInSight(bool keyboardShown)
{
    // Set before `scrollViewDidScroll` is called below, which reads it to place the bar.
    pinsKindBar_ = keyboardShown && amountFitsUnderKindBar();
    kit::EdgeInsets inset = userContentView->contentInset();
    inset.top = pinsKindBar_ ? kindBar->frame().height() : 0;
    userContentView->setContentInset(inset);
    // Called directly so that the bar moves at once, even when the new inset scrolls nothing.
    scrollViewDidScroll(*userContentView);
}

// Compares the height from the amount to the button with the room left. With a page 500 high, 250
// of it covered and a bar of 44, the room is 206; a field starting at 200 and a button ending at
// 330, with a clearance of 8, say, need 146 and fit.
bool FangDaiViewController::amountFitsUnderKindBar() const
{
    kit::TextInput* input = kit::Keyboard::firstResponder();
    kit::View* field = input ? input->inputAsView() : nullptr;
    kit::View* button = userContentView->formMainButton;
    // A field outside the mortgage page, such as one on the tax form, never pins the bar.
    if (!field || !button || !userContentView->isAncestorOf(field) || !userContentView->isAncestorOf(button))
        return false;
    // With the keyboard's clearance above and below what it reveals.
    const double top = field->mapTo(userContentView, QPointF(0, 0)).y() - kit::Keyboard::kRevealClearance;
    const double bottom =
        button->mapTo(userContentView, QPointF(0, button->height())).y() + kit::Keyboard::kRevealClearance;
    // In window coordinates, to be compared with the keyboard's frame.
    const double pageBottom =
        userContentView->mapTo(userContentView->window(), QPointF(0, userContentView->height())).y();
    // A page bottom at 640 with the keyboard's top at 400 loses 240; a page ending above the
    // keyboard loses nothing, hence the floor of zero.
    const double covered = std::max(0.0, pageBottom - kit::Keyboard::frame().top());
    return bottom - top <= userContentView->height() - covered - kindBar->frame().height();
}

void FangDaiViewController::scrollViewDidScroll(kit::ScrollView& scrollView)
{
    if (&scrollView != userContentView.data())
        return;
    const QRectF bar = kindBar->frame();
    // The bar scrolls with the content, so following the offset holds it still on screen. Pinned
    // at offset 100 it moves to 100; at offset 5 it keeps its layout place, 15.
    const double top = pinsKindBar_ ? std::max(kKindBarTop, scrollView.contentOffset().y()) : kKindBarTop;
    kindBar->setFrame(QRectF(bar.x(), top, bar.width(), bar.height()));
}

void FangDaiViewController::selectedChanged()
{
    const bool tax = segment->selectedSegmentIndex() == 1;
    userContentView->setHidden(tax);
    shuiFeiContentView->setHidden(!tax);
    if (tax)
        addShuiFeiJiSuan();
}

// `index` must be 0 to 2. The kinds, forms, buttons and field groups below share this one order,
// so a change to one array has to be made in all of them.
void FangDaiViewController::chooseKind(int index)
{
    const std::array<QString, 3> kinds{FangDaiModel::kCommercial, FangDaiModel::kProvident, FangDaiModel::kCombined};
    const std::array<QPointer<kit::View>, 3> forms{shangDaiView, gongView, zuHeView};
    kindTabs->choose(index);
    for (int i = 0; i < 3; ++i)
        forms.at(i)->setHidden(i != index);
    model_.jiSuanType = kinds.at(static_cast<std::size_t>(index));
    // While an amount is typed the keyboard leaves the shown form's "开始计算" in sight.
    userContentView->formMainButton = jiSuanButtons.at(static_cast<std::size_t>(index));
    // The hidden forms' fields give up the keyboard.
    const std::array<std::vector<QPointer<kit::TextField>>, 3> fields{
        std::vector<QPointer<kit::TextField>>{shangZong}, {gongZong}, {gongDai, shangDai}};
    // The chosen form is skipped, so choosing the current kind again leaves its keyboard up.
    for (int i = 0; i < 3; ++i) {
        if (i == index)
            continue;
        for (const QPointer<kit::TextField>& field : fields.at(i))
            field->resignFirstResponder();
    }
}

void FangDaiViewController::chooseMethod(int index)
{
    methodTabs->choose(index);
    model_.huanKuanType = index == 0 ? FangDaiModel::kEqualInstalments : FangDaiModel::kEqualPrincipal;
}

void FangDaiViewController::chooseAction(kit::Button* sender)
{
    closeKeyBoad();
    // `openList` must succeed before the table reloads, since the rows come from the `tabArray` it
    // fills. An unlisted tag opens nothing, though the keyboard has already closed.
    if (!sender || !model_.openList(sender->tag()))
        return;
    popLabel->setText(model_.popTitle);
    popTableView->reloadData();
    popIMgview->setHidden(false);
    coverView->setHidden(false);
}

void FangDaiViewController::tap()
{
    popIMgview->setHidden(true);
    coverView->setHidden(true);
}

void FangDaiViewController::closeKeyBoad()
{
    for (const QPointer<kit::TextField>& field :
         {shangZong, gongZong, gongDai, shangDai, shuiFei_DanJia, shuiFei_MianJi}) {
        // The tax fields are null until the tax page is first chosen.
        if (field)
            field->resignFirstResponder();
    }
}

// Serves all three loan buttons: the model's kind, not the sender, decides what is computed. For a
// combined loan `amount` points at the commercial field, but `compute` then reads only the other
// two texts.
void FangDaiViewController::jiSuanAction(kit::Button*)
{
    closeKeyBoad();
    const kit::TextField* amount = model_.jiSuanType == FangDaiModel::kProvident ? gongZong : shangZong;
    showResult(model_.compute(amount->text(), gongDai->text(), shangDai->text()));
}

void FangDaiViewController::shuiFeiJiSuanAction(kit::Button*)
{
    closeKeyBoad();
    showResult(FangDaiModel::tax(shuiFei_DanJia->text(), shuiFei_MianJi->text()));
}

// Names and values are parallel lists, matched by position. Without a navigation controller a good
// result is simply dropped.
void FangDaiViewController::showResult(const FangDaiModel::Result& result)
{
    if (!result.ok()) {
        alert(result.error);
        return;
    }
    auto screen = std::make_shared<FangResultViewController>();
    screen->nameArray_1 = result.names;
    screen->dataArray_1 = result.values;
    screen->xianType = QStringLiteral("1");
    if (kit::NavigationController* navigation = navigationController())
        navigation->pushViewController(screen, true);
}

void FangDaiViewController::alert(const QString& message)
{
    (new kit::Alert(QString(), message, nullptr, QStringLiteral("确定")))->show();
}

void FangDaiViewController::addShuiFeiJiSuan()
{
    buildShuiFeiForm(this);
    // Each build brings a new button, so the tap is attached again, and only after the build has
    // set the outlet.
    kit::onTap(shuiFeiButton, this, &FangDaiViewController::shuiFeiJiSuanAction);
}

// Rewrites all five labels, so a caller need not know which one a pick changed.
void FangDaiViewController::showLabels()
{
    shangZongNian->setText(model_.shangZongNian);
    label_2->setText(model_.label_2);
    gongZongNian->setText(model_.gongZongNian);
    zuHeNian->setText(model_.zuHeNian);
    label_6->setText(model_.label_6);
}

int FangDaiViewController::numberOfRowsInSection(kit::TableView&, int)
{
    return static_cast<int>(model_.tabArray.size());
}

kit::TableViewCell* FangDaiViewController::cellForRowAtIndexPath(kit::TableView& tableView,
                                                                 const kit::IndexPath& indexPath)
{
    kit::TableViewCell* cell = tableView.dequeueReusableCellWithIdentifier(kListCell);
    if (!cell) {
        cell = new kit::TableViewCell(kit::TableViewCell::Style::Default, kListCell);
        cell->setSelectionStyle(kit::TableViewCell::SelectionStyle::None);
        cell->setSeparatorInset(kit::EdgeInsets{});
        cell->textLabel()->setFont(ToolsStyle::valueListRow().font);
        auto* mark = new kit::View(QRectF(0, 0, 2, 38));
        mark->setBackgroundColor(AppStyle::Colour::action);
        mark->setTag(kListBarTag);
        cell->contentView()->addSubview(mark);
    }
    // Everything that depends on the row is set on each call, because a reused cell still carries
    // its former row's text, colour and mark. With `selectRow` at its initial 2, the term list
    // highlights its third entry, "3年(36期)".
    const bool chosen = indexPath.row == model_.selectRow;
    cell->textLabel()->setText(model_.tabArray.value(indexPath.row));
    cell->textLabel()->setTextColor(chosen ? AppStyle::Colour::action : AppStyle::Colour::black);
    if (kit::View* mark = cell->contentView()->viewWithTag(kListBarTag))
        mark->setHidden(!chosen);
    return cell;
}

double FangDaiViewController::heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath&)
{
    return kListRowHeight;
}

// The pick comes first because the reload and the labels both read the model. Row 9 of the
// commercial term list, for example, stores "10年(120期)" in `shangZongNian`, which `compute` later
// turns into 120 months.
void FangDaiViewController::didSelectRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath)
{
    model_.pick(indexPath.row);
    tableView.reloadData();
    tap();
    showLabels();
}
