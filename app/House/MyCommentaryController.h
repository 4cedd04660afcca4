/*
 * Carries the values a caller hands to the comment screen, together with a callback. The setters
 * store and the getters return copies, so setting a value later triggers nothing by itself.
 */
#pragma once

#include "kit/ui/ViewController.h"

#include <functional>

// The screen "我要点评". Callers create it, set what it shows and push it; its content is
// filled by its own subsystem.
class MyCommentaryController : public kit::ViewController {
    Q_OBJECT

public:
    MyCommentaryController();
    void viewDidLoad() override;

    void setHid(const QString& value) { hid_ = value; }
    QString hid() const { return hid_; }
    void setHtype(int value) { htype_ = value; }
    int htype() const { return htype_; }
    void setTitleStr(const QString& value) { titleStr_ = value; }
    QString titleStr() const { return titleStr_; }
    void setUrlstring(const QString& value) { urlstring_ = value; }
    QString urlstring() const { return urlstring_; }
    void setUrlCommit(const QString& value) { urlCommit_ = value; }
    QString urlCommit() const { return urlCommit_; }
    void setCommitNewCommentSuccess(std::function<void()> value) { commitNewCommentSuccess_ = std::move(value); }
    // May return an empty function when no callback was set; test it before calling, since calling
    // an empty std::function throws std::bad_function_call.
    std::function<void()> commitNewCommentSuccess() const { return commitNewCommentSuccess_; }

private:
    QString hid_{};
    // The braces make this 0 until a caller sets it.
    int htype_{};
    QString titleStr_{};
    QString urlstring_{};
    QString urlCommit_{};
    std::function<void()> commitNewCommentSuccess_{};
};
