/*
 * Drives alerts and action sheets with simulated taps and typing, and checks how their buttons are
 * numbered, which callbacks arrive in what order, how they stack, and what is left once they
 * close. AlertRecorder turns callbacks into strings, so one comparison of its list checks both the
 * calls and their order. AlertStage puts a window beneath, with a button that counts the taps that
 * get through. The call prompt test passes no delegate and listens to the log instead. The lists
 * of visible alerts and sheets are static, so comparing them exactly needs earlier ones to be
 * gone.
 */
#include "../KitTestSupport.h"
#include "kit/foundation/Log.h"
#include "kit/services/UrlOpener.h"
#include "kit/testing/Interact.h"
#include "kit/testing/Pump.h"
#include "kit/ui/ActionSheet.h"
#include "kit/ui/Alert.h"
#include "kit/ui/Button.h"
#include "kit/ui/Keyboard.h"
#include "kit/ui/Label.h"
#include "kit/ui/TextField.h"
#include "kit/ui/Window.h"

#include <QLineEdit>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

using namespace kit;
namespace kt = kit::testing;

namespace {

// One object answers for both kinds of delegate. The two clickedButtonAtIndex overloads differ
// only in their first parameter, so sheet clicks get their own "sheet" prefix.
class AlertRecorder : public AlertDelegate, public ActionSheetDelegate {
public:
    // In order of arrival. Only text is kept, so the list can still be read after an alert has
    // deleted itself.
    std::vector<QString> calls;
    bool enableFirstOther = true;
    void clickedButtonAtIndex(Alert& a, int i) override
    {
        // The tag tells apart alerts that share this recorder; the "will" and "did" entries carry
        // the index alone.
        calls.push_back(QStringLiteral("click %1 tag %2").arg(i).arg(a.tag()));
    }
    void willDismissWithButtonIndex(Alert&, int i) override { calls.push_back(QStringLiteral("will %1").arg(i)); }
    void didDismissWithButtonIndex(Alert&, int i) override { calls.push_back(QStringLiteral("did %1").arg(i)); }
    bool alertViewShouldEnableFirstOtherButton(Alert& a) override
    {
        // The flag comes first, so false answers without looking at the field. Past it, the alert
        // must have a text field, because the pointer is used unchecked.
        return enableFirstOther && !a.textFieldAtIndex(0)->text().isEmpty();
    }
    void clickedButtonAtIndex(ActionSheet&, int i) override { calls.push_back(QStringLiteral("sheet %1").arg(i)); }
};

// A screen behind the alerts, with a button a person could tap if nothing covered it.
struct AlertStage : kittest::WindowStage {
    // Spans y from 20 to 568 across a width of 320, so the points (160, 40) and (160, 100) tapped
    // in the tests both lie on it.
    Button* behind = new Button(QRectF(0, 20, 320, 548));
    int behindTaps = 0;
    AlertStage()
    {
        auto* text = new Label(QRectF(20, 80, 280, 40));
        text->setText("楼盘详情");
        window->addSubview(behind);
        window->addSubview(text);
        // The handler captures this, so the stage has to stay where it was built for as long as
        // the button can be tapped.
        behind->addTarget([this](Control&) { ++behindTaps; }, Control::TouchUpInside);
    }
};

}  // namespace

TEST(Alert, ButtonsByIndexWithTheCancelButtonFirst)
{
    AlertRecorder recorder;
    AlertStage s;
    auto* alert = new Alert("提示", "确定要取消收藏吗？", &recorder, "取消", {"确定", "稍后"});
    alert->setTag(42);
    EXPECT_EQ(alert->numberOfButtons(), 3);
    EXPECT_EQ(alert->cancelButtonIndex(), 0);
    // Cancel is 0, so the two others are 1 and 2, and a button added later takes the next index,
    // 3.
    EXPECT_EQ(alert->firstOtherButtonIndex(), 1);
    EXPECT_EQ(alert->buttonTitleAtIndex(2), "稍后");
    EXPECT_EQ(alert->addButtonWithTitle("更多"), 3);

    alert->show();
    ASSERT_EQ(Alert::visibleAlerts(), (std::vector<Alert*>{alert}));
    EXPECT_TRUE(alert->isVisible());
    kt::tapAt(s.window.get(), QPointF(160, 40));  // beside the box: the screen beneath hears nothing
    EXPECT_EQ(s.behindTaps, 0);
    kt::screenshot(s.window.get(), "alert_stacked_buttons");

    // A QPointer turns null when its object is destroyed, so the wait below can ask about the
    // alert without touching freed memory. It has to be taken before the tap.
    QPointer<Alert> watched(alert);
    kt::tap(alert->buttonAtIndex(2));
    EXPECT_EQ(recorder.calls, (std::vector<QString>{"click 2 tag 42", "will 2", "did 2"}));
    EXPECT_TRUE(Alert::visibleAlerts().empty());
    kt::pumpUntil([&] { return watched.isNull(); });
    EXPECT_TRUE(watched.isNull());  // it deletes itself once gone

    // Without a cancel button the others start at 0.
    auto* plain = new Alert("", "已发送", nullptr, QString(), {"好"});
    EXPECT_EQ(plain->cancelButtonIndex(), -1);
    EXPECT_EQ(plain->buttonTitleAtIndex(0), "好");
    // This one was never shown, so no dismissal will delete it.
    delete plain;
}

