/*
 * Fills the cells of the assistant's message list and reports their taps as router events. Each
 * loadFromNib builds the layout first and then connects the taps. setModel stores the message and
 * sets the frames by hand, using heights from AssistantMessageModel, which also gives the row
 * heights. Types one and two hold an inner table whose data source and delegate is the cell
 * itself, fed from dataSource_. The tap handlers read what the last setModel stored, so a reused
 * cell acts on the message it now shows.
 */
#include "Assistant/Cells/AssistantMessageCells.h"

#include "AppShell/Helpers/CellText.h"
#include "AppShell/Helpers/CustomTool.h"
#include "AppShell/Helpers/QuvanExtentionImgV.h"
#include "AppShell/Shell/QVNotifications.h"
#include "AppShell/Helpers/AssistantCellRules.h"
#include "Assistant/Cells/AssistantMessageModel.h"
#include "Assistant/Cells/MessageCells.h"
#include "AppShell/Widgets/MessageHead.h"
#include "kit/ui/Tap.h"
#include "AppShell/Style/PageWidth.h"

namespace {
const QString kDefaultAssistant = QStringLiteral("趣小梵");

double screenWidth()
{
    return AppStyle::Page::width();
}

// The common set-up of a message cell once its layout is built: the taps of its picture and card.
template <class Cell>
Cell* wired(Cell* cell)
{
    // The background handler is a member of the base class, so the tap is connected to the cell as
    // that type.
    auto* base = static_cast<AssistantMessageCell*>(cell);
    kit::onTap(cell->bgBtn, base, &AssistantMessageCell::bgBtnTouched);
    MessageHead::onPictureTap(cell->headImgV, cell, [base] { base->headImgTouched(); });
    return cell;
}
}  // namespace

// Each class passes its own identifier to the base constructor, which keeps cells of different
// layouts apart when a table reuses them.
const QString BARecomHouseCell::kReuseIdentifier = QStringLiteral("BARecomHouseCell");
const QString BANewsCell::kReuseIdentifier = QStringLiteral("BANewsCell");
const QString BuyAssistantTypeOneCell::kReuseIdentifier = QStringLiteral("BuyAssistantTypeOneCell");
const QString BuyAssistantTypeTwoCell::kReuseIdentifier = QStringLiteral("BuyAssistantTypeTwoCell");
const QString BuyAssistantTypeThreeCell::kReuseIdentifier = QStringLiteral("BuyAssistantTypeThreeCell");
const QString BASendReceiveCell::kReuseIdentifier = QStringLiteral("BASendReceiveCell");

AssistantMessageCell::AssistantMessageCell(const QString& reuseIdentifier)
    : kit::TableViewCell(Style::Default, reuseIdentifier)
{
    // The row shows no highlight of its own; taps are taken by the views on it.
    setSelectionStyle(SelectionStyle::None);
}

// Opens the adviser's page for a sender with any name but the default assistant's. The name comes
// from the stored message, not from the label, whose text may have been changed for display.
void AssistantMessageCell::headImgTouched()
{
    // A missing name is not the default assistant either.
    if (model_["name"].toString() != kDefaultAssistant)
        routerEventWithName(QVRouterEvent::PushToMyHuntAdviser, kit::Value());
}

void AssistantMessageCell::bgBtnTouched()
{
    // The event carries an empty text under the model key, so the receiver learns nothing about
    // which message was tapped.
    routerEventWithName(QVRouterEvent::PushToBAlist, kit::Value::dictionary({{QVRouterEvent::kMODELKEY, QString()}}));
}

// The part the message cells share: it stores the message for the tap handlers, then shows the
// time, picture and sender's name. Each setModel must call it, or a reused cell's taps would still
// refer to the previous message.
void AssistantMessageCell::showHead(const kit::Value& message)
{
    model_ = message;
    MessageHead::showTime(timeLabel, message["datetime"], frame().width());
    MessageHead::showAvatar(headImgV, message["avatar"]);
    nameLabel->setText(CustomTool::getAdviserName(message["name"]));
}

// A strip of the card with the same inset left and right. It reads the card's present width, so
// the card must have its width before this is called.
QRectF AssistantMessageCell::cardPart(double top, double height) const
{
    return {AssistantMessageModel::kInset, top, cardV->frame().width() - 2 * AssistantMessageModel::kInset, height};
}

