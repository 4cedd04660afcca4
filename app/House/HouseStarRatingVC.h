#pragma once

#include "kit/ui/ViewController.h"

#include <functional>

// The screen "我要评分". Callers create it, set what it shows and push it; its content is
// filled by its own subsystem.
class HouseStarRatingVC : public kit::ViewController {
    Q_OBJECT

public:
    HouseStarRatingVC();
    void viewDidLoad() override;

    void setHid(const QString& value) { hid_ = value; }
    QString hid() const { return hid_; }
    void setHtype(int value) { htype_ = value; }
    int htype() const { return htype_; }
    void setCommitStarRatingSuccess(std::function<void()> value) { commitStarRatingSuccess_ = std::move(value); }
    std::function<void()> commitStarRatingSuccess() const { return commitStarRatingSuccess_; }

private:
    QString hid_{};
    int htype_{};
    std::function<void()> commitStarRatingSuccess_{};
};
