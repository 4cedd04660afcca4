/*
 * Builds the search page and sends a keyword, typed, tapped as a hot term or picked from the
 * history, to a new results screen. Its build step reads the history, lays out the body, dresses
 * the bar and asks for the hot terms, whose reply fills the buttons later. It runs on loading, on
 * an appearance for which the model asks it, and after the history is cleared. The search field
 * outlives these rebuilds, while the body's views are replaced. The three ways to search meet in
 * toSearchResults.
 */
#include "House/SearchVC.h"

#include "House/SearchBoxTitleView.h"
#include "House/SearchResultsVC.h"
#include "AppShell/Style/AppStyle.h"
#include "House/HouseStyle.h"
#include "AppShell/Style/Page.h"
#include "Network/QVHttpClientCore.h"
#include "Network/QVHttpClientDetailEndpoints.h"
#include "Network/QVReplyBlock.h"
#include "Network/QVReplyCheck.h"
#include "kit/ui/NavigationController.h"

SearchVC::SearchVC()
{
    // Set in the constructor, so that a tab bar has the title and icons before the page's view is
    // loaded.
    kit::TabBarItem item;
    item.title = QStringLiteral("搜索");
    item.image = kit::Image::named(QStringLiteral("search_normal"));
    item.selectedImage = kit::Image::named(QStringLiteral("search_press"));
    item.tag = 2;
    setTabBarItem(item);
}

void SearchVC::loadView()
{
    setView(AppStyle::Page::root(AppStyle::Colour::page, AppStyle::Page::Stretch::No));
}

void SearchVC::viewDidLoad()
{
    kit::ViewController::viewDidLoad();
    build();
    model_.loaded();
}

void SearchVC::viewWillAppear(bool animated)
{
    kit::ViewController::viewWillAppear(animated);
    // The first appearance follows viewDidLoad, which has just built the page, so the model
    // decides whether this one needs another build.
    if (model_.rebuildsOnAppear())
        build();
}

void SearchVC::viewDidAppear(bool animated)
{
    kit::ViewController::viewDidAppear(animated);
    // Every opener is a search box that a person tapped to type: the box here takes that tap's
    // keyboard as the page first shows, so no second tap is needed.
    if (model_.offersKeyboard() && searchField_)
        searchField_->becomeFirstResponder();
}

void SearchVC::build()
{
    // The history comes first because the body has a table only when there is one. The hot terms
    // come last because their reply goes into the buttons the body makes.
    model_.readHistory();
    buildSearchVCBody(this);
    buildNavigationBar();
    initTopSearch();
}

void SearchVC::buildNavigationBar()
{
    const double width = AppStyle::Page::frame().width();
    kit::NavigationController* navigation = navigationController();
    const bool alone = !navigation || navigation->viewControllers().size() <= 1;
    AppStyle::PushedBar bar;
    // The box of the first build stays (a rebuild keeps what was typed in it).
    bar.titleView = navigationItem().titleView;
    if (!searchField_) {
        kit::TextField* field = nullptr;
        // On a page 375 wide the field is 355 wide when alone and 305 beside a back button.
        SearchBoxLook look{QRectF(10, 0, width, 30),
                           QRectF(0, 0, alone ? width - 20 : width - kSearchBoxInset, 30),
                           QStringLiteral("请输入搜索关键字"),
                           QStringLiteral("home_tab2_n"),
                           QSizeF(25, 20),
                           QRectF(5, 3, 15, 15)};
        bar.titleView = makeSearchBoxTitleView(look, this, &field);
        searchField_ = field;
    }
    // The first screen of its stack has nothing to go back to.
    if (alone)
        bar.backLook = AppStyle::PushedBar::Back::None;
    AppStyle::dressPushedScreen(this, QString(), bar);
}

void SearchVC::initTopSearch()
{
    auto client = QVHttpClientWith<QVHttpClientDetailEndpoints>::make();
    const auto delegate =
        QVReplyBlock::make(QVHttpClientDlegate::Callback::getSearchTerm, this,
                           [this](bool status, const kit::Value& result) { getSearchTerm(status, result); });
    client->setDelegate(delegate);  // held weakly by the client: alive here until the request takes it
    // The same constant sizes hotButtons_, so no more terms are asked for than there are buttons.
    client->postSearchTerm(kit::Value(SearchVCModel::kHotTermCount));
}

void SearchVC::getSearchTerm(bool status, const kit::Value& result)
{
    // A failure leaves the buttons blank.
    const QVReplyCheck reply =
        QVReplyCheck::take(status, result, {.data = QVReplyShape::array(), .overlay = QVReplyOverlay::None});
    if (!reply)
        return;
    const SearchVCModel::HotTerms terms = SearchVCModel::hotTerms(reply.data());
    // With fewer titles than buttons the rest stay as they are: given two titles, the third button
    // (i = 2) takes neither branch.
    for (size_t i = 0; i < hotButtons_.size(); ++i) {
        kit::Button* button = hotButtons_.at(i);
        // The QPointer is null when the button was never made or has been destroyed with its body.
        if (!button)
            continue;
        if (terms.hidden)
            button->setHidden(true);
        else if (i < static_cast<size_t>(terms.titles.size()))
            showHotTerm(button, terms.titles.at(static_cast<qsizetype>(i)));
    }
}

