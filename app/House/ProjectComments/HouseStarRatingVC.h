#pragma once

#include "House/ProjectComments/HouseStarRatingVCModel.h"
#include "kit/foundation/Value.h"
#include "kit/ui/Button.h"
#include "kit/ui/StarRating.h"
#include "kit/ui/ViewController.h"

#include <QPointer>

#include <array>
#include <functional>
#include <memory>

// "我要打分": a buyer rates a residential project in five aspects (overall, unit types,
// facilities, traffic, environment), each 0 to 5 stars, and submits with "newhouse/mark". An
// aspect left at 0 goes to the server as 0; with all five at 0 the screen asks for a score
// instead. The opener's block runs once, after the server accepted the rating, just before the
// screen pops; a failed or refused submission keeps the screen and its stars for another try.
class HouseStarRatingVC : public kit::ViewController {
    Q_OBJECT

public:
    static const QString kNavigationTitle;  // "我要打分"
    static const QString kNoScoreTitle;  // "请先打分！"
    static const QString kSendingText;  // "提交中..."
    static const QString kFailureText;  // "打分失败"
    static const QString kSuccessText;  // "打分成功！"
    // The stars' tags, overall first.
    static constexpr int kTotalTag = HouseStarRatingVCModel::kTotalTag;
    static constexpr int kHousetypeTag = HouseStarRatingVCModel::kHousetypeTag;
    static constexpr int kMatingTag = HouseStarRatingVCModel::kMatingTag;
    static constexpr int kTrafficTag = HouseStarRatingVCModel::kTrafficTag;
    static constexpr int kEnvironmentTag = HouseStarRatingVCModel::kEnvironmentTag;

    HouseStarRatingVC();
    ~HouseStarRatingVC() override;

    void setHid(const QString& value) { hid_ = value; }
    QString hid() const { return hid_; }
    void setHtype(int value) { htype_ = value; }
    int htype() const { return htype_; }
    void setCommitStarRatingSuccess(std::function<void()> value) { commitStarRatingSuccess_ = std::move(value); }
    std::function<void()> commitStarRatingSuccess() const { return commitStarRatingSuccess_; }

    void loadView() override;
    void viewDidLoad() override;

    // The control's report: its tag says which aspect, the rating is cut to whole stars.
    void newRating(kit::StarRating& control, double rating);
    void commitSore(kit::Button* sender);
    void leftBarBtnAction(kit::Button* sender);
    // The submission's reply.
    void getStarRatingWithStatus(bool status, const kit::Value& result);

    int total() const { return model_.total(); }
    int housetype() const { return model_.housetype(); }
    int mating() const { return model_.mating(); }
    int traffic() const { return model_.traffic(); }
    int environment() const { return model_.environment(); }
    // Whether a submission is waiting for its answer.
    bool isSubmitting() const { return submitting_; }

    // Outlets of the layout: the five controls (tags 101 to 105) and the submit button.
    std::array<QPointer<kit::StarRating>, 5> starRatings;
    QPointer<kit::Button> commitButton;

private:
    void initCustomNavgationBar();
    void commitHttp();

    QString hid_{};
    int htype_{};
    std::function<void()> commitStarRatingSuccess_{};
    HouseStarRatingVCModel model_;
    bool submitting_ = false;
};

// The layout "HouseStarRatingVC": five captioned rows of stars and the submit button.
void buildHouseStarRatingVC(HouseStarRatingVC* controller);
