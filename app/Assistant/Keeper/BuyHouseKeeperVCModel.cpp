#include "Assistant/Keeper/BuyHouseKeeperVCModel.h"

#include "AppShell/Stores/UserDefaultKeys.h"
#include "User/MyLists/RecomHousePatch.h"

using kit::Value;

namespace {

const QString kListType = QStringLiteral("listtype");
const QString kCollection = QStringLiteral("housekeepercollection");
const QString kType = QStringLiteral("type");

constexpr double kLoginPromptHeight = 180;
constexpr double kLookHouseCarHeight = 350;
constexpr double kHouseTestHeight = 338;
constexpr double kDefaultMessageHeight = 379;
constexpr double kDelegationHeaderHeight = 60;
constexpr double kHeaderHeight = 58;

// A message as a row model: a dictionary, or nothing.
Value messageOrNothing(const Value& message)
{
    return message.isDictionary() ? message : Value();
}

}  // namespace

void BuyHouseKeeperVCModel::takeCached(const Value& reply)
{
    const Value data = reply[QStringLiteral("data")];
    if (data.isArray())
        itemArr_ = data.mutableDeepCopy();
}

void BuyHouseKeeperVCModel::takeReply(const Value& data)
{
    itemArr_ = Value::array();
    if (!data.isArray())
        return;
    if (!signedIn_) {
        for (const Value& item : data.elements()) {
            const Value first =
                item[kCollection].isArray() && item[kCollection].count() > 0 ? item[kCollection].at(0) : Value();
            if (!first.isDictionary())
                continue;
            const int listtype = item[kListType].intValue();
            if (listtype == kAssistantList) {
                recommendHouseDic_ = first.copy();
                recommendHouseDic_.set(QStringLiteral("hideTimeLabel"), kFlagSet);
            } else if (listtype == kRedPacketList) {
                redPacketDicLogout_ = first.mutableDeepCopy();
                redPacketDicLogout_.set(QStringLiteral("hiddenTimeLabel"), kFlagSet);
            }
        }
    }
    itemArr_ = data.mutableDeepCopy();
}

void BuyHouseKeeperVCModel::clear()
{
    itemArr_ = Value::array();
}

int BuyHouseKeeperVCModel::numberOfSections() const
{
    if (signedIn_ && itemArr_.count() < kMinimumSignedInItems)
        return 0;
    return kSections;
}

int BuyHouseKeeperVCModel::numberOfRowsInSection(int section) const
{
    if (section < 0 || section >= numberOfSections())
        return 0;
    return itemArr_.isEmpty() ? 0 : 1;
}

Value BuyHouseKeeperVCModel::itemOf(int listtype) const
{
    for (const Value& item : itemArr_.elements()) {
        if (item.isDictionary() && item[kListType].intValue() == listtype)
            return item;
    }
    return Value();
}

Value BuyHouseKeeperVCModel::lastMessageOf(int listtype) const
{
    const Value collection = itemOf(listtype)[kCollection];
    if (!collection.isArray() || collection.isEmpty())
        return Value();
    return messageOrNothing(collection.at(collection.count() - 1));
}

BuyHouseKeeperVCModel::Row BuyHouseKeeperVCModel::delegationRow(int type)
{
    switch (type) {
    case 1: return Row::HuntDelegSuccess;
    case 2: return Row::HuntReport;
    case 3: return Row::HuntReportSend;
    case 4: return Row::HouseDelegateDefaultMsg;
    default: return Row::Empty;
    }
}

BuyHouseKeeperVCModel::Row BuyHouseKeeperVCModel::assistantRow(int type)
{
    switch (type) {
    case 1: return Row::FocusBuilding;
    case 2:
    case 3:
    case 4:
    case 5:
    case 10: return Row::AssistantTypeOne;
    case 6: return Row::AssistantTypeTwo;
    case 7: return Row::AssistantTypeThree;
    case 8:
    case 9: return Row::SendReceive;
    default: return Row::Empty;
    }
}

BuyHouseKeeperVCModel::Row BuyHouseKeeperVCModel::redPacketRow(const Value& message)
{
    if (!message.isDictionary())
        return Row::RedPacketNoActivity;
    switch (message[kType].intValue()) {
    case 2: return Row::RedPacketTypeOne;
    case 1: return Row::HKRedPacket;
    default: return Row::RedPacketTypeTwo;
    }
}

BuyHouseKeeperVCModel::RowModel BuyHouseKeeperVCModel::rowAt(int section) const
{
    if (signedIn_) {
        switch (section) {
        case 0: {
            const Value message = lastMessageOf(kRedPacketList);
            const Row row = redPacketRow(message);
            return {row, row == Row::RedPacketNoActivity ? Value() : message, 0};
        }
        case 1: {
            const Value message = lastMessageOf(kDelegationList);
            const Row row = message.isDictionary() ? delegationRow(message[kType].intValue()) : Row::Empty;
            return {row, message, row == Row::HouseDelegateDefaultMsg ? kDefaultMessageHeight : 0};
        }
        case 2: {
            const Value message = lastMessageOf(kAssistantList);
            return {message.isDictionary() ? assistantRow(message[kType].intValue()) : Row::Empty, message, 0};
        }
        case 3: return {Row::LookHouseCar, Value(), kLookHouseCarHeight};
        case 4: return {Row::HouseTest, Value(), kHouseTestHeight};
        default: return {};
        }
    }
    switch (section) {
    case 0: return {Row::LoginPrompt, Value(), kLoginPromptHeight};
    case 1: {
        const Value list = redPacketDicLogout_[QStringLiteral("redpacketslist")];
        if (list.isArray() && !list.isEmpty())
            return {Row::HKRedPacket, redPacketDicLogout_, 0};
        return {Row::RedPacketNoActivity, Value(), 0};
    }
    case 2: return {Row::DelegationPrompt, Value(), kDelegationPromptHeight};
    case 3: {
        if (recommendHouseDic_.isDictionary())
            return {Row::FocusBuilding, recommendHouseDic_, 0};
        return {Row::FocusBuilding, Value::dictionary({{QStringLiteral("hideTimeLabel"), kFlagSet}}), 0};
    }
    case 4: return {Row::LookHouseCar, Value(), kLookHouseCarHeight};
    default: return {};
    }
}

