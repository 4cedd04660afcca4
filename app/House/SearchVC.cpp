#include "House/SearchVC.h"

#include "House/SearchBoxTitleView.h"
#include "House/SearchResultsVC.h"
#include "AppShell/Helpers/CellText.h"
#include "AppShell/Style/AppStyle.h"
#include "AppShell/Stores/UserDefaults.h"
#include "Network/QVHttpClientCore.h"
#include "Network/QVHttpClientDetailEndpoints.h"
#include "Network/QVReplyBlock.h"
#include "Network/QVReplyCheck.h"
#include "kit/foundation/Guarded.h"
#include "kit/ui/Tap.h"
#include "kit/foundation/SettingsFile.h"
#include "kit/ui/Font.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/StatusHUD.h"
#include "kit/ui/Window.h"

const QString SearchVC::kClearHistoryText = QStringLiteral("清除历史记录");

SearchVC::SearchVC()
{
    kit::TabBarItem item;
    item.title = QStringLiteral("搜索");
    item.image = kit::Image::named(QStringLiteral("search_normal"));
    item.selectedImage = kit::Image::named(QStringLiteral("search_press"));
    item.tag = 2;
    setTabBarItem(item);
}

void SearchVC::loadView()
{
    auto* root = new kit::View(QRectF(QPointF(0, 0), kit::Window::screenSize()));
    root->setBackgroundColor(AppStyle::Colour::page);
    setView(root);
}

void SearchVC::viewDidLoad()
{
    kit::ViewController::viewDidLoad();
    build();
    builtForFirstAppearance_ = true;
}

void SearchVC::viewWillAppear(bool animated)
{
    kit::ViewController::viewWillAppear(animated);
    // The load has just built the page for its first appearance; every later one rebuilds it.
    if (builtForFirstAppearance_) {
        builtForFirstAppearance_ = false;
        return;
    }
    build();
}

void SearchVC::viewDidAppear(bool animated)
{
    kit::ViewController::viewDidAppear(animated);
    // Every opener is a search box that a person tapped to type: the box here takes that tap's
    // keyboard as the page first shows, so no second tap is needed. Coming back from the results
    // leaves the keyboard down, and so does a search sent before the page had finished showing.
    if (keyboardOffered_)
        return;
    keyboardOffered_ = true;
    if (searchField_)
        searchField_->becomeFirstResponder();
}

void SearchVC::build()
{
    initview();
    buildNavigationBar();
    initTopSearch();
}

kit::Value SearchVC::readRecord()
{
    const kit::Value stored = kit::SettingsFile::standard().objectForKey(UserDefaultKey::record);
    return stored.isArray() ? stored : kit::Value::array();
}

void SearchVC::initview()
{
    data_ = readRecord();
    const QSizeF screen = kit::Window::screenSize();
    view()->setBackgroundColor(AppStyle::Colour::page);

    // A new build replaces the views of the one before; the history block appears only when
    // there is a history.
    if (body_) {
        body_->removeFromSuperview();
        body_->deleteLater();
    }
    auto* body = new kit::View(QRectF(QPointF(0, 0), screen));
    body_ = body;
    view()->addSubview(body);

    auto* hotTitle = new kit::Label(QRectF(10, 68, 70, 30));
    hotTitle->setText(QStringLiteral("热门搜索"));
    hotTitle->setFont(kit::Font::system(14));
    hotTitle->setTextColor(AppStyle::Colour::caption);
    body->addSubview(hotTitle);

    const double width = (screen.width() - 68) / 3;
    for (int i = 0; i < 3; ++i) {
        auto* button = new kit::Button(QRectF(20 + i * (width + 14), 110, width, 35), kit::Button::Type::Custom);
        button->setBackgroundColor(AppStyle::Colour::white);
        button->setTitle(QString());
        button->titleLabel()->setFont(kit::Font::boldSystem(16));
        button->setTitleColor(AppStyle::Colour::termText);
        button->setCornerRadius(3);
        kit::onTap(button, this, &SearchVC::hotTouchBtn);
        body->addSubview(button);
        hotButtons_.at(static_cast<size_t>(i)) = button;
    }

    if (!data_.isEmpty()) {
        auto* historyTitle = new kit::Label(QRectF(10, 150, 70, 30));
        historyTitle->setText(QStringLiteral("搜索记录"));
        historyTitle->setFont(kit::Font::boldSystem(14));
        historyTitle->setTextColor(AppStyle::Colour::caption);
        body->addSubview(historyTitle);
        auto* table =
            new kit::TableView(QRectF(0, 180, screen.width(), screen.height() - 230), kit::TableView::Style::Plain);
        table->setDelegate(this);
        table->setDataSource(this);
        // No separators below the last entry.
        table->setTableFooterView(new kit::View(QRectF(0, 0, screen.width(), 0)));
        body->addSubview(table);
        tabelview_ = table;
    }
}

