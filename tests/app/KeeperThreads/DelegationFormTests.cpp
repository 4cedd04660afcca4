// The delegation form against the sample server: the tags it offers and their layout, the
// eight-tag limit and the checks before sending, a delegation sent signed in and one that waits
// for the sign-in, the sign-in prompt and the return key, what the form does after it was
// accepted, and the tags of last time when the server cannot give them.
#include "KeeperThreadsSupport.h"

#include "Assistant/Delegation/CommitDelegationViewController.h"
#include "Assistant/Delegation/SearchHouseDelegationVC.h"
#include "User/Account/LoginViewController.h"
#include "kit/ui/Keyboard.h"
#include "kit/ui/TextField.h"

#include <gtest/gtest.h>

#include <QTest>

#include <algorithm>

using namespace keepertest;
using Fault = kit::testing::SampleServer::Fault;
using Model = CommitDelegationModel;

namespace {

// Tests the form's rules on the model with literal values, then the form itself against the sample
// server. open() pushes a form and waits for tag buttons or an error; tapTag() and submit() scroll
// before they tap, since a tap needs its target in sight. The tests then read what came of it: the
// requests the server received, alerts, HUD messages and the screen on top. Signed in, a valid
// submission is sent at once; signed out, it is held until the sign-in is done.
class DelegationForm : public KeeperScreenTest {
protected:
    std::shared_ptr<CommitDelegationViewController> open(
        Screens::DelegationThen then = Screens::DelegationThen::ShowDelegations)
    {
        auto form = std::make_shared<CommitDelegationViewController>();
        form->setFromFlag(then);
        push(form);
        // Tags, or the error of a refusal.
        kt::pumpUntil([&] {
            // The HUD's history is searched and not its present state, so an error that has
            // already gone from the screen still ends the wait.
            const auto shown = kit::StatusHUD::history();
            return !form->tagButtons().empty() || std::any_of(shown.begin(), shown.end(), [](const auto& entry) {
                return entry.kind == kit::StatusHUD::Kind::Error;
            });
        });
        return form;
    }
    static bool tapTag(CommitDelegationViewController& form, int index)
    {
        // at() throws for an index past the offered tags, so a server list that is too short fails
        // the test instead of reading beyond the end.
        kit::Button* button = form.tagButtons().at(static_cast<size_t>(index));
        form.scrollView->scrollRectToVisible(button->frame(), false);
        kt::settle();
        return kt::tap(button);
    }
    static bool submit(CommitDelegationViewController& form)
    {
        form.scrollView->scrollRectToVisible(form.view_input->frame(), false);
        kt::settle();
        return kt::tap(form.btn_submit);
    }
};

// Keeps a count and not a flag, so that being told twice would be noticed.
class Recorder : public commitSearchHouseDelegate {
public:
    void commitSearchHouseFinish() override { ++told; }
    int told = 0;
};

}  // namespace