// Unlike the message cells, this row skips wired: its taps arrive through the inner table's row
// selection.
BARecomHouseCell* BARecomHouseCell::loadFromNib()
{
    auto* cell = new BARecomHouseCell();
    buildBARecomHouseCell(cell);
    return cell;
}

BARecomHouseCell::BARecomHouseCell() : kit::TableViewCell(Style::Default, kReuseIdentifier) {}

void BARecomHouseCell::setModel(const kit::Value& project)
{
    addressLabel->setText(CellText::changeString(project["area"]));
    // The address is kept in the cell as well as used for the load.
    pictureAddress_ = AssistantCellRules::picture(project["pic"], AssistantCellRules::FullAddress::Http);
    QuvanExtentionImgV::qv_setImgVWithUrlStr(imgV, pictureAddress_, 4, 1, QStringLiteral("default_img_220x180"));
    nameLabel->setText(CellText::changeString(project["housename"]));
    // Zero::Pending selects how the helper words a price of zero.
    priceLabel->setText(AssistantCellRules::priceText(project["price"], AssistantCellRules::Zero::Pending));
}

BANewsCell* BANewsCell::loadFromNib()
{
    auto* cell = new BANewsCell();
    buildBANewsCell(cell);
    return cell;
}

BANewsCell::BANewsCell() : kit::TableViewCell(Style::Default, kReuseIdentifier) {}

void BANewsCell::setModel(const kit::Value& item)
{
    newsTitleLabel->setText(CellText::changeString(item["title"]));
    MessageHead::showPicture(imgV, AssistantCellRules::picture(item["pic"], AssistantCellRules::FullAddress::Http),
                             QStringLiteral("default_img_640x320"));
}

// The table and button exist only after the build call, so their connections must follow it.
BuyAssistantTypeOneCell* BuyAssistantTypeOneCell::loadFromNib()
{
    auto* cell = new BuyAssistantTypeOneCell();
    buildBuyAssistantTypeOneCell(cell);
    kit::onTap(cell->detailBtn, cell, &BuyAssistantTypeOneCell::detailBtnTouched);
    cell->cellTableView->setDataSource(cell);
    cell->cellTableView->setDelegate(cell);
    return wired(cell);
}

BuyAssistantTypeOneCell::BuyAssistantTypeOneCell() : AssistantMessageCell(kReuseIdentifier) {}

// Measures a row without a cell. It uses the same page width as setModel, so the height agrees
// with the frames set there.
double BuyAssistantTypeOneCell::getCellHeightWithModel(const kit::Value& message)
{
    return AssistantMessageModel::typeOneHeight(message, screenWidth());
}

// Stacks the text, the detail button and a one-row project table down the card. With a text 40
// high, the button starts 45 below the inset and the table 74 below it: 24 for the button and 5
// for the gap.
void BuyAssistantTypeOneCell::setModel(const kit::Value& message)
{
    using namespace AssistantMessageModel;
    detailLabel->setText(detailText(message));
    showHead(message);
    const double textHeight = detailTextHeight(message, screenWidth());
    detailLabel->setFrame(cardPart(kInset, textHeight));
    const double buttonTop = kInset + textHeight + 5;
    // The button is 80 wide and starts 90 from the card's right side, which leaves 10 beside it.
    detailBtn->setFrame(QRectF(cardV->frame().width() - 90, buttonTop, 80, 24));
    cellTableView->setFrame(QRectF(0, buttonTop + 29, cardV->frame().width(), kProjectRow));
    // The message itself carries the project's fields, so it becomes the table's single row. It
    // must be in place before reloadData asks for rows.
    dataSource_ = kit::Value::array({message});
    cellTableView->reloadData();
}

void BuyAssistantTypeOneCell::detailBtnTouched()
{
    // The list holds the one message once setModel has run. Here the message decides whether the
    // project opens, whereas a tap on the project row below always sends true.
    const kit::Value first = dataSource_.at(0);
    routerEventWithName(
        QVRouterEvent::PushToRecomBuild_BA,
        kit::Value::dictionary({{QVRouterEvent::kMODELKEY, first},
                                {QVRouterEvent::IS_BUILDHOSUE, AssistantMessageModel::detailOpensProject(first)}}));
}

