/*
 * Collects a phone number, a name, a building, a starting place and a pick-up time, checks them
 * and sends them as a booking. Typed text stays in the fields until commit reads it through
 * fields(), while the time goes from the picker through currentDate_ into the label, and a shared
 * location manager supplies the coordinates and the address of the starting place. Model checks
 * the input and builds the request; the outcome ends in answered or failed, and success leaves the
 * screen. pickerViewState_ says whether the picker is open, isSelectedDate_ whether a time was
 * ever confirmed.
 */
#include "Tools/FreeCarViewController.h"

#include "AppShell/Helpers/CustomTool.h"
#include "AppShell/Style/AppStyle.h"
#include "AppShell/Style/Hud.h"
#include "Network/QVHttpClientBookingEndpoints.h"
#include "Network/QVHttpClientCore.h"
#include "Network/QVReplyCheck.h"
#include "kit/foundation/Dates.h"
#include "kit/foundation/Dispatch.h"
#include "kit/foundation/Guarded.h"
#include "kit/foundation/Log.h"
#include "kit/services/UrlOpener.h"
#include "kit/ui/Alert.h"
#include "kit/ui/Animation.h"
#include "kit/ui/GestureRecognizer.h"
#include "kit/ui/Keyboard.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/Tap.h"
#include "kit/ui/Window.h"
#include "Tools/ToolsStyle.h"

#include <QUrl>

using kit::Value;
using Model = FreeCarViewControllerModel;

const QString FreeCarViewController::kTitle = QStringLiteral("免费看房直通车");

FreeCarViewController::FreeCarViewController() = default;

FreeCarViewController::~FreeCarViewController() = default;

void FreeCarViewController::loadView()
{
    buildFreeCarViewController(this);
}

void FreeCarViewController::viewDidLoad()
{
    kit::ViewController::viewDidLoad();
    AppStyle::dressPushedScreen(this, kTitle);

    locateBtn->setCornerRadius(3);
    locateBtn->setTitleColor(AppStyle::Colour::ink);
    locationView->setCornerRadius(3);
    commitBtn->setBackgroundColor(AppStyle::Colour::bookingSubmit);
    commitBtn->setCornerRadius(3);
    sexSwitch->setOnTintColor(AppStyle::Colour::sexSwitchOn);
    // The switch starts on, and the label made below has to match it: the text for true, at x 4.
    // valueChanged keeps the two in step afterwards.
    sexSwitch->setOn(true);
    setViewWithLocating(false);

    // The sex label sits in the switch's track, beneath its thumb.
    sexLabel_ = AppStyle::label(sexSwitch, QRectF(4, 0, 200, 30), ToolsStyle::sexOnSwitch(), Model::sexText(true));
    sexLabel_->lower();
    dateLabel->setText(Model::kNoDateText);

    for (kit::TextField* field : {mobileField.data(), nameField.data(), buildingField.data(), startField.data()})
        field->setDelegate(this);
    kit::onTap(commitBtn, this, &FreeCarViewController::commit);
    kit::onTap(callBtn, this, &FreeCarViewController::call);
    kit::onTap(locateBtn, this, &FreeCarViewController::locate);
    kit::onTap(dateRow, this, &FreeCarViewController::selectDate);
    kit::onValueChanged(sexSwitch, this, [this] { valueChanged(); });

    view()->addGestureRecognizer(
        std::make_shared<kit::TapGestureRecognizer>(kit::guarded(this, [this](kit::GestureRecognizer&) { tap(); })));

    isSelectedDate_ = false;
    pickerViewState_ = false;
    currentDate_ = kit::Date::now();
    lm_ = LocationManager::shareLocationManger();
    // The manager is shared and may outlive this screen, so it is handed a weak pointer, which
    // does not keep the screen alive.
    lm_->setDelegate(std::weak_ptr<LocationManagerDelegate>(kit::sharedFrom(this)));
    // Locating starts with the screen, so the starting place may be filled in before the button is
    // touched.
    lm_->locationService()->startUpdatingLocation();
}

FreeCarViewControllerModel::Fields FreeCarViewController::fields() const
{
    // isSelectedDate_ stands for the time, because the label holds a text even when nothing was
    // chosen.
    return Model::Fields{mobileField->text(), nameField->text(), buildingField->text(), startField->text(),
                         isSelectedDate_};
}

void FreeCarViewController::closeInput()
{
    kit::Keyboard::endEditing(view(), true);
    if (pickerViewState_)
        hidePickerView();
}

// --- Keyboard

bool FreeCarViewController::textFieldShouldBeginEditing(kit::TextField& textField)
{
    // Scroll offsets by field tag, so that a field lower on the form is moved up further: tag 2
    // scrolls to 80. A tag outside 0 to 3 leaves the page where it is.
    static constexpr double offsets[] = {0, 30, 80, 120};
    const int tag = textField.tag();
    if (tag >= 0 && tag < 4)
        scrollView->setContentOffset(QPointF(0, offsets[tag]), true);
    return true;
}

