/*
 * Runs the entry screen of the room subscription: it asks for the recommended projects, shows them
 * as a row of cards, and opens either a tapped project or a keyword search. The layout functions
 * create the widgets in `loadView`, and `viewDidLoad` then connects them and sends the request. A
 * good reply replaces the model's projects and rebuilds the cards together, because a card's tag
 * is an index into that model. The shared navigation bar is made transparent on the way in and
 * restored on the way out.
 */
#include "Deal/Booking/ChooseHouseSubscriptionViewController.h"

#include "AppShell/Style/AppStyle.h"
#include "AppShell/Helpers/CustomTool.h"
#include "AppShell/Helpers/QuvanExtentionImgV.h"
#include "AppShell/Stores/UserDefaultKeys.h"
#include "AppShell/Stores/UserDefaults.h"
#include "House/ProjectRooms/FloorChooseHouseVC.h"
#include "House/SearchResultsVC.h"
#include "AppShell/Shell/ApiConfig.h"
#include "Network/QVHttpClientCore.h"
#include "Network/QVHttpClientReferralEndpoints.h"
#include "Network/QVReplyBlock.h"
#include "Network/QVReplyCheck.h"
#include "kit/ui/Button.h"
#include "kit/ui/Image.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/Label.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/ScrollView.h"
#include "kit/ui/Tap.h"

using kit::Value;

// These builders are defined in the layout source and declared here by hand, so a changed
// parameter list has to be changed in both places or linking fails.
void buildBuildingMouldView(BuildingMouldView* card);
void buildChooseHouseSubscriptionViewController(ChooseHouseSubscriptionViewController* c);
BuildingMouldView* buildBuildingMouldCard(kit::ScrollView* row, int index);

BuildingMouldView::BuildingMouldView()
{
    // Creates the child widgets at once, so `viewWithImage` can use them on a new card without
    // checking for null.
    buildBuildingMouldView(this);
}

void BuildingMouldView::viewWithImage(const QString& image, const QString& name, const QString& adress,
                                      const QString& bPrice)
{
    buildingImage->setImage(kit::Image::named(image));
    buildingName->setText(shownName(name));
    buildingPrice->setText(shownPrice(bPrice));
    buildingAddress->setText(adress);
}

ChooseHouseSubscriptionViewController::ChooseHouseSubscriptionViewController() = default;

ChooseHouseSubscriptionViewController::~ChooseHouseSubscriptionViewController() = default;

void ChooseHouseSubscriptionViewController::loadView()
{
    // Sets the view and the widget fields that `viewDidLoad` uses without a null check, such as
    // the back button and the search field.
    buildChooseHouseSubscriptionViewController(this);
}

void ChooseHouseSubscriptionViewController::viewDidLoad()
{
    kit::ViewController::viewDidLoad();
    CustomTool::analyticsEvent(QStringLiteral("quvanapp_xuanfangrengou"));
    AppStyle::PushedBar bar;
    // The bar is see-through here: going back is the header's button.
    bar.backLook = AppStyle::PushedBar::Back::Empty;
    AppStyle::dressPushedScreen(this, QStringLiteral("选房认购"), bar);
    kit::onTap(backButton, this, &ChooseHouseSubscriptionViewController::leftBarBtnAction);
    // Marks the first of the three steps as reached; the layout gives the selected state its white
    // title.
    _newHouseBT->setSelected(true);
    _searchTextfield->setDelegate(this);

    auto client = QVHttpClientWith<QVHttpClientReferralEndpoints>::make();
    const auto delegate =
        QVReplyBlock::make(QVHttpClientDlegate::Callback::getSubscribereCommended, this,
                           [this](bool status, const Value& result) { getSubscribereCommended(status, result); });
    // The delegate is in place before the request goes out, so the reply has somewhere to arrive.
    client->setDelegate(delegate);
    client->postSubscribereCommended(UserDefaults::readUserDefaultObjectValueForKey(UserDefaultKey::username),
                                     UserDefaults::readUserDefaultObjectValueForKey(UserDefaultKey::password),
                                     QString(),
                                     UserDefaults::readUserDefaultObjectValueForKey(UserDefaultKey::usercod));
}

