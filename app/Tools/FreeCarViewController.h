#pragma once

#include "Map/LocationManager.h"
#include "Tools/FreeCarViewControllerModel.h"
#include "kit/foundation/Clock.h"
#include "kit/foundation/Value.h"
#include "kit/ui/ActivityIndicator.h"
#include "kit/ui/AttachedHUD.h"
#include "kit/ui/Button.h"
#include "kit/ui/DatePicker.h"
#include "kit/ui/Label.h"
#include "kit/ui/ScrollView.h"
#include "kit/ui/Switch.h"
#include "kit/ui/TextField.h"
#include "kit/ui/ViewController.h"

#include <QPointer>

// The booking form of the free house-viewing car, "免费看房直通车": phone, surname and sex, the
// pick-up time from a panel that slides up, the project to visit and the pick-up place, which the
// device location fills in (on opening and on the locate button). One booking request goes out
// when the form passes its checks; the call button offers the operator's service line instead. No
// account is needed: a signed-in buyer's booking carries the stored credentials.
class FreeCarViewController : public kit::ViewController,
                              public kit::TextFieldDelegate,
                              public LocationManagerDelegate {
    Q_OBJECT

public:
    static const QString kTitle;  // "免费看房直通车"
    static constexpr double kContentHeight = 670;
    static constexpr double kPanelHeight = 216;

    FreeCarViewController();
    ~FreeCarViewController() override;

    void loadView() override;
    void viewDidLoad() override;

    // Actions.
    void commit();
    void call();
    void locate();
    void selectDate();
    void valueChanged();
    void tap();
    void cancel();
    void finish();
    void datePickerChanged();

    // The time panel.
    void showPickerView();
    void hidePickerView();
    void setViewWithLocating(bool locating);

    bool textFieldShouldBeginEditing(kit::TextField& textField) override;
    bool textFieldShouldReturn(kit::TextField& textField) override;

    void locationManager_updateWithLatitude_andLongitude(LocationManager& manager, float latitude,
                                                         float longitude) override;
    void locationManager_Address(LocationManager& manager, const QString& address) override;
    void locationError(const std::optional<QString>& error) override;

    // State, for tests.
    bool isSelectedDate() const { return isSelectedDate_; }
    bool pickerViewState() const { return pickerViewState_; }
    kit::Date currentDate() const { return currentDate_; }
    float pointX() const { return pointX_; }
    float pointY() const { return pointY_; }
    kit::View* pickerView() const { return pickerView_; }
    kit::DatePicker* datePicker() const { return datePicker_; }
    kit::Button* cancelButton() const { return cancelButton_; }
    kit::Button* finishButton() const { return finishButton_; }
    kit::Label* sexLabel() const { return sexLabel_; }
    kit::AttachedHUD* progressHUD() const { return progressHUD_; }

    // Outlets, filled by the layout (FreeCarViewControllerLayout.cpp).
    QPointer<kit::ScrollView> scrollView;
    QPointer<kit::View> overlayView;
    QPointer<kit::TextField> mobileField;
    QPointer<kit::TextField> nameField;
    QPointer<kit::Switch> sexSwitch;
    QPointer<kit::Label> dateLabel;
    QPointer<kit::Button> dateRow;
    QPointer<kit::TextField> buildingField;
    QPointer<kit::TextField> startField;
    QPointer<kit::Button> locateBtn;
    QPointer<kit::View> locationView;
    QPointer<kit::Button> commitBtn;
    QPointer<kit::Button> callBtn;
    QPointer<kit::Label> callLabel;

private:
    void closeInput();
    void showProblem(const FreeCarViewControllerModel::Problem& problem);
    FreeCarViewControllerModel::Fields fields() const;
    void answered(const kit::Value& reply);
    void failed();

    QPointer<kit::AttachedHUD> progressHUD_;
    QPointer<kit::View> pickerView_;
    QPointer<kit::DatePicker> datePicker_;
    QPointer<kit::Button> cancelButton_;
    QPointer<kit::Button> finishButton_;
    QPointer<kit::Label> sexLabel_;
    kit::Date currentDate_{};
    bool isSelectedDate_ = false;
    bool pickerViewState_ = false;
    std::shared_ptr<LocationManager> lm_;
    float pointX_ = 0;
    float pointY_ = 0;
};

// The layout "FreeCarViewController": the form in a scroll view, its panel, fields, switch, time
// row, locate and submit buttons, and the call button with its caption.
void buildFreeCarViewController(FreeCarViewController* controller);
