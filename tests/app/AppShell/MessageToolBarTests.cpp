/*
 * Puts a message bar at the bottom of a 320 by 568 screen, drives it with taps, keys and input
 * method text, and checks its frames, its send button and what it tells its delegate. Stage builds
 * the screen, while Thread and SizeOnly record the calls they receive. Most expected numbers come
 * from one sum: the tool bar is the input's height plus 5 above and below, 32 + 10 = 42, and with
 * the keyboard up the whole bar is 216 taller, 258. Its bottom edge stays at 568, so growth moves
 * the top upwards.
 */
#include "AppShell/Widgets/BlackMessageToolBar.h"
#include "kit/foundation/NotificationCenter.h"
#include "kit/testing/Interact.h"
#include "kit/testing/Pump.h"
#include "kit/ui/Button.h"
#include "kit/ui/Font.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/Keyboard.h"
#include "kit/ui/Label.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/TextMeasurer.h"
#include "kit/ui/Window.h"

#include <QInputMethodEvent>
#include <QTest>
#include <QTextEdit>

#include <gtest/gtest.h>

namespace kt = kit::testing;

namespace {

// The analyst question thread's side of the bar.
class Thread : public BlackMessageToolBarDelegateOf<Thread> {
public:
    // Keeps each report in order, so a test can check how often the height changed as well as its
    // values.
    void didChangeFrameToHeight(double toHeight, kit::TextView*) override { heights.push_back(toHeight); }
    void inputTextViewWillBeginEditing(kit::TextView*) override { editing.push_back("will"); }
    void inputTextViewDidBeginEditing(kit::TextView*) override { editing.push_back("did"); }
    // SizeOnly lacks this override, and with such a delegate Return leaves the text in the input.
    void didSendText(const QString& text) override { sent.push_back(text); }

    std::vector<double> heights;
    std::vector<QString> editing;
    std::vector<QString> sent;
};

// A delegate that only follows the size.
class SizeOnly : public BlackMessageToolBarDelegateOf<SizeOnly> {
public:
    void didChangeFrameToHeight(double toHeight, kit::TextView*) override { heights.push_back(toHeight); }
    std::vector<double> heights;
};

// The analyst question thread: a conversation with the bar at the bottom of its view.
struct Stage {
    // Declared first, so it exists before the window is built and is destroyed after it.
    kt::VirtualClock clock;
    kit::Window window;
    kit::Ref<kit::ViewController> screen = std::make_shared<kit::ViewController>();
    kit::Ref<kit::NavigationController> navigation = std::make_shared<kit::NavigationController>(screen);
    // A plain pointer that Stage never deletes; the test that releases the bar early deletes it
    // and sets this to null.
    BlackMessageToolBar* bar = new BlackMessageToolBar(QRectF(0, 568 - 42, 320, 42));
    std::shared_ptr<Thread> thread = std::make_shared<Thread>();

    Stage()
    {
        screen->setTitle(QString::fromUtf8("问趣小梵"));
        screen->view()->setBackgroundColor(QColor(242, 242, 242));
        // Follows the width and lets the space above it stretch, which keeps the bar at the
        // bottom.
        bar->setAutoresizingMask(kit::View::FlexibleWidth | kit::View::FlexibleTopMargin);
        bar->setDelegate(thread);
        screen->view()->addSubview(bar);
        window.setRootViewController(navigation);
        window.makeKeyAndVisible();
        kt::settle();
    }
    // Runs before the members are destroyed, so the keyboard is put away while the window still
    // exists.
    ~Stage() { kit::Keyboard::endEditing(nullptr, true); }

