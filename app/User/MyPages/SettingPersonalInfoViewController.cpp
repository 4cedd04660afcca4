/*
 * Shows the profile as an editable table and saves it. Loading takes a working copy of the stored
 * login data into `model_`; the table callbacks draw from that copy, and the prompts and the sex
 * switch change it and reload the table. Tapping an editable row opens a prompt whose tag travels
 * back through `promptAnswered` to the model. Saving posts the fields, and only an accepted reply
 * writes the copy to the stored data and leaves for the root screen. `saving_` is set from the
 * post until its reply, so a second save cannot overlap.
 */
#include "User/MyPages/SettingPersonalInfoViewController.h"

#include "AppShell/Style/AppStyle.h"
#include "AppShell/Helpers/CellText.h"
#include "AppShell/Style/CustomBarButtonItem.h"
#include "AppShell/Style/Hud.h"
#include "AppShell/Widgets/QVSwitch.h"
#include "AppShell/Stores/UserDefaults.h"
#include "Network/QVHttpClientAccountEndpoints.h"
#include "Network/QVHttpClientCore.h"
#include "Network/QVReplyBlock.h"
#include "Network/QVReplyCheck.h"
#include "kit/foundation/Guarded.h"
#include "kit/ui/Alert.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/Tap.h"
#include "kit/ui/TextField.h"
#include "User/MyPages/MyPagesStyle.h"

using ProfileModel = SettingPersonalInfoModel;

const QString SettingPersonalInfoViewController::kFailureText = QStringLiteral("保存失败");

SettingPersonalInfoViewController::SettingPersonalInfoViewController() = default;

void SettingPersonalInfoViewController::loadView()
{
    buildSettingPersonalInfoViewController(this);
}

void SettingPersonalInfoViewController::viewDidLoad()
{
    kit::ViewController::viewDidLoad();
    mainTable->setDataSource(this);
    mainTable->setDelegate(this);
    // Read here and not in `viewWillAppear`, so that edits survive when the screen disappears and
    // appears again.
    model_ = ProfileModel(UserDefaults::readUserDefaultObjectValueForKey(UserDefaultKey::loginData));
    AppStyle::dressPushedScreen(this, QStringLiteral("设置个人信息"), 120);
    const auto barButton = [this](const QString& title, CustomBarButtonItem::Action action) {
        return CustomBarButtonItem::initBarButtonWithTarget(this, title, QString(), QString(), QRectF(0, 0, 50, 44),
                                                            std::move(action), AppStyle::Colour::black,
                                                            AppStyle::Font::barButton());
    };
    navigationItem().setLeftBarButtonItem(
        barButton(QStringLiteral("取消"), [this](kit::Button&) { leftBarBtnAction(); }));
    navigationItem().setRightBarButtonItem(
        barButton(QStringLiteral("保存"), [this](kit::Button&) { rightButtonPressed(); }));
}

void SettingPersonalInfoViewController::viewWillAppear(bool animated)
{
    kit::ViewController::viewWillAppear(animated);
    isSave_ = true;
}

void SettingPersonalInfoViewController::leftBarBtnAction()
{
    if (kit::NavigationController* navigation = navigationController())
        navigation->popViewControllerAnimated(true);
}

// Flips the model instead of reading the control, so it must run exactly once per change of the
// switch. The reload then sets the switch from the model again.
void SettingPersonalInfoViewController::sexaswitchChange()
{
    model_.toggleSex();
    mainTable->reloadData();
}

// The alert's tag records which field is being edited, and the callback hands it back to
// `promptAnswered`. The field starts with a placeholder, not the current value, so confirming it
// untouched gives an empty text and changes nothing.
void SettingPersonalInfoViewController::showPrompt(int tag)
{
    auto* alert = new kit::Alert(ProfileModel::promptTitle(tag), QString(), nullptr, QStringLiteral("取消"),
                                 {QStringLiteral("确定")});
    alert->setTag(tag);
    alert->setAlertViewStyle(kit::Alert::Style::PlainTextInput);
    if (kit::TextField* field = alert->textFieldAtIndex(0))
        field->setPlaceholder(ProfileModel::promptPlaceholder(tag));
    alert->onClickedButton = kit::guarded(this, [this](kit::Alert& sender, int buttonIndex) {
        // Without a field the answer counts as an empty text, which leaves the model unchanged.
        kit::TextField* field = sender.textFieldAtIndex(0);
        promptAnswered(sender.tag(), buttonIndex, field ? field->text() : QString());
    });
    alert->show();
}

void SettingPersonalInfoViewController::promptAnswered(int tag, int buttonIndex, const QString& text)
{
    if (buttonIndex != 1)
        return;
    // The model rejects a text before writing it, so after a failure the old value stands and the
    // table needs no reload.
    switch (model_.edit(tag, text)) {
    case ProfileModel::Edit::TooLong: AppStyle::Hud::failure(QStringLiteral("不能超过30个字符")); return;
    case ProfileModel::Edit::BadIdentityCard: AppStyle::Hud::failure(QStringLiteral("身份证号码格式错误")); return;
    case ProfileModel::Edit::Unchanged: return;
    case ProfileModel::Edit::Changed: mainTable->reloadData(); return;
    }
}