bool FreeCarViewController::textFieldShouldReturn(kit::TextField& textField)
{
    // The order must follow the tags: return in the field tagged 1 looks up index 2, the building.
    // The last field has no successor, so it closes the input and scrolls back to the top.
    kit::TextField* const order[] = {mobileField, nameField, buildingField, startField};
    const int tag = textField.tag();
    if (tag >= 0 && tag < 3 && order[tag + 1]) {
        order[tag + 1]->becomeFirstResponder();
        return true;
    }
    closeInput();
    scrollView->setContentOffset(QPointF(0, 0), true);
    return true;
}

void FreeCarViewController::tap()
{
    closeInput();
}

// --- Sex

void FreeCarViewController::valueChanged()
{
    const bool on = sexSwitch->isOn();
    sexLabel_->setText(Model::sexText(on));
    sexLabel_->setTextColor(on ? AppStyle::Colour::white : AppStyle::Colour::body);
    // The label moves to the side the thumb has left: x 4 when on, 32 when off.
    sexLabel_->setFrame(QRectF(on ? 4 : 32, 0, 200, 30));
}

// --- Pick-up time

void FreeCarViewController::selectDate()
{
    // closeInput would also hide a picker that is open; this way a second tap on the row leaves
    // the picker and its time alone.
    kit::Keyboard::endEditing(view(), true);
    if (!pickerViewState_)
        showPickerView();
}

void FreeCarViewController::showPickerView()
{
    const QSizeF screen = kit::Window::screenSize();
    // The panel is built at the first opening and kept, so later openings only reset its time and
    // place.
    if (!pickerView_) {
        auto* panel = new kit::View(QRectF(0, screen.height(), screen.width(), kPanelHeight));
        panel->setBackgroundColor(AppStyle::Colour::white);
        view()->addSubview(panel);
        auto* cancelButton = new kit::Button(QRectF(0, 2, 44, 44));
        cancelButton->setTitle(QStringLiteral("取消"));
        cancelButton->setTitleColor(AppStyle::Colour::title);
        panel->addSubview(cancelButton);
        auto* finishButton = new kit::Button(QRectF(screen.width() - 44, 2, 44, 44));
        finishButton->setTitle(QStringLiteral("完成"));
        finishButton->setTitleColor(AppStyle::Colour::price);
        panel->addSubview(finishButton);
        auto* picker = new kit::DatePicker(QRectF(0, 44, screen.width(), 172));
        picker->setDatePickerMode(kit::DatePicker::Mode::DateAndTime);
        picker->setBackgroundColor(AppStyle::Colour::pickerGround);
        panel->addSubview(picker);
        kit::onTap(cancelButton, this, &FreeCarViewController::cancel);
        kit::onTap(finishButton, this, &FreeCarViewController::finish);
        kit::onValueChanged(picker, this, [this] { datePickerChanged(); });
        pickerView_ = panel;
        datePicker_ = picker;
        cancelButton_ = cancelButton;
        finishButton_ = finishButton;
    }
    pickerViewState_ = true;
    // The limit is taken anew at each opening, since the earliest time moves on with the clock.
    const kit::Date earliest = kit::Date::now().addingSeconds(Model::kEarliestPickUp);
    datePicker_->setMinimumDate(earliest);
    datePicker_->setDate(earliest);
    // finish reads currentDate_, and the user may confirm without turning the picker, so it has to
    // hold the time shown from the start.
    currentDate_ = earliest;
    kit::View* panel = pickerView_;
    // Put back below the lower edge first, so the animation has the full way up to travel wherever
    // the panel was left.
    panel->setFrame(QRectF(0, screen.height(), screen.width(), kPanelHeight));
    panel->setHidden(false);
    panel->raise();
    kit::animate(0.5, [panel, screen] {
        panel->setFrame(QRectF(0, screen.height() - kPanelHeight, screen.width(), kPanelHeight));
    });
}

void FreeCarViewController::hidePickerView()
{
    pickerViewState_ = false;
    if (!pickerView_)
        return;
    const QSizeF screen = kit::Window::screenSize();
    kit::View* panel = pickerView_;
    panel->setHidden(true);
    kit::animate(0.5, [panel, screen] { panel->setFrame(QRectF(0, screen.height(), screen.width(), kPanelHeight)); });
}

void FreeCarViewController::datePickerChanged()
{
    currentDate_ = datePicker_->date();
}

void FreeCarViewController::finish()
{
    // From here on a time counts as chosen; a later cancel closes the picker but keeps this one in
    // the label.
    isSelectedDate_ = true;
    dateLabel->setTextColor(AppStyle::Colour::body);
    dateLabel->setText(kit::dates::format(currentDate_, Model::kDateFormat));
    hidePickerView();
}

void FreeCarViewController::cancel()
{
    hidePickerView();
}

// --- Locating the pick-up place

void FreeCarViewController::setViewWithLocating(bool locating)
{
    locationView->setHidden(!locating);
    locateBtn->setHidden(locating);
}

