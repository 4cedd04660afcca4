#pragma once

#include "kit/foundation/Value.h"
#include "kit/ui/Button.h"
#include "kit/ui/Label.h"
#include "kit/ui/ScrollView.h"
#include "kit/ui/ViewController.h"

#include <QPointer>

#include <array>

// "详情": one referred customer: name, phone, project, the house type and area wished for, the
// consultant's phone, and the five steps of the customer's progress with their dates. The call
// button asks before dialling the consultant ("暂无" without a number); "活动楼盘" opens the
// project page once the detail has arrived (before that there is no project to open).
class RecommendInfoViewController : public kit::ViewController {
    Q_OBJECT

public:
    static const QString kTitle;  // "详情"
    static constexpr int kSteps = 5;

    RecommendInfoViewController();

    void setCid(const QString& value) { cid_ = value; }
    QString cid() const { return cid_; }
    void setHtype(const kit::Value& value) { htype_ = value; }

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    void callConsultantBtnPressed(kit::Button* sender);
    void toCallPhone(const QString& phone);
    void rightButtonPressed(kit::Button* sender);
    void initview();

    const kit::Value& detail() const { return detail_; }

    // Outlets of the layout.
    QPointer<kit::ScrollView> scrollView;
    QPointer<kit::View> contentView;
    QPointer<kit::Label> nameLabel;
    QPointer<kit::Label> phoneLabel;
    QPointer<kit::Label> housenameLabel;
    QPointer<kit::Label> roomLabel;
    QPointer<kit::Label> areaLabel;
    QPointer<kit::Label> adutelLabel;
    std::array<QPointer<kit::Button>, kSteps> stateBtns;
    std::array<QPointer<kit::View>, kSteps - 1> stateLines;
    std::array<QPointer<kit::Label>, kSteps> stateTimes;
    QPointer<kit::Button> callBtn;
    QPointer<kit::Button> projectBtn;  // the bar's "活动楼盘"

private:
    void getMyrecommendedD(bool status, const kit::Value& result);

    QString cid_;
    kit::Value htype_;
    kit::Value detail_;
};

// The layout "RecommendInfoViewController": the facts, the steps under them and the call button.
void buildRecommendInfoViewController(RecommendInfoViewController* controller);