    kit::TextView* input() const { return bar->inputTextView(); }
    // Latin keys go through the keyboard; Chinese arrives from the input method as committed text.
    void type(const QString& text)
    {
        // The tap also raises the keyboard, so the first type() of a test already causes one
        // height report.
        if (!input()->isFirstResponder())
            kt::tap(input());
        // A single character from 0x80 up sends the whole string by the input method route.
        bool latin = true;
        for (QChar c : text)
            latin = latin && c.unicode() < 0x80;
        if (latin) {
            kt::typeText(input(), text);
            return;
        }
        QInputMethodEvent commit;
        commit.setCommitString(text);
        // sendEvent delivers at once, so the text is in the editor when type() returns.
        QCoreApplication::sendEvent(input()->editor(), &commit);
    }
    // Does not tap first: the key goes straight to the editor inside the text view.
    void pressReturn() { QTest::keyClick(input()->editor(), Qt::Key_Return); }
    // Padding is 12 on each side and 9 above and below. Text 100 wide gives a bubble of 124, at x
    // = 12 for the other side or 320 - 12 - 124 = 184 for one's own.
    void addBubble(const QString& text, double y, bool mine)
    {
        // Measuring and drawing share this font; with different ones the text could wrap unlike
        // the size worked out for it.
        const QFont font = kit::Font::system(14);
        const QSizeF size = kit::TextMeasurer::boundingSize(text, font, 200);
        const double width = size.width() + 24;
        auto* bubble = new kit::View(QRectF(mine ? 320 - 12 - width : 12, y, width, size.height() + 18));
        bubble->setBackgroundColor(mine ? QColor(215, 92, 94) : QColor(255, 255, 255));
        bubble->setCornerRadius(8);
        auto* label = new kit::Label(QRectF(12, 9, size.width(), size.height()));
        label->setText(text);
        label->setNumberOfLines(0);
        label->setFont(font);
        label->setTextColor(mine ? QColor(255, 255, 255) : QColor(51, 51, 51));
        bubble->addSubview(label);
        // Goes in below the bar, so a bar that rises covers the bubbles instead of being covered.
        screen->view()->insertSubviewBelow(bubble, bar);
    }
};

}  // namespace

