#pragma once

#include "AppShell/Widgets/BlackMessageToolBar.h"
#include "Assistant/Threads/AssistantThreadScreen.h"

#include <QPointer>

// The buyer's questions to the analyst and what came back, newest at the bottom, with the input
// bar to ask again. A question shows once the server lists it: a question the server took brings
// page 1 again. Leaving by the back button after asking tells the assistant thread (unless the
// thread was opened from the sign-in, whose back goes to the root).
class ConsultListVC : public AssistantThreadScreen, public BlackMessageToolBarDelegateOf<ConsultListVC> {
    Q_OBJECT

public:
    ConsultListVC();

    void loadView() override;
    void viewDidLoad() override;

    // Whether a question was sent from this screen.
    bool hasSent() const { return hasSent_; }

    void didSendText(const QString& text) override;
    void didChangeFrameToHeight(double toHeight, kit::TextView* inputTextView) override;
    void inputTextViewWillBeginEditing(kit::TextView* inputTextView) override;

    // Outlet of the layout.
    QPointer<BlackMessageToolBar> bottomToolBar;

protected:
    void pageShown(bool) override {}

private:
    bool hasSent_ = false;
};

// The layout "ConsultListVC": the table over the input bar.
void buildConsultListVC(ConsultListVC* controller);
