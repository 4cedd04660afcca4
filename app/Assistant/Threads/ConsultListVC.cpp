/*
 * Adds sending questions to the shared thread screen. Text from the input bar is checked, sent,
 * and followed by a reload of page 1, which brings the thread as the server now holds it. The
 * table shrinks and grows with the input bar.
 */
#include "Assistant/Threads/ConsultListVC.h"

#include "Assistant/Threads/ConsultListVCModel.h"

#include "AppShell/Helpers/CustomTool.h"
#include "AppShell/Shell/QVNotifications.h"
#include "AppShell/Style/AppStyle.h"
#include "AppShell/Style/Hud.h"
#include "Network/BlackGlobalRequest.h"
#include "kit/foundation/Guarded.h"
#include "kit/foundation/NotificationCenter.h"
#include "kit/ui/Animation.h"

using kit::Value;

namespace {

constexpr double kTableSeconds = 0.3;

}  // namespace

ConsultListVC::ConsultListVC() : AssistantThreadScreen(1) {}

void ConsultListVC::loadView()
{
    buildConsultListVC(this);
}

void ConsultListVC::viewDidLoad()
{
    CustomTool::analyticsEvent(QStringLiteral("findhouse_call_fenxishi"));
    AppStyle::PushedBar bar;
    bar.back = [this](kit::Button*) {
        // Posted before going back, and only after an attempt to send. Coming from the sign-in it
        // is left out, as goBack() then returns to the root and not to the assistant thread.
        if (fromFlag_ != Screens::ThreadFrom::SignIn && hasSent_)
            kit::NotificationCenter::defaultCenter().post(QVNotification::ConsultListVCHasSentMessage);
        goBack();
    };
    AppStyle::dressPushedScreen(this, QString(), bar);
    if (bottomToolBar)
        bottomToolBar->setDelegate(kit::sharedFrom(this));
    AssistantThreadScreen::viewDidLoad();
}

void ConsultListVC::didSendText(const QString& text)
{
    // Text that does not count as a question is dropped without a message, unlike one with a
    // problem, which is reported below.
    if (!ConsultListVCModel::isQuestion(text))
        return;
    // A question that is not sent goes back into the bar, to be corrected and sent again.
    if (const QString problem = ConsultListVCModel::problem(text); !problem.isEmpty()) {
        AppStyle::Hud::failure(problem);
        bottomToolBar->restoreText(text);
        return;
    }
    BlackGlobalRequest::postSendBAMessageContent(
        Value(text), kit::guarded(this, [this, text](const Value&, const std::optional<kit::Error>& error) {
            // Sent or not, the assistant thread hears of it when this screen is left.
            hasSent_ = true;
            if (!error)
                requestPage(PagedList::Load::Refresh);
            else if (bottomToolBar)
                bottomToolBar->restoreText(text);
        }));
}

// Fits the table into what the bar leaves free: in a view 667 high, with the table starting at 64
// and toHeight 300, it becomes 303 high.
void ConsultListVC::didChangeFrameToHeight(double toHeight, kit::TextView*)
{
    if (!myTableView)
        return;
    const QRectF frame = myTableView->frame();
    const double height = view()->frame().height() - toHeight - frame.y();
    // A QPointer turns null if the table is destroyed, which the animation block checks before
    // touching it.
    QPointer<kit::TableView> table = myTableView;
    kit::animate(
        kTableSeconds,
        [table, frame, height] {
            // Scrolling waits for the end of the animation because it measures the table's final
            // height; the shorter table would otherwise hide the newest messages.
            if (table)
                table->setFrame(QRectF(frame.x(), frame.y(), frame.width(), height));
        },
        kit::guarded(this, [this](bool) { scrollViewToBottom(true); }));
}

// Nothing to do when editing begins; the table is resized in didChangeFrameToHeight().
void ConsultListVC::inputTextViewWillBeginEditing(kit::TextView*) {}