TEST(BlackMessageToolBar, BuildsItsFixedPartsThenItsInputWhenPlaced)
{
    auto bar = std::make_unique<BlackMessageToolBar>(QRectF(0, 500, 320, 30));
    EXPECT_EQ(bar->frame(), QRectF(0, 500, 320, 42)) << "never lower than 42";
    // The minimum holds for later frames too, not just for the one given at construction.
    bar->setFrame(QRectF(0, 500, 320, 10));
    EXPECT_EQ(bar->frame().height(), 42);
    EXPECT_EQ(BlackMessageToolBar::defaultHeight(), 42);
    EXPECT_EQ(bar->maxTextInputViewHeight(), 50);

    EXPECT_EQ(bar->backgroundImageView()->frame(), QRectF(0, 0, 320, 42));
    EXPECT_EQ(bar->backgroundImageView()->image().name(), "messageToolbarBg");
    EXPECT_EQ(bar->backgroundImageView()->image().capInsets().top, 10);
    EXPECT_EQ(bar->backgroundImageView()->image().capInsets().left, 0);
    EXPECT_EQ(bar->toolbarView()->frame(), QRectF(0, 0, 320, 42));
    EXPECT_EQ(bar->toolbarBackgroundImageView()->backgroundColor(), QColor(235, 235, 235));
    EXPECT_EQ(bar->topLineView()->frame(), QRectF(0, 0, 320, 0.5));
    EXPECT_EQ(bar->topLineView()->backgroundColor(), QColor(192, 192, 192));
    // The order counts, as later subviews are drawn over earlier ones.
    EXPECT_EQ(bar->subviews(),
              (std::vector<kit::View*>{bar->backgroundImageView(), bar->toolbarView(), bar->topLineView()}));
    // The input and the button do not exist until the bar is put into a view.
    EXPECT_FALSE(bar->inputTextView());
    EXPECT_FALSE(bar->sendBtn());

    // 50 is the ceiling: 80 is cut down to it, while the lower 40 is taken as given.
    bar->setMaxTextInputViewHeight(80);
    EXPECT_EQ(bar->maxTextInputViewHeight(), 50);
    bar->setMaxTextInputViewHeight(40);
    EXPECT_EQ(bar->maxTextInputViewHeight(), 40);

    kit::View screen(QRectF(0, 0, 320, 568));
    screen.addSubview(bar.get());
    kit::Button* send = bar->sendBtn();
    kit::TextView* input = bar->inputTextView();
    ASSERT_TRUE(send && input);
    // From the right: 320 - 10 - 55 = 255. The input fills what is left between margins of 10: 255
    // - 10 - 10 = 235.
    EXPECT_EQ(send->frame(), QRectF(255, 5, 55, 32));
    EXPECT_EQ(send->backgroundColor(), QColor(215, 92, 94));
    EXPECT_EQ(send->titleForState(kit::Control::Normal), QString::fromUtf8("发送"));
    EXPECT_EQ(send->layer().cornerRadius, 3);
    EXPECT_FALSE(send->adjustsImageWhenHighlighted);
    EXPECT_FALSE(send->isEnabled());
    EXPECT_EQ(send->alpha(), 0.5);
    EXPECT_EQ(input->frame(), QRectF(10, 5, 235, 32));
    EXPECT_EQ(input->placeholder(), QString::fromUtf8("输入新消息"));
    EXPECT_EQ(input->returnKeyType(), kit::ReturnKeyType::Send);
    EXPECT_TRUE(input->enablesReturnKeyAutomatically());
    EXPECT_EQ(input->layer().borderWidth, 0.65);
    EXPECT_EQ(input->layer().borderColor, kit::rgbF(0.8, 0.8, 0.8));
    EXPECT_EQ(input->layer().cornerRadius, 2);
    EXPECT_EQ(input->delegate(), bar.get());
    EXPECT_EQ(bar->previousTextViewContentHeight(), 32) << "one empty line fills the text view";
    EXPECT_EQ(bar->toolbarView()->subviews().back(), send);

    // Put somewhere else, it keeps the parts it has.
    kit::View other(QRectF(0, 0, 320, 568));
    other.addSubview(bar.get());
    EXPECT_EQ(bar->inputTextView(), input);
    // The unique_ptr owns the bar, so it leaves the view before either of them is destroyed.
    bar->removeFromSuperview();
}

// Typing brings the keyboard up, so the bar stands 216 points above its tool bar's height.
TEST(BlackMessageToolBar, TheSendButtonLivesOnlyWhileThereIsText)
{
    Stage s;
    s.type("a");
    EXPECT_TRUE(s.bar->sendBtn()->isEnabled());
    EXPECT_EQ(s.bar->sendBtn()->alpha(), 1.0);
    QTest::keyClick(s.input()->editor(), Qt::Key_Backspace);
    EXPECT_TRUE(s.input()->text().isEmpty());
    EXPECT_FALSE(s.bar->sendBtn()->isEnabled());
    EXPECT_EQ(s.bar->sendBtn()->alpha(), 0.5);
    EXPECT_EQ(s.bar->toolbarView()->frame().height(), 42) << "one line changes no height";
    // The one report is the keyboard coming up; typing and deleting a letter add none.
    EXPECT_EQ(s.thread->heights, std::vector<double>{42 + 216});
}