TEST(Alert, SeveralAtOnceNewestOnTopEachWithItsPayload)
{
    AlertRecorder recorder;
    AlertStage s;
    auto* push = new Alert("", "您有一条新消息", &recorder, "忽略", {"查看"});
    // The payloads differ, 3 here and 5 below, so the collected types show whose button was
    // clicked.
    push->userInfo = Value::dictionary({{"type", 3}});
    push->setTag(1);
    auto* second = new Alert("", "又一条新消息", &recorder, "忽略", {"查看"});
    second->userInfo = Value::dictionary({{"type", 5}});
    second->setTag(2);
    std::vector<int> types;
    // The callback works beside the delegate, and both hear the click. It reads the payload from
    // the alert it is handed, so the same lambda serves both.
    for (Alert* a : {push, second})
        a->onClickedButton = [&types](Alert& alert, int index) {
            if (index == 1)
                types.push_back(alert.userInfo["type"].intValue());
        };
    push->show();
    second->show();
    // The list runs from oldest to newest, in the order of the show calls.
    ASSERT_EQ(Alert::visibleAlerts(), (std::vector<Alert*>{push, second}));
    // Only the lowest dims the screen, so two do not darken it twice.
    EXPECT_GT(push->backgroundColor().alpha(), 0);
    EXPECT_EQ(second->backgroundColor().alpha(), 0);
    // Two buttons share a row: cancel on the left.
    EXPECT_LT(second->buttonAtIndex(0)->frame().left(), second->buttonAtIndex(1)->frame().left());
    kt::screenshot(s.window.get(), "alert_two_buttons");

    // Both boxes sit in the middle; a tap there lands on the newest.
    kt::tap(second->buttonAtIndex(1));
    EXPECT_EQ(recorder.calls.front(), "click 1 tag 2");
    EXPECT_EQ(Alert::visibleAlerts(), (std::vector<Alert*>{push}));
    // The older alert goes on dimming after the one above it has closed.
    EXPECT_GT(push->backgroundColor().alpha(), 0);
    push->dismissWithClickedButtonIndex(0, true);  // from code: no click is reported
    // The first three entries come from the second alert, the last two from the older one.
    EXPECT_EQ(recorder.calls, (std::vector<QString>{"click 1 tag 2", "will 1", "did 1", "will 0", "did 0"}));
    EXPECT_EQ(types, (std::vector<int>{5}));
    EXPECT_TRUE(Alert::visibleAlerts().empty());
}

TEST(Alert, TextInputTakesTheKeyboardAndReturnChoosesTheFirstOtherButton)
{
    AlertRecorder recorder;
    AlertStage s;
    auto* alert = new Alert("修改昵称", "请输入新的昵称", &recorder, "取消", {"确定"});
    alert->setAlertViewStyle(Alert::Style::PlainTextInput);
    alert->textFieldAtIndex(0)->setPlaceholder("昵称");
    alert->show();
    TextField* field = alert->textFieldAtIndex(0);
    ASSERT_NE(field, nullptr);
    EXPECT_TRUE(field->isFirstResponder());
    EXPECT_TRUE(Keyboard::isVisible());
    // Lays the alert out now, so that the box's frame is current when it is compared with the
    // keyboard's.
    alert->layoutIfNeeded();
    // The box sits in the room above the keyboard.
    EXPECT_LE(alert->box()->frame().bottom(), Keyboard::frame().top());
    // The recorder decides this: it answers false for empty text and true once something is typed.
    EXPECT_FALSE(alert->buttonAtIndex(1)->isEnabled());  // nothing typed yet

    kt::typeText(field, "xiaoming");
    EXPECT_TRUE(alert->buttonAtIndex(1)->isEnabled());
    kt::screenshot(s.window.get(), "alert_text_input");
    // The key goes to the QLineEdit inside the field and counts as a click on button 1; the tag is
    // 0 because none was set.
    QTest::keyClick(field->editor(), Qt::Key_Return);
    EXPECT_EQ(recorder.calls.front(), "click 1 tag 0");
    EXPECT_FALSE(Keyboard::isVisible());

    auto* secure = new Alert("支付密码", "", nullptr, "取消", {"确定"});
    secure->setAlertViewStyle(Alert::Style::SecureTextInput);
    secure->show();
    EXPECT_EQ(secure->textFieldAtIndex(0)->editor()->echoMode(), QLineEdit::Password);
    EXPECT_EQ(secure->textFieldAtIndex(1), nullptr);
    delete secure;  // gone while editing: the keyboard goes down with it
    EXPECT_FALSE(Keyboard::isVisible());
    EXPECT_TRUE(Alert::visibleAlerts().empty());
}

