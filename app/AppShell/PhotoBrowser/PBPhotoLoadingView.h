#pragma once

#include "PBPhotoProgressView.h"
#include "kit/ui/Label.h"
#include "kit/ui/View.h"

#include <QPointer>

// What a page shows over its picture while it loads (the progress ring) or after the load
// failed (a line of text). It always covers the whole screen, whatever frame it is given.
class PBPhotoLoadingView : public kit::View {
    Q_OBJECT

public:
    static const QString kFailureText;

    explicit PBPhotoLoadingView(const QRectF& frame = QRectF());
    ~PBPhotoLoadingView() override;

    void setFrame(const QRectF& frame) override;

    // The ring at its smallest, in place of the failure text.
    void showLoading();
    // The failure text, in place of the ring.
    void showFailure();
    float progress() const { return progress_; }
    // Passes the value to the ring; the ring goes once the load is complete.
    void setProgress(float progress);

    // Made on first use; null before.
    PBPhotoProgressView* progressView() const { return progressView_; }
    kit::Label* failureLabel() const { return failureLabel_; }
    // The dark rounded plate under the failure text, so that white text reads over a pale
    // placeholder as over the black backdrop: as wide as the text and a margin each side.
    kit::View* failurePlate() const { return failurePlate_; }

private:
    QPointer<PBPhotoProgressView> progressView_;
    QPointer<kit::Label> failureLabel_;
    QPointer<kit::View> failurePlate_;
    float progress_ = 0;
};