TEST(DelegationFormModel, ChoosingCheckingAndPlacing)
{
    Model model;
    // Of the four entries two survive: a null tag and a bare number are dropped without spoiling
    // the rest.
    model.addTags(Value::array({Value::dictionary({{"tags", "学区房"}}), Value::dictionary({{"tags", "地铁"}}),
                                Value::dictionary({{"tags", Value::null()}}), Value(3)}));
    model.addTags(Value::dictionary({{"tags", "x"}}));  // not a tag list
    EXPECT_EQ(model.tags(), QStringList({"学区房", "地铁"}));

    // Eight at most, in the order chosen; a ninth is refused until one is let go.
    for (int n = 0; n < Model::kMaxTags; ++n)
        EXPECT_EQ(model.toggle(QStringLiteral("t%1").arg(n)), Model::Toggle::Chosen);
    EXPECT_EQ(model.toggle(QStringLiteral("t8")), Model::Toggle::TooMany);
    EXPECT_FALSE(model.isChosen(QStringLiteral("t8")));
    EXPECT_EQ(model.toggle(QStringLiteral("t3")), Model::Toggle::Unchosen);
    EXPECT_EQ(model.toggle(QStringLiteral("t8")), Model::Toggle::Chosen);
    // Letting t3 go closes its gap, and t8 joins at the end instead of taking the free place.
    EXPECT_EQ(model.joinedTags(), QStringLiteral("t0,t1,t2,t4,t5,t6,t7,t8"));

    // The tag check comes first, then the length (70 counted as read), then a control character
    // (line breaks are the text's own), then the account.
    const Model empty;
    struct Case {
        const Model* model;
        QString needs;
        bool signedIn;
        Model::Check check;
    };
    const QString seventy(70, QChar(u'房'));
    // The last character takes two UTF-16 units, so the string's size is 71 while it reads as 70
    // characters. It must pass, which a check on size() would not allow.
    const QString wide = QString(69, QChar(u'房')) + QString::fromUcs4(U"\U0001F3E0");  // 70 with one pair
    // Where a case breaks two rules, the earlier check must win: 100 characters without a tag give
    // NoTag, and 71 characters signed out give NeedsTooLong. Line breaks pass while a tab and a
    // zero character do not, and an empty text is fine, so the last case gets as far as the
    // account.
    for (const Case& c :
         {Case{&empty, QString(100, QChar(u'房')), true, Model::Check::NoTag},
          Case{&model, seventy, true, Model::Check::Ready}, Case{&model, wide, true, Model::Check::Ready},
          Case{&model, seventy + u'房', true, Model::Check::NeedsTooLong},
          Case{&model, seventy + u'房', false, Model::Check::NeedsTooLong},
          Case{&model, QStringLiteral("近地铁\r\n要车位"), true, Model::Check::Ready},
          Case{&model, QStringLiteral("近地铁") + QChar(0), false, Model::Check::NeedsUnreadable},
          Case{&model, QStringLiteral("近地铁\t要车位"), true, Model::Check::NeedsUnreadable},
          Case{&model, QString(), false, Model::Check::SignIn}}) {
        EXPECT_EQ(c.model->check(c.needs, c.signedIn), c.check) << c.needs.size();
    }
    EXPECT_EQ(Model::checkText(Model::Check::NoTag), QStringLiteral("请选择意向标签"));
    EXPECT_EQ(Model::checkText(Model::Check::NeedsTooLong), QStringLiteral("其他需求最多显示70个字符"));
    EXPECT_EQ(Model::checkText(Model::Check::NeedsUnreadable), QStringLiteral("其他需求含有无效字符"));

    // The width is the text's plus 20, but at least 65: 30 gives 50 and is raised to 65, 44.9
    // gives 64.9 and is raised too, 50 gives 70.
    EXPECT_EQ(Model::buttonWidth(30), 65);
    EXPECT_EQ(Model::buttonWidth(44.9), 65);
    EXPECT_EQ(Model::buttonWidth(50), 70);
    // Two fit on a row of 320; the third does not and starts the next row, 10 below.
    const auto frames = Model::placeButtons({120, 150, 100}, 30, 320);
    ASSERT_EQ(frames.size(), 3u);
    // The first button starts at 10, 70. The second starts at 10 + 120 + 10 = 140 and ends at 290.
    // The third would run from 300 to 400, past 320, so it goes back to x 10 at y 70 + 30 + 10 =
    // 110.
    EXPECT_EQ(frames[0], QRectF(10, 70, 120, 30));
    EXPECT_EQ(frames[1], QRectF(140, 70, 150, 30));
    EXPECT_EQ(frames[2], QRectF(10, 110, 100, 30));
    // The input starts 20 below the last row, 110 + 30 + 20 = 160. Without buttons it moves up to
    // 70, where their first row would have been.
    EXPECT_EQ(Model::inputTop(frames, 30), 160);
    EXPECT_EQ(Model::inputTop({}, 30), 70);
}