TEST(BlackMessageToolBar, GrowsUpwardsWithTheTextUpToFiftyPoints)
{
    Stage s;
    s.type(QString::fromUtf8("请问这个楼盘"));
    EXPECT_EQ(s.bar->toolbarView()->frame().height(), 42);
    EXPECT_EQ(s.bar->frame(), QRectF(0, 568 - 258, 320, 258));
    s.type(QString::fromUtf8("的三号楼什么时候交房，物业费是多少"));
    // Two lines are more than the counted height allows: the bar grows by 50 - 32, upwards.
    EXPECT_EQ(s.bar->toolbarView()->frame(), QRectF(0, 0, 320, 60));
    // 60 + 216 = 276, so the top moves from 310 to 292 while the bottom stays at 568.
    EXPECT_EQ(s.bar->frame(), QRectF(0, 568 - 276, 320, 276));
    EXPECT_EQ(s.input()->frame(), QRectF(10, 5, 235, 50));
    // Measured from the bottom: 60 - 5 - 32 = 23.
    EXPECT_EQ(s.bar->sendBtn()->frame(), QRectF(255, 23, 55, 32)) << "the button stays at the bottom";
    EXPECT_EQ(s.thread->heights, (std::vector<double>{258, 276}));
    s.type(QString::fromUtf8("？周边有没有地铁站和学校，开发商的口碑怎么样"));
    EXPECT_EQ(s.bar->toolbarView()->frame().height(), 60) << "beyond that the text scrolls";
    EXPECT_EQ(s.thread->heights.size(), 2u);
}

TEST(BlackMessageToolBar, ALowerLimitStopsTheGrowthEarlier)
{
    Stage s;
    // Set before any typing. The input may then grow by 40 - 32 = 8 only, giving a tool bar of 50
    // and a bar of 50 + 216 = 266.
    s.bar->setMaxTextInputViewHeight(40);
    s.type(QString::fromUtf8("请问这个楼盘的三号楼什么时候交房，物业费是多少"));
    EXPECT_EQ(s.bar->toolbarView()->frame().height(), 50);
    EXPECT_EQ(s.bar->frame(), QRectF(0, 568 - 266, 320, 266));
}

TEST(BlackMessageToolBar, ReturnAndTheSendButtonHandOverTheTextOnce)
{
    Stage s;
    const QString question = QString::fromUtf8("请问这个楼盘的三号楼什么时候交房，物业费是多少");
    s.type(question);
    // The bar must have grown first, or the shrinking checked below would prove nothing.
    ASSERT_EQ(s.bar->toolbarView()->frame().height(), 60);
    s.pressReturn();
    EXPECT_EQ(s.thread->sent, std::vector<QString>{question});
    EXPECT_TRUE(s.input()->text().isEmpty());
    // Looks into the editor itself, to show that Return was used up as a send and left no line
    // break behind.
    EXPECT_FALSE(s.input()->editor()->toPlainText().contains(u'\n'));
    EXPECT_FALSE(s.bar->sendBtn()->isEnabled());
    EXPECT_EQ(s.bar->sendBtn()->alpha(), 0.5);
    EXPECT_EQ(s.bar->toolbarView()->frame().height(), 42) << "back down by the text's growth";
    EXPECT_EQ(s.bar->frame(), QRectF(0, 568 - 258, 320, 258));
    EXPECT_EQ(s.thread->heights, (std::vector<double>{258, 276, 258}));

    // Return on an empty text is not live.
    s.pressReturn();
    EXPECT_EQ(s.thread->sent.size(), 1u);

    s.type(QString::fromUtf8("好的，谢谢"));
    ASSERT_TRUE(kt::tap(s.bar->sendBtn()));
    EXPECT_EQ(s.thread->sent.back(), QString::fromUtf8("好的，谢谢"));
    EXPECT_TRUE(s.bar->sendBtn()->isSelected()) << "the button flips its selected flag";
    EXPECT_TRUE(s.input()->text().isEmpty());
    EXPECT_TRUE(s.input()->isFirstResponder()) << "the keyboard stays for the next question";
}

// Covers two cases: a delegate without didSendText, then no delegate at all. In both the text
// stays and Return adds nothing to it.
TEST(BlackMessageToolBar, ReturnNeverBreaksTheLineEvenWithNobodyToSendTo)
{
    Stage s;
    auto sizeOnly = std::make_shared<SizeOnly>();
    s.bar->setDelegate(sizeOnly);
    s.type(QString::fromUtf8("你好"));
    s.pressReturn();
    EXPECT_EQ(s.input()->text(), QString::fromUtf8("你好"));
    EXPECT_FALSE(s.input()->editor()->toPlainText().contains(u'\n'));

    s.bar->setDelegate({});
    s.pressReturn();
    s.type(QString::fromUtf8("吗"));
    // The new character follows directly on the old text, so neither Return came between them.
    EXPECT_EQ(s.input()->text(), QString::fromUtf8("你好吗"));
}