int BuyAssistantTypeOneCell::numberOfRowsInSection(kit::TableView&, int)
{
    return static_cast<int>(dataSource_.count());
}

kit::TableViewCell* BuyAssistantTypeOneCell::cellForRowAtIndexPath(kit::TableView& tableView,
                                                                   const kit::IndexPath& indexPath)
{
    auto* cell = MessageCells::dequeue<BARecomHouseCell>(tableView);
    // A dequeued cell may still show another project, so it is filled each time.
    cell->setModel(dataSource_.at(indexPath.row));
    cell->setClipsToBounds(true);
    return cell;
}

double BuyAssistantTypeOneCell::heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath&)
{
    // The same constant sets the table's height in setModel, so its one row fills it exactly.
    return AssistantMessageModel::kProjectRow;
}

void BuyAssistantTypeOneCell::didSelectRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath)
{
    // Deselected at once, so the row is not left highlighted when the user comes back.
    tableView.deselectRowAtIndexPath(indexPath, true);
    routerEventWithName(QVRouterEvent::PushToRecomBuild_BA,
                        kit::Value::dictionary({{QVRouterEvent::kMODELKEY, dataSource_.at(indexPath.row)},
                                                {QVRouterEvent::IS_BUILDHOSUE, true}}));
}

// Has no detail button to connect; besides the shared taps, only its news rows respond.
BuyAssistantTypeTwoCell* BuyAssistantTypeTwoCell::loadFromNib()
{
    auto* cell = new BuyAssistantTypeTwoCell();
    buildBuyAssistantTypeTwoCell(cell);
    cell->cellTableView->setDataSource(cell);
    cell->cellTableView->setDelegate(cell);
    return wired(cell);
}

BuyAssistantTypeTwoCell::BuyAssistantTypeTwoCell() : AssistantMessageCell(kReuseIdentifier) {}

// Works from the message alone, and must grow with the news list just as the frames in setModel
// do.
double BuyAssistantTypeTwoCell::getCellHeightWithModel(const kit::Value& message)
{
    return AssistantMessageModel::typeTwoHeight(message, screenWidth());
}

// Puts the note's bubble above a table of the linked news. The table is as tall as all its rows,
// three items taking three times kNewsRow, so it has nothing to scroll inside the outer list.
void BuyAssistantTypeTwoCell::setModel(const kit::Value& message)
{
    using namespace AssistantMessageModel;
    const QString text = note(message);
    bubbleV->setContentStr(text);
    showHead(message);
    // Measured from the same text the bubble was given, so the bubble's frame fits its content.
    const double bubbleHeight = noteBubbleHeight(text, screenWidth());
    bubbleV->setFrame(cardPart(kInset, bubbleHeight));
    const kit::Value chain = message["chainmessagelist"];
    // Works on a copy of its own, apart from the message. Anything but a list becomes an empty
    // one, which gives a table of height 0.
    dataSource_ = chain.isArray() ? chain.mutableDeepCopy() : kit::Value::array();
    cellTableView->setFrame(QRectF(0, kInset + bubbleHeight + kInset, cardV->frame().width(),
                                   kNewsRow * static_cast<double>(dataSource_.count())));
    cellTableView->reloadData();
}

int BuyAssistantTypeTwoCell::numberOfRowsInSection(kit::TableView&, int)
{
    return static_cast<int>(dataSource_.count());
}

kit::TableViewCell* BuyAssistantTypeTwoCell::cellForRowAtIndexPath(kit::TableView& tableView,
                                                                   const kit::IndexPath& indexPath)
{
    auto* cell = MessageCells::dequeue<BANewsCell>(tableView);
    cell->setModel(dataSource_.at(indexPath.row));
    cell->setClipsToBounds(true);
    return cell;
}

double BuyAssistantTypeTwoCell::heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath&)
{
    // Must stay the value setModel multiplies by the row count, or the table would cut off rows or
    // leave a gap.
    return AssistantMessageModel::kNewsRow;
}