TEST_F(DelegationForm, SignedInBuyerSendsTheChosenTagsAndSeesTheList)
{
    signIn();
    auto form = open();
    // The test taps the tags at 1 and 3, so at least four must be on offer.
    ASSERT_GE(form->tagButtons().size(), 4u);
    EXPECT_TRUE(form->view_login->isHidden());
    EXPECT_FALSE(form->scrollView->isHidden());
    shoot(window.get(), "delegation_form");

    // The second tag, then the fourth: sent in the order chosen.
    ASSERT_TRUE(tapTag(*form, 1));
    ASSERT_TRUE(tapTag(*form, 3));
    EXPECT_TRUE(form->tagButtons()[1]->isSelected());
    // Built from the tags the server offered, so the test does not depend on their wording.
    const QString expected = form->model().tags()[1] + u',' + form->model().tags()[3];
    commitText(form->textView_input, QStringLiteral("希望离地铁近"));
    EXPECT_TRUE(form->label_default->isHidden());
    shoot(window.get(), "delegation_form_chosen");
    // Ends the editing before the submission, so that the keyboard is out of the way of the
    // button.
    kit::Keyboard::endEditing(nullptr, true);
    kt::settle();

    ASSERT_TRUE(submit(*form));
    const Value sent = waitForRequest(QStringLiteral("findhouse/submit"));
    EXPECT_EQ(sent["tags"].toString(), expected);
    EXPECT_EQ(sent["otherneeds"].toString(), QStringLiteral("希望离地铁近"));
    EXPECT_TRUE(hudShows(kit::StatusHUD::Kind::Success, CommitDelegationViewController::kSuccessText));
    auto* list = waitForTop<SearchHouseDelegationVC>();
    ASSERT_TRUE(list);
    // The list is told that the form opened it.
    EXPECT_EQ(list->fromFlag(), DelegationListFrom::DelegationForm);
    // The form stays beneath, as filled in.
    const auto stack = navigation->viewControllers();
    EXPECT_EQ(stack[stack.size() - 2].get(), form.get());
}

TEST_F(DelegationForm, ChecksStopTheSubmissionBeforeAnyRequest)
{
    signIn();
    auto form = open();
    // Nine tags are needed to go one past the limit of eight.
    ASSERT_GE(form->tagButtons().size(), 9u);
    ASSERT_TRUE(submit(*form));
    EXPECT_EQ(alertMessages(), QStringList{Model::kNoTagText});
    dismissAlerts();

    for (int n = 0; n < 9; ++n)
        ASSERT_TRUE(tapTag(*form, n));
    // One message in all, so the first eight taps raised none and only the ninth was refused.
    EXPECT_EQ(alertMessages(), QStringList{Model::kTooManyTagsText});
    EXPECT_FALSE(form->tagButtons()[8]->isSelected());
    EXPECT_EQ(form->model().chosen().size(), 8);
    dismissAlerts();

    // One character over the limit. The eight tags still chosen let the submission get past the
    // tag check to the length check.
    form->textView_input->setText(QString(71, QChar(u'需')));
    ASSERT_TRUE(submit(*form));
    EXPECT_EQ(alertMessages(), QStringList{Model::kNeedsTooLongText});
    dismissAlerts();
    // Counted at the end, so it covers both refused submissions.
    EXPECT_EQ(requestCount(QStringLiteral("findhouse/submit")), 0);
}

TEST_F(DelegationForm, SignedOutSubmissionWaitsForTheSignInAndThenSendsItself)
{
    // Nobody is signed in here, which is what shows the prompt and holds the submission back.
    auto form = open();
    ASSERT_FALSE(form->tagButtons().empty());
    EXPECT_FALSE(form->view_login->isHidden());
    shoot(window.get(), "delegation_form_signed_out");
    ASSERT_TRUE(tapTag(*form, 0));
    ASSERT_TRUE(submit(*form));
    auto* login = waitForTop<LoginViewController>();
    ASSERT_TRUE(login);
    // This flag is what makes the sign-in lead back to the waiting form and not to some other
    // screen.
    EXPECT_EQ(login->fromFlag(), Screens::SignInThen::ResumeDelegationForm);
    EXPECT_EQ(requestCount(QStringLiteral("findhouse/submit")), 0);

    // Signing in on the sign-in screen brings the form back, signed in, and it sends itself.
    apptest::signInOnScreen(login, QStringLiteral("buyer01"), QStringLiteral("123456"));
    ASSERT_TRUE(kt::pumpUntil([&] { return requestCount(QStringLiteral("findhouse/submit")) == 1; }));
    EXPECT_TRUE(form->view_login->isHidden());
    // The tag chosen before the sign-in is the one sent, so the form kept its state while it was
    // covered.
    EXPECT_EQ(server().lastRequest(QStringLiteral("findhouse/submit"))["params"]["tags"].toString(),
              form->model().tags()[0]);
    EXPECT_TRUE(waitForTop<SearchHouseDelegationVC>());
}