void ChooseHouseSubscriptionViewController::viewWillAppear(bool animated)
{
    kit::ViewController::viewWillAppear(animated);
    // The bar belongs to the navigation controller and is shared with the other screens on its
    // stack, so only its opacity changes here and `viewWillDisappear` must undo it.
    if (kit::NavigationController* navigation = navigationController())
        navigation->navigationBar()->setAlpha(0);
}

void ChooseHouseSubscriptionViewController::viewWillDisappear(bool animated)
{
    kit::ViewController::viewWillDisappear(animated);
    // Without this the screen shown next would inherit a bar that can't be seen.
    if (kit::NavigationController* navigation = navigationController())
        navigation->navigationBar()->setAlpha(1);
}

void ChooseHouseSubscriptionViewController::getSubscribereCommended(bool status, const Value& result)
{
    // A failure keeps the cards shown, and says nothing: the list is a suggestion.
    const QVReplyCheck reply = QVReplyCheck::judge(status, result, QVReplyShape::array());
    if (!reply)
        return;
    // `deleteLater` leaves the old cards in place until control returns to the event loop. Until
    // then `cards()` finds them beside the new ones.
    for (BuildingMouldView* old : cards())
        old->deleteLater();
    // The model has to change before the loop, which takes both the count and the card texts from
    // it.
    model_.setProjects(reply.data());
    for (int i = 0; i < model_.count(); ++i) {
        const ChooseHouseSubscriptionViewControllerModel::Card shown = model_.card(i, ApiServerRoot());
        BuildingMouldView* card = buildBuildingMouldCard(_detailScrollView, i);
        card->viewWithImage(QStringLiteral("house_mode.png"), shown.name, shown.address, shown.price);
        QuvanExtentionImgV::qv_setImgVWithUrlStr(card->buildingImage, shown.imageUrl, 8, 1,
                                                 QStringLiteral("default_img_640x320"));
        kit::onTap(card->tapButton, this, &ChooseHouseSubscriptionViewController::buttonPressed);
    }
    // One step of 210 per card, so three cards make 630, including the gap after the last one. The
    // height equals a card's, which leaves nothing to scroll up or down.
    _detailScrollView->setContentSize(
        QSizeF(BuildingMouldView::kStep * static_cast<double>(model_.count()), BuildingMouldView::kHeight));
}

std::vector<BuildingMouldView*> ChooseHouseSubscriptionViewController::cards() const
{
    // The cards are kept in no list of their own; they are collected from the row's child objects
    // at each call.
    std::vector<BuildingMouldView*> found;
    for (auto* card : _detailScrollView->findChildren<BuildingMouldView*>())
        found.push_back(card);
    return found;
}

void ChooseHouseSubscriptionViewController::buttonPressed(kit::Button* sender)
{
    kit::NavigationController* navigation = navigationController();
    // The tag is the index given by `buildBuildingMouldCard`. If the model answers no dictionary
    // for it, the tap does nothing.
    const Value project = model_.projectOpened(sender->tag());
    if (!navigation || !project.isDictionary())
        return;
    auto floors = std::make_shared<FloorChooseHouseVC>();
    // The project is handed over before the push, so the new screen has it by the time it appears.
    floors->setDataDic(project);
    navigation->pushViewController(floors, true);
}

void ChooseHouseSubscriptionViewController::leftBarBtnAction(kit::Button*)
{
    if (kit::NavigationController* navigation = navigationController()) {
        // This concerns the bar's hidden flag, which is separate from its opacity; the opacity
        // comes back in `viewWillDisappear` as the screen is popped.
        navigation->setNavigationBarHidden(false);
        navigation->popViewControllerAnimated(true);
    }
}

bool ChooseHouseSubscriptionViewController::textFieldShouldReturn(kit::TextField& field)
{
    // The keyboard goes first, whether or not the text is one that leads to a search.
    field.resignFirstResponder();
    kit::NavigationController* navigation = navigationController();
    if (!navigation || !ChooseHouseSubscriptionViewControllerModel::searches(field.text()))
        return true;
    auto results = std::make_shared<SearchResultsVC>();
    results->setConditions(field.text());
    results->setHtype(1);
    results->setSourceFlag(2);
    navigation->pushViewController(results, true);
    return true;
}
