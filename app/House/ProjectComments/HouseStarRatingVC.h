#pragma once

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
    static constexpr int kTotalTag = 101;
    static constexpr int kHousetypeTag = 102;
    static constexpr int kMatingTag = 103;
    static constexpr int kTrafficTag = 104;
    static constexpr int kEnvironmentTag = 105;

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

    int total() const { return total_; }
    int housetype() const { return housetype_; }
    int mating() const { return mating_; }
    int traffic() const { return traffic_; }
    int environment() const { return environment_; }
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
    int total_ = 0;
    int housetype_ = 0;
    int mating_ = 0;
    int traffic_ = 0;
    int environment_ = 0;
    bool submitting_ = false;
};

// The layout "HouseStarRatingVC": five captioned rows of stars and the submit button.
void buildHouseStarRatingVC(HouseStarRatingVC* controller);