TEST_F(DelegationForm, TheWholeSignInPromptTakesTheTapAndReturnPutsTheKeyboardAway)
{
    auto form = open();
    ASSERT_FALSE(form->view_login->isHidden());
    // The prompt's first words, far from its red "立即登录", open the sign-in too.
    ASSERT_TRUE(kt::tapAt(form->view_login, QPointF(20, 14)));
    auto* login = waitForTop<LoginViewController>();
    ASSERT_TRUE(login);
    EXPECT_TRUE(login->hidesBottomBarWhenPushed);
    navigation->popViewControllerAnimated(false);
    kt::settle();

    // Return ends the editing and writes no line break.
    form->scrollView->scrollRectToVisible(form->view_input->frame(), false);
    kt::settle();
    commitText(form->textView_input, QStringLiteral("近地铁"));
    // The key goes to whichever widget has the focus, so the text view must hold it or the test
    // would prove nothing.
    ASSERT_TRUE(form->textView_input->isFirstResponder());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    kt::settle();
    EXPECT_FALSE(form->textView_input->isFirstResponder());
    EXPECT_EQ(form->textView_input->text(), QStringLiteral("近地铁"));
    EXPECT_TRUE(form->label_default->isHidden());
}

TEST_F(DelegationForm, AnOpenerThatAskedIsToldAndTheFormCloses)
{
    signIn();
    auto recorder = std::make_shared<Recorder>();
    // Built by hand and not through open(), because the delegate has to be set before the form is
    // shown.
    auto form = std::make_shared<CommitDelegationViewController>();
    form->setFromFlag(Screens::DelegationThen::TellOpener);
    form->setDelegate(recorder);
    push(form);
    ASSERT_TRUE(kt::pumpUntil([&] { return !form->tagButtons().empty(); }));
    ASSERT_TRUE(tapTag(*form, 0));
    ASSERT_TRUE(submit(*form));
    // The form has to leave by itself: the test pops nothing, and the opener must come back on
    // top.
    ASSERT_TRUE(kt::pumpUntil([&] { return isTop(opener.get()); }));
    EXPECT_EQ(recorder->told, 1);
}

TEST_F(DelegationForm, RefusalKeepsTheInputAndAFailedTagRequestOffersLastTimesTags)
{
    signIn();
    // A first visit caches the tags.
    auto first = open();
    // Kept as the expected list for the second visit, whose own tag request fails.
    const QStringList offered = first->model().tags();
    ASSERT_FALSE(offered.isEmpty());
    navigation->popViewControllerAnimated(false);
    first.reset();

    // Set after the first visit has stored its tags and before the next form asks for them.
    server().injectFault(QStringLiteral("findhouse/gettags"), Fault::Status500);
    auto form = open();
    ASSERT_TRUE(kt::pumpUntil([&] { return form->model().tags() == offered; }));
    EXPECT_FALSE(form->scrollView->isHidden());

    server().injectFault(QStringLiteral("findhouse/submit"), Fault::ResultFalse, 1, 0, QStringLiteral("委托太频繁"));
    ASSERT_TRUE(tapTag(*form, 0));
    form->textView_input->setText(QStringLiteral("带车位"));
    ASSERT_TRUE(submit(*form));
    EXPECT_TRUE(hudShows(kit::StatusHUD::Kind::Error, QStringLiteral("委托太频繁")));
    // Unlike an accepted submission, a refused one opens no list: the form stays on top with its
    // text and its chosen tag, ready to be sent again.
    EXPECT_TRUE(isTop(form.get()));
    EXPECT_EQ(form->textView_input->text(), QStringLiteral("带车位"));
    EXPECT_TRUE(form->tagButtons()[0]->isSelected());

    // A refused tag request leaves the form without tags.
    navigation->popViewControllerAnimated(false);
    // Stored tags exist by now, yet they are not offered: a status 500 falls back on them, while a
    // reply that says no is taken at its word.
    server().injectFault(QStringLiteral("findhouse/gettags"), Fault::ResultFalse, 1, 0, QStringLiteral("暂停委托"));
    auto refused = open();
    EXPECT_TRUE(hudShows(kit::StatusHUD::Kind::Error, QStringLiteral("暂停委托")));
    EXPECT_TRUE(refused->scrollView->isHidden());
    EXPECT_TRUE(refused->tagButtons().empty());
}