TEST(Alert, CallPromptAsksBeforeDialing)
{
    AlertStage s;
    std::vector<QString> lines;
    // The sink writes into a local vector, so it must be removed before that goes out of scope.
    // The prefix filter keeps unrelated log lines out of the exact comparison at the end.
    const int sink = addLogSink([&lines](const QString& line) {
        if (line.startsWith("UrlOpener"))
            lines.push_back(line);
    });
    UrlOpener::open(QUrl("telprompt:4008001234"));
    // This has to stop the test on failure, since front() on an empty vector is undefined.
    ASSERT_EQ(Alert::visibleAlerts().size(), 1u);
    Alert* prompt = Alert::visibleAlerts().front();
    EXPECT_EQ(prompt->title(), "呼叫 4008001234");
    EXPECT_EQ(prompt->buttonTitleAtIndex(0), "取消");
    EXPECT_EQ(prompt->buttonTitleAtIndex(1), "呼叫");
    kt::screenshot(s.window.get(), "alert_call_prompt");
    kt::tap(prompt->buttonAtIndex(1));
    // The first prompt has closed by now, so front() is the new one, and its button 0 cancels.
    UrlOpener::open(QUrl("telprompt:10086"));
    kt::tap(Alert::visibleAlerts().front()->buttonAtIndex(0));
    removeLogSink(sink);
    EXPECT_EQ(lines, (std::vector<QString>{"UrlOpener: calling 4008001234", "UrlOpener: call to 10086 cancelled"}));
}

TEST(ActionSheet, IndicesRunDestructiveOthersCancel)
{
    AlertRecorder recorder;
    AlertStage s;
    auto* sheet = new ActionSheet("更换头像", &recorder, "取消", "删除照片", {"拍照", "从相册选择"});
    // Unlike an alert, a sheet numbers cancel last: destructive 0, the others 1 and 2, cancel 3.
    EXPECT_EQ(sheet->destructiveButtonIndex(), 0);
    EXPECT_EQ(sheet->firstOtherButtonIndex(), 1);
    EXPECT_EQ(sheet->cancelButtonIndex(), 3);
    EXPECT_EQ(sheet->buttonTitleAtIndex(2), "从相册选择");
    sheet->showInView(s.window.get());
    ASSERT_EQ(ActionSheet::visibleActionSheets(), (std::vector<ActionSheet*>{sheet}));
    // The cancel button sits apart at the bottom, the others above it in order.
    EXPECT_GT(sheet->buttonAtIndex(3)->convertRectToView(sheet->buttonAtIndex(3)->bounds(), nullptr).top(),
              sheet->buttonAtIndex(2)->convertRectToView(sheet->buttonAtIndex(2)->bounds(), nullptr).bottom());
    kt::screenshot(s.window.get(), "action_sheet");
    kt::tap(sheet->buttonAtIndex(2));
    EXPECT_EQ(recorder.calls, (std::vector<QString>{"sheet 2"}));
    EXPECT_TRUE(ActionSheet::visibleActionSheets().empty());

    // A tap on the dimmed screen above the sheet is the cancel button's.
    auto* again = new ActionSheet("", &recorder, "取消", "", {"分享到微信"});
    again->showInView(nullptr);
    kt::tapAt(s.window.get(), QPointF(160, 100));
    // With a single other button at 0, cancel comes to 1.
    EXPECT_EQ(recorder.calls.back(), "sheet 1");
    EXPECT_EQ(s.behindTaps, 0);
}