// Saving: the whole working copy goes; one save at a time.
void SettingPersonalInfoViewController::rightButtonPressed()
{
    if (saving_)
        return;
    const kit::Value info = model_.infoDic();
    // Missing values and JSON nulls go out as empty text, just as the rows show them.
    const auto text = [&info](const char* key) { return CellText::changeString(info[key]); };
    auto client = QVHttpClientWith<QVHttpClientAccountEndpoints>::make();
    const auto delegate = QVReplyBlock::make(
        QVHttpClientDlegate::Callback::getUpdateUserInfoWithStatus, this,
        [this](bool status, const kit::Value& result) { getUpdateUserInfoWithStatus(status, result); });
    client->setDelegate(delegate);
    // Set before the post, so that even a reply arriving during the call would find it set and
    // clear it.
    saving_ = true;
    // A `sex` that is nothing goes out as 0, which matches the 女 that the switch shows for it.
    client->postUpdateUserInfoWithUserName(
        UserDefaults::readText(UserDefaultKey::username), UserDefaults::readText(UserDefaultKey::password),
        text("nickname"), text("realname"), info["sex"].isNothing() ? kit::Value(0) : info["sex"], text("tel"),
        text("idnumber"), text("address"), QString(), UserDefaults::readText(UserDefaultKey::usercod));
}

void SettingPersonalInfoViewController::getUpdateUserInfoWithStatus(bool status, const kit::Value& result)
{
    // Cleared for either outcome, or a failed save would block the next one.
    saving_ = false;
    const QVReplyCheck reply =
        QVReplyCheck::take(status, result, {.failureText = kFailureText, .overlay = QVReplyOverlay::None});
    if (!reply)
        return;
    isSave_ = true;
    // Stored before the pop, so a screen that reads the login data as it reappears finds the new
    // values.
    UserDefaults::writeUserDefaultObjectValue(model_.infoDic(), UserDefaultKey::loginData);
    if (kit::NavigationController* navigation = navigationController())
        navigation->popToRootViewControllerAnimated(true);
    AppStyle::Hud::success(reply.message());
}

// The table.

int SettingPersonalInfoViewController::numberOfSections(kit::TableView&)
{
    return ProfileModel::numberOfSections();
}

int SettingPersonalInfoViewController::numberOfRowsInSection(kit::TableView&, int section)
{
    return ProfileModel::numberOfRowsInSection(section);
}

kit::TableViewCell* SettingPersonalInfoViewController::cellForRowAtIndexPath(kit::TableView& tableView,
                                                                             const kit::IndexPath& indexPath)
{
    const ProfileModel::Row row = ProfileModel::rowAt(indexPath);
    const bool sexRow = row.key == u"sex";
    // The sex row has a cell of its own, so that its switch never travels to another row.
    const QString identifier = sexRow ? QStringLiteral("sexCell") : QStringLiteral("cell");
    kit::TableViewCell* cell = tableView.dequeueReusableCellWithIdentifier(identifier);
    if (!cell) {
        cell = new kit::TableViewCell(kit::TableViewCell::Style::Value1, identifier);
        cell->textLabel()->setFont(MyPagesStyle::settingRow().font);
        cell->detailTextLabel()->setFont(AppStyle::Font::body());
        cell->setAccessoryType(kit::TableViewCell::AccessoryType::DisclosureIndicator);
    }
    cell->textLabel()->setText(row.title);
    if (!sexRow) {
        cell->detailTextLabel()->setText(model_.detail(row.key));
        return cell;
    }
    // The cast gives null for a cell without a switch, so the control is made and connected once
    // per cell. Connecting it again on each reuse would run `toggleSex` twice for one flip and
    // cancel it out.
    auto* control = qobject_cast<QVSwitch*>(cell->accessoryView());
    if (!control) {
        control = new QVSwitch(QRectF(0, 0, 60, 28));
        kit::onValueChanged(control, this, [this] { sexaswitchChange(); });
        cell->setAccessoryView(control);
    }
    sexSwitch = control;
    control->setIsRounded(true);
    control->setOnColor(AppStyle::Colour::red);
    control->setInactiveColor(AppStyle::Colour::border);
    control->setOnTitle(QStringLiteral("女"));
    control->setOffTitle(QStringLiteral("男"));
    // On means 女: a `sex` of 1 gives off, while 0 or 2 gives on.
    control->setOn(model_.isFemale(), true);
    cell->setSelectionStyle(kit::TableViewCell::SelectionStyle::None);
    return cell;
}

double SettingPersonalInfoViewController::heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath&)
{
    return AppStyle::Metric::rowHeight;
}

double SettingPersonalInfoViewController::heightForHeaderInSection(kit::TableView&, int section)
{
    // Section 0 gets 20, sections 1 to 3 get 10, and the rowless section 4 gets 40, which leaves
    // space below the last row.
    return section == 0 ? 20 : section == 4 ? 40 : 10;
}

double SettingPersonalInfoViewController::heightForFooterInSection(kit::TableView&, int)
{
    return 0.1;
}

void SettingPersonalInfoViewController::didSelectRowAtIndexPath(kit::TableView& tableView,
                                                                const kit::IndexPath& indexPath)
{
    tableView.deselectRowAtIndexPath(indexPath, true);
    const int tag = ProfileModel::rowAt(indexPath).promptTag;
    if (tag != 0)
        showPrompt(tag);
}