void SearchVC::buildNavigationBar()
{
    const double width = kit::Window::screenSize().width();
    kit::NavigationController* navigation = navigationController();
    const bool alone = !navigation || navigation->viewControllers().size() <= 1;
    AppStyle::PushedBar bar;
    // The box of the first build stays (a rebuild keeps what was typed in it).
    bar.titleView = navigationItem().titleView;
    if (!searchField_) {
        kit::TextField* field = nullptr;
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
    client->postSearchTerm(kit::Value(3));
}

void SearchVC::getSearchTerm(bool status, const kit::Value& result)
{
    // A failure leaves the buttons blank.
    const QVReplyCheck reply =
        QVReplyCheck::take(status, result, {.data = QVReplyShape::array(), .overlay = QVReplyOverlay::None});
    if (!reply)
        return;
    const kit::Value& terms = reply.data();
    if (terms.isEmpty()) {
        for (auto& button : hotButtons_) {
            if (button)
                button->setHidden(true);
        }
        return;
    }
    for (qsizetype i = 0; i < std::min<qsizetype>(3, terms.count()); ++i) {
        if (kit::Button* button = hotButtons_.at(static_cast<size_t>(i)))
            button->setTitle(CellText::changeString(terms.at(i)["keyword"]));
    }
}

void SearchVC::recordSearch(const QString& keyword)
{
    kit::Value updated = kit::Value::array({kit::Value::dictionary({{QStringLiteral("name"), keyword}})});
    QStringList seen{keyword};
    for (const kit::Value& entry : readRecord().elements()) {
        const QString name = CellText::changeString(entry["name"]);
        if (seen.contains(name))
            continue;
        seen << name;
        updated.append(entry);
    }
    kit::SettingsFile::standard().setObject(updated, UserDefaultKey::record);
}

bool SearchVC::shouldChangeCharactersInRange(kit::TextField&, kit::TextRange, const QString& replacementString)
{
    return replacementString != QStringLiteral(" ");
}

bool SearchVC::textFieldShouldReturn(kit::TextField& textField)
{
    const QString keyword = textField.text();
    recordSearch(keyword);
    textField.endEditing(true);
    searchBarText_ = keyword;
    toSearchResults(keyword);
    return true;
}

void SearchVC::hotTouchBtn(kit::Button* sender)
{
    const QString keyword = sender ? sender->titleForState(kit::Control::Normal) : QString();
    recordSearch(keyword);
    toSearchResults(keyword);
}

void SearchVC::leftBarBtnAction()
{
    if (kit::NavigationController* navigation = navigationController())
        navigation->popViewControllerAnimated(true);
}

void SearchVC::toSearchResults(const QString& keyword)
{
    keyboardOffered_ = true;  // the page is left: an appearance that ends now offers no keyboard
    if (htype_ == 0)
        htype_ = 1;
    auto results = std::make_shared<SearchResultsVC>();
    results->setSourceFlag(sourceFlag_);
    results->setConditions(keyword);
    results->setHtype(htype_);
    results->hidesBottomBarWhenPushed = true;
    if (kit::NavigationController* navigation = navigationController())
        navigation->pushViewController(results, true);
}

int SearchVC::numberOfRowsInSection(kit::TableView&, int)
{
    return data_.isEmpty() ? 0 : static_cast<int>(data_.count()) + 1;
}

kit::TableViewCell* SearchVC::cellForRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath)
{
    const QString identifier = QStringLiteral("cells");
    kit::TableViewCell* cell = tableView.dequeueReusableCellWithIdentifier(identifier);
    if (!cell)
        cell = new kit::TableViewCell(kit::TableViewCell::Style::Value1, identifier);
    for (kit::View* subview : cell->contentView()->subviews()) {
        if (subview == cell->textLabel() || subview == cell->detailTextLabel() || subview == cell->imageView())
            continue;
        subview->removeFromSuperview();
        subview->deleteLater();
    }
    const double width = kit::Window::screenSize().width();
    const bool last = indexPath.row == data_.count();
    auto* label = new kit::Label(last ? QRectF(width / 2 - 60, 7, 120, 30) : QRectF(20, 7, 240, 30));
    label->setFont(kit::Font::boldSystem(14));
    label->setTag(indexPath.row);
    if (last) {
        label->setText(kClearHistoryText);
        label->setTextAlignment(Qt::AlignCenter);
        label->setTextColor(AppStyle::Colour::muted);
    } else {
        label->setText(CellText::changeString(data_.at(indexPath.row)["name"]));
        label->setTextColor(AppStyle::Colour::listText);
    }
    cell->contentView()->addSubview(label);
    return cell;
}

double SearchVC::heightForFooterInSection(kit::TableView&, int)
{
    return 1;
}

void SearchVC::didSelectRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath)
{
    tableView.deselectRowAtIndexPath(indexPath, true);
    if (indexPath.row < data_.count()) {
        toSearchResults(CellText::changeString(data_.at(indexPath.row)["name"]));
        return;
    }
    // The settings' own writer puts the removal on disk; the tap never waits for it.
    kit::SettingsFile::standard().removeObjectForKey(UserDefaultKey::record);
    build();
    if (tabelview_)
        tabelview_->reloadData();
}