void FreeCarViewController::locate()
{
    closeInput();
    // Checked before the spinner appears, so with location off the button stays in place for
    // another try.
    if (!kit::PositionSource::locationServicesEnabled()) {
        auto* alert =
            new kit::Alert(Model::kLocationOffTitle, Model::kLocationOffMessage, nullptr, QStringLiteral("确定"));
        alert->show();
        return;
    }
    // The spinner stands in the button's place from the tap until the address (or a failure)
    // arrives: a fix may take seconds, and the tap must show it was heard.
    setViewWithLocating(true);
    // Set again although viewDidLoad did so: the manager is shared, and its delegate may have been
    // replaced since.
    lm_->setDelegate(std::weak_ptr<LocationManagerDelegate>(kit::sharedFrom(this)));
    lm_->locationService()->startUpdatingLocation();
}

void FreeCarViewController::locationManager_updateWithLatitude_andLongitude(LocationManager&, float latitude,
                                                                            float longitude)
{
    setViewWithLocating(true);
    pointX_ = latitude;
    pointY_ = longitude;
}

void FreeCarViewController::locationManager_Address(LocationManager& manager, const QString& address)
{
    setViewWithLocating(false);
    // The address replaces whatever was typed there. Updates run on until this point, as the
    // coordinates alone do not fill the field.
    startField->setText(address);
    manager.locationService()->stopUpdatingLocation();
}

void FreeCarViewController::locationError(const std::optional<QString>&)
{
    AppStyle::Hud::failure(Model::kLocateFailedText);
    setViewWithLocating(false);
}

// --- Submitting

void FreeCarViewController::showProblem(const FreeCarViewControllerModel::Problem& problem)
{
    // The text at fault is emptied for a new entry; None leaves the form as it is and only the
    // message appears.
    switch (problem.cleared) {
    case Model::Field::None: break;
    case Model::Field::Mobile: mobileField->setText(QString()); break;
    case Model::Field::Name: nameField->setText(QString()); break;
    case Model::Field::Building: buildingField->setText(QString()); break;
    case Model::Field::Start: startField->setText(QString()); break;
    }
    auto* alert = new kit::Alert(problem.message, QString(), nullptr, QStringLiteral("确定"));
    alert->show();
}

void FreeCarViewController::commit()
{
    CustomTool::analyticsEvent(QStringLiteral("kcar_add"));
    kit::Keyboard::endEditing(view(), true);
    const Model::Fields typed = fields();
    if (const auto problem = Model::check(typed)) {
        showProblem(*problem);
        return;
    }
    // The time goes out as the label's text, which finish wrote in kDateFormat; whether one was
    // chosen at all was part of what check received.
    const Value request = Model::request(typed, sexSwitch->isOn(), dateLabel->text(), pointX_, pointY_);
    // The busy overlay covers the form, above everything else on it, until the answer.
    progressHUD_ = kit::AttachedHUD::showHUDAddedTo(view());
    progressHUD_->raise();
    auto client = QVHttpClientWith<QVHttpClientBookingEndpoints>::make();
    // Both callbacks lead to answered or failed, and each of those takes the overlay down first; a
    // further outcome would have to do the same or the form would stay covered.
    client->appointFreeCar(request, kit::guarded(this, [this](const Value& reply) { answered(reply); }),
                           kit::guarded(this, [this](const kit::Error& error) {
                               // A reply that was no answer to this request is as good as none.
                               if (error.domain == QVHttpClientBookingEndpoints::kBookingErrorDomain)
                                   answered(Value());
                               else
                                   failed();
                           }));
}

void FreeCarViewController::answered(const Value& reply)
{
    kit::AttachedHUD::hideHUDForView(view(), true);
    // A refusal leaves the screen open with the input intact, so the user can change it and send
    // again.
    if (!QVReplyCheck::judge(true, reply)) {
        AppStyle::Hud::failure(Model::kRefusedText);
        return;
    }
    AppStyle::Hud::success(Model::kSuccessText);
    // The delay of one second lets the success message be seen before the screen goes. The
    // navigation controller is looked up only then, because it may be gone by that time.
    kit::dispatch::after(1.0, kit::guarded(this, [this] {
                             if (kit::NavigationController* navigation = navigationController())
                                 navigation->popViewControllerAnimated(true);
                         }));
}

void FreeCarViewController::failed()
{
    kit::AttachedHUD::hideHUDForView(view(), true);
    AppStyle::Hud::failure(Model::kTransportText);
}

// --- Calling the service

void FreeCarViewController::call()
{
    CustomTool::analyticsEvent(QStringLiteral("kcar_call"));
    closeInput();
    auto* alert =
        new kit::Alert(QString(), Model::callMessage(), nullptr, QStringLiteral("取消"), {QStringLiteral("确定")});
    alert->onClickedButton = kit::guarded(this, [](kit::Alert&, int index) {
        // Index 1 is 确定, the button after 取消; any other index opens nothing.
        if (index == 1)
            kit::UrlOpener::open(QUrl(Model::callAddress()));
    });
    alert->show();
}