void SearchVC::showHotTerm(kit::Button* button, const QString& term)
{
    // The font first: the title is laid out for it as it is set.
    button->titleLabel()->setFont(
        SearchVCModel::hotTermFont(term, HouseStyle::hotTerm().font, button->frame().width()));
    button->setTitle(term);
}

bool SearchVC::shouldChangeCharactersInRange(kit::TextField& textField, kit::TextRange range,
                                             const QString& replacementString)
{
    if (!SearchVCModel::accepts(replacementString))
        return false;
    const std::optional<QString> writtenOut =
        SearchVCModel::writtenOut(textField.text(), range.location, range.length, replacementString);
    // No value lets the field make the edit itself. A value is the whole new text, set below, and
    // the field's own edit is then refused, or the replacement would go in twice.
    if (!writtenOut)
        return true;
    textField.setText(*writtenOut);
    return false;
}

bool SearchVC::textFieldShouldReturn(kit::TextField& textField)
{
    // Read once, before editing ends, so that the record, searchBarText_ and the search all use
    // the same text.
    const QString keyword = textField.text();
    // Being static, recordSearch cannot touch the history held in model_; the page shows the new
    // keyword after the next build has read the history again.
    SearchVCModel::recordSearch(keyword);
    textField.endEditing(true);
    searchBarText_ = keyword;
    toSearchResults(keyword);
    return true;
}

void SearchVC::hotTouchBtn(kit::Button* sender)
{
    const QString keyword = sender ? sender->titleForState(kit::Control::Normal) : QString();
    SearchVCModel::recordSearch(keyword);
    toSearchResults(keyword);
}

void SearchVC::leftBarBtnAction()
{
    if (kit::NavigationController* navigation = navigationController())
        navigation->popViewControllerAnimated(true);
}

void SearchVC::toSearchResults(const QString& keyword)
{
    // Everything is set before the push, because the results screen asks for its first page as
    // soon as its view loads.
    const SearchVCModel::Results search = model_.search(keyword);
    auto results = std::make_shared<SearchResultsVC>();
    results->setSourceFlag(search.sourceFlag);
    results->setConditions(search.conditions);
    results->setHtype(search.htype);
    results->hidesBottomBarWhenPushed = true;
    if (kit::NavigationController* navigation = navigationController())
        navigation->pushViewController(results, true);
}

int SearchVC::numberOfRowsInSection(kit::TableView&, int)
{
    return model_.rowCount();
}

kit::TableViewCell* SearchVC::cellForRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath)
{
    const QString identifier = QStringLiteral("cells");
    kit::TableViewCell* cell = tableView.dequeueReusableCellWithIdentifier(identifier);
    if (!cell)
        cell = new kit::TableViewCell(kit::TableViewCell::Style::Value1, identifier);
    // A reused cell still holds the label added for its earlier row, and the texts would pile up
    // if it stayed. The cell's own three views are left in place.
    for (kit::View* subview : cell->contentView()->subviews()) {
        if (subview == cell->textLabel() || subview == cell->detailTextLabel() || subview == cell->imageView())
            continue;
        subview->removeFromSuperview();
        // Taken out of the cell at once, but freed only when control is back in the event loop.
        subview->deleteLater();
    }
    const double width = AppStyle::Page::frame().width();
    const bool clearing = model_.isClearRow(indexPath.row);
    const AppStyle::TextStyle style = HouseStyle::historyRow(clearing);
    // The clear row's label is 120 wide and centred: on a width of 375 it starts at 187.5 - 60 =
    // 127.5. A keyword starts at 20.
    kit::Label* label =
        AppStyle::label(cell->contentView(), clearing ? QRectF(width / 2 - 60, 7, 120, 30) : QRectF(20, 7, 240, 30),
                        style, model_.rowText(indexPath.row));
    label->setTag(indexPath.row);
    return cell;
}

double SearchVC::heightForFooterInSection(kit::TableView&, int)
{
    return 1;
}

void SearchVC::didSelectRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath)
{
    tableView.deselectRowAtIndexPath(indexPath, true);
    if (!model_.isClearRow(indexPath.row)) {
        // A keyword from the history goes straight to the results, without the recordSearch call
        // that typed and hot terms get.
        toSearchResults(model_.rowText(indexPath.row));
        return;
    }
    // Cleared before build, which reads the history again and would otherwise bring the old rows
    // back.
    SearchVCModel::clearRecord();
    build();
    // Tested after build, which replaces the body and makes no table when the history is empty.
    if (tabelview_)
        tabelview_->reloadData();
}