void BuyAssistantTypeTwoCell::didSelectRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath)
{
    tableView.deselectRowAtIndexPath(indexPath, true);
    // Sends the tapped news item rather than the whole message.
    routerEventWithName(QVRouterEvent::PushToBANewsVC,
                        kit::Value::dictionary({{QVRouterEvent::kMODELKEY, dataSource_.at(indexPath.row)}}));
}

// Shows its news as one large picture instead of a table, so that picture gets a tap of its own.
BuyAssistantTypeThreeCell* BuyAssistantTypeThreeCell::loadFromNib()
{
    auto* cell = new BuyAssistantTypeThreeCell();
    buildBuyAssistantTypeThreeCell(cell);
    MessageHead::onPictureTap(cell->detailImgV, cell, [cell] { cell->detailImgTouched(); });
    return wired(cell);
}

BuyAssistantTypeThreeCell::BuyAssistantTypeThreeCell() : AssistantMessageCell(kReuseIdentifier) {}

double BuyAssistantTypeThreeCell::getCellHeightWithModel(const kit::Value& message)
{
    return AssistantMessageModel::typeThreeHeight(message, screenWidth());
}

// Stacks the note's bubble, the picture of the last linked news item and its title. Each top is
// worked out from the part above it, so the order of the frame calls matters.
void BuyAssistantTypeThreeCell::setModel(const kit::Value& message)
{
    using namespace AssistantMessageModel;
    showHead(message);
    const QString text = note(message);
    bubbleV->setContentStr(text);
    const double bubbleHeight = noteBubbleHeight(text, screenWidth());
    bubbleV->setFrame(cardPart(kInset, bubbleHeight));
    // Replaced on each fill, so a reused cell cannot open the news of an earlier message.
    lastItem_ = lastChainItem(message);
    const double pictureTop = kInset + bubbleHeight + kInset;
    // The picture's height depends on the page width alone, so its loading does not change the
    // row's height.
    detailImgV->setFrame(cardPart(pictureTop, picturedNewsHeight(screenWidth())));
    pictureAddress_ = AssistantCellRules::picture(lastItem_["pic"], AssistantCellRules::FullAddress::Http);
    MessageHead::showPicture(detailImgV, pictureAddress_, QStringLiteral("default_img_640x320"));
    detailLabel->setText(CellText::changeString(lastItem_["title"]));
    // Reads the picture's bottom, so the picture's frame must be set first; the title starts 5
    // below it.
    detailLabel->setFrame(cardPart(detailImgV->frame().bottom() + 5, newsTitleHeight(message, screenWidth())));
}

void BuyAssistantTypeThreeCell::detailImgTouched()
{
    // A note without news has nothing to open.
    if (!lastItem_.isDictionary())
        return;
    routerEventWithName(QVRouterEvent::PushToBANewsVC, kit::Value::dictionary({{QVRouterEvent::kMODELKEY, lastItem_}}));
}

BASendReceiveCell* BASendReceiveCell::loadFromNib()
{
    auto* cell = new BASendReceiveCell();
    buildBASendReceiveCell(cell);
    return wired(cell);
}

BASendReceiveCell::BASendReceiveCell() : AssistantMessageCell(kReuseIdentifier) {}

// The height comes from the message, so the outer list can ask for it before the bubble is filled.
double BASendReceiveCell::getCellHeightWithModel(const kit::Value& message)
{
    return AssistantMessageModel::sendReceiveHeight(message, screenWidth());
}

void BASendReceiveCell::setModel(const kit::Value& message)
{
    using namespace AssistantMessageModel;
    const QString text = questionOrAnswer(message);
    bubbleV->setContentStr(text);
    // Must run before the name is set below, because it writes the adviser form of the name into
    // the same label.
    showHead(message);
    // The user's own question carries the user's own name.
    if (message["type"].intValue() == Question)
        nameLabel->setText(CellText::changeString(message["name"]));
    bubbleV->setFrame(cardPart(kInset, noteBubbleHeight(text, screenWidth())));
}

// The picture beside the user's own question opens nothing. Other types go on to the base method,
// which still leaves out the default assistant.
void BASendReceiveCell::headImgTouched()
{
    if (model_["type"].intValue() != AssistantMessageModel::Question)
        AssistantMessageCell::headImgTouched();
}