BuyHouseKeeperVCModel::Header BuyHouseKeeperVCModel::headerAt(int section) const
{
    if (!signedIn_)
        return Header::None;
    switch (section) {
    case 0: return Header::RedPacket;
    case 1: return Header::Delegation;
    case 2: return Header::Assistant;
    case 3: return Header::LookHouseCar;
    case 4: return Header::HouseTest;
    default: return Header::None;
    }
}

double BuyHouseKeeperVCModel::headerHeight(int section) const
{
    switch (headerAt(section)) {
    case Header::None: return kHiddenHeight;
    case Header::Delegation: return kDelegationHeaderHeight;
    default: return kHeaderHeight;
    }
}

QString BuyHouseKeeperVCModel::counterKey(Header header)
{
    switch (header) {
    case Header::RedPacket: return UserDefaultKey::SEARCH_HOUSE_REAPACKET_KEY;
    case Header::Delegation: return UserDefaultKey::SEARCH_HOUSE_DELEGATION_KEY;
    case Header::Assistant: return UserDefaultKey::SEARCH_HOUSE_ASSISTANT_KEY;
    default: return QString();
    }
}

QString BuyHouseKeeperVCModel::countText(qint64 count)
{
    return count == 0 ? QString() : QString::number(count);
}

bool BuyHouseKeeperVCModel::changeDataSourceWithChildModel(const Value& child)
{
    const QString houseid = child[QStringLiteral("houseid")].description();
    for (qsizetype i = 0; i < itemArr_.count(); ++i) {
        if (itemArr_.at(i)[kListType].intValue() != kAssistantList)
            continue;
        // The row shows the collection's last message: that one is patched, the rest stays.
        Value item = itemArr_.at(i).mutableDeepCopy();
        Value collection = item[kCollection];
        if (!collection.isArray() || collection.isEmpty())
            return false;
        Value shown = collection.at(collection.count() - 1);
        Value list = shown[QStringLiteral("houselist")];
        if (!list.isArray())
            return false;
        for (qsizetype p = 0; p < list.count(); ++p) {
            Value project = list.at(p);
            if (!project.isDictionary() || project[QStringLiteral("houseid")].description() != houseid)
                continue;
            project.set(QStringLiteral("isattention"), project[QStringLiteral("isattention")].boolValue() ? 0 : 1);
            list.replace(p, project);
            shown.set(QStringLiteral("houselist"), list);
            collection.replace(collection.count() - 1, shown);
            item.set(kCollection, collection);
            itemArr_.replace(i, item);
            return true;
        }
        return false;
    }
    return false;
}

bool BuyHouseKeeperVCModel::patchReportProject(const Value& project)
{
    return RecomHousePatch::patchFeed(itemArr_, project);
}

QString KeeperPushPlan::targetOf(int messageType)
{
    switch (messageType) {
    case 1:
    case 8: return QStringLiteral("BuyHouseAssistantListVC");
    case 2: return QStringLiteral("SearchHouseDelegationVC");
    case 5: return QStringLiteral("RedPacketMessageListVC");
    case 6: return QStringLiteral("MyHuntAdviserTVC");
    case 7: return QStringLiteral("HouseNewsDetailsVC");
    default: return QString();
    }
}

bool KeeperPushPlan::shownBy(int messageType, const QString& shownClassName)
{
    switch (messageType) {
    case 1:
    case 8: return shownClassName == u"BuyHouseAssistantListVC" || shownClassName == u"ConsultListVC";
    case 2: return shownClassName == u"SearchHouseDelegationVC";
    default: return false;
    }
}

KeeperPushPlan KeeperPushPlan::forMessage(int messageType, const QStringList& stack)
{
    KeeperPushPlan plan;
    plan.target = targetOf(messageType);
    if (plan.target.isEmpty())
        return plan;
    if (messageType == 7) {
        plan.step = stack.size() <= 1 ? Step::OpenNews : Step::PopToRootThenNews;
        return plan;
    }
    for (qsizetype i = 1; i < stack.size(); ++i) {
        if (stack[i] == plan.target) {
            plan.step = Step::RefreshAndPopTo;
            plan.foundIndex = static_cast<int>(i);
            return plan;
        }
    }
    // Red packets and the adviser are pushed on the next turn of the main queue; the adviser goes
    // over whatever is shown, the others over the housekeeper.
    plan.nextTurn = messageType == 5 || messageType == 6;
    if (messageType == 6 || stack.size() <= 1)
        plan.step = messageType == 5 ? Step::PopToRootThenPush : Step::PushNew;
    else
        plan.step = Step::PopToRootThenPush;
    return plan;
}