TEST(BlackMessageToolBar, RidesOnTheKeyboard)
{
    Stage s;
    s.addBubble(QString::fromUtf8("您好，我是楼盘分析师趣小梵，买房的问题都可以问我。"), 80, false);
    s.addBubble(QString::fromUtf8("御景湾二期还有三居室吗？"), 150, true);
    s.addBubble(QString::fromUtf8("还有少量 128 平米的三居室，在 5 号楼和 7 号楼。"), 200, false);
    ASSERT_TRUE(kt::tap(s.input()));
    EXPECT_TRUE(s.input()->isFirstResponder());
    EXPECT_EQ(s.thread->editing, (std::vector<QString>{"will", "did"}));
    EXPECT_EQ(s.bar->frame(), QRectF(0, 568 - 258, 320, 258));
    // The tool bar rests on the keyboard: 310 + 42 = 352, and 568 - 216 = 352.
    EXPECT_EQ(s.bar->frame().top() + s.bar->toolbarView()->frame().height(), kit::Keyboard::frame().top());
    EXPECT_EQ(s.thread->heights, std::vector<double>{258});

    s.type(QString::fromUtf8("请问这个楼盘的三号楼什么时候交房，物业费是多少"));
    EXPECT_EQ(s.bar->frame(), QRectF(0, 568 - 276, 320, 276));
    // Lets the keyboard's animation run out, so the picture shows the final position.
    s.clock.advance(kit::Keyboard::kAnimationDuration);
    kt::screenshot(&s.window, "message_toolbar_keyboard");

    s.bar->endEditing(true);
    EXPECT_FALSE(s.input()->isFirstResponder());
    // Only the keyboard's 216 go. The text is still there, so the tool bar keeps its grown height
    // of 60.
    EXPECT_EQ(s.bar->frame(), QRectF(0, 568 - 60, 320, 60));
    EXPECT_EQ(s.thread->heights.back(), 60);
}

TEST(BlackMessageToolBar, AKeyboardThatStaysAwayChangesNothing)
{
    Stage s;
    // Starts at 568, the screen's bottom edge, so this keyboard is out of sight. It serves as both
    // the begin and the end frame.
    const QRectF away(0, 568, 320, 216);
    kit::NotificationCenter::defaultCenter().post(
        kit::Keyboard::WillChangeFrameNotification, kit::Value(),
        kit::Value::dictionary({{kit::Keyboard::FrameBeginUserInfoKey, kit::Keyboard::valueWithRect(away)},
                                {kit::Keyboard::FrameEndUserInfoKey, kit::Keyboard::valueWithRect(away)},
                                {kit::Keyboard::AnimationDurationUserInfoKey, 0.25},
                                {kit::Keyboard::AnimationCurveUserInfoKey, 7}}));
    EXPECT_TRUE(s.thread->heights.empty());
    EXPECT_EQ(s.bar->frame(), QRectF(0, 526, 320, 42));
}

TEST(BlackMessageToolBar, ABarReleasedWhileEditingLeavesQuietly)
{
    Stage s;
    ASSERT_TRUE(kt::tap(s.input()));
    ASSERT_TRUE(kit::Keyboard::isVisible());
    // Deleted while its input is still being edited, which has to take the keyboard down as well.
    delete s.bar;
    s.bar = nullptr;
    EXPECT_FALSE(kit::Keyboard::isVisible());
    // Still just the report from the keyboard's arrival: a bar being destroyed announces no new
    // height.
    EXPECT_EQ(s.thread->heights, std::vector<double>{258});
    // Gives anything still scheduled a second to run, so a leftover that reached for the deleted
    // bar would have its chance to show.
    s.clock.advance(1);
}
