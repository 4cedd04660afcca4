#pragma once

#include "Network/QVReplyPresenter.h"

// Shows what the reply check judged as every screen shows it: a failure's text in the status
// overlay, the status or the loading overlay (BlackHUDHelper) taken down.
class HUDReplyPresenter final : public QVReplyPresenter {
public:
    // Makes it the check's presenter (at launch, and in a test that looks at the overlay).
    static void install();

    void takeDown(QVReplyOverlay overlay) override;
    void showFailure(const QString& text) override;
};
