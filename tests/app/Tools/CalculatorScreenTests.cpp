// The calculator and its result screen, through taps and typing: the mortgage form's kinds and
// methods, its value lists over the cover, the alerts that refuse an empty amount, the tax page
// that opens empty each time, and both layouts of the result.
#include "../ScreenStackTest.h"

#include "Tools/FangDaiViewController.h"
#include "Tools/FangResultViewController.h"
#include "AppShell/Style/CustomBarButtonItem.h"
#include "kit/ui/Alert.h"
#include "kit/ui/Label.h"
#include "kit/ui/TableViewCell.h"

namespace kt = kit::testing;

namespace {

// The calculator is pushed over a blank root page, so it has a screen beneath it and a result
// screen can be pushed above it and popped again. The tests act through taps and keys in the
// window but read the controller's own members to find the widgets and check their state.
class Calculator : public ScreenStackTest {
protected:
    void SetUp() override
    {
        ScreenStackTest::SetUp();
        showStack(std::make_shared<BlankPage>());
        calculator = push(std::make_shared<FangDaiViewController>());
    }
    void TearDown() override
    {
        // A failed assertion can end a test while its alert is still up, so whatever is left is
        // dismissed here, unanimated, before the stack is taken down.
        for (kit::Alert* alert : kit::Alert::visibleAlerts())
            alert->dismissWithClickedButtonIndex(0, false);
        // The fixture shares ownership of the controller with the stack, so it lets go of its
        // share first and does not keep the screen alive past closeStack.
        calculator.reset();
        closeStack();
        ScreenStackTest::TearDown();
    }

    // Types into an amount field as a person does: a tap, then the keys.
    static void type(kit::TextField* field, const QString& text)
    {
        // The keys go to the field that the tap has just made active. A failed assertion returns
        // from this helper alone, not from the calling test, which goes on to its next line.
        ASSERT_TRUE(kt::tap(field));
        kt::typeText(field, text);
    }

    // A tap on the caption beside the field being typed in puts the keyboard away.
    static void putKeyboardAway()
    {
        // A text field must be in use when this is called: with none, or with another kind of view
        // holding the keyboard, the cast gives null and the assertion stops here.
        auto* field = dynamic_cast<kit::TextField*>(kit::Keyboard::firstResponder());
        ASSERT_TRUE(field);
        // The point is in the parent's coordinates, as geometry() is: 20 from the parent's left
        // edge, level with the middle of the field. The amount fields start at x 100 or 130, so
        // the tap lands beside the field and not on it.
        ASSERT_TRUE(kt::tapAt(field->parentWidget(), QPointF(20, field->geometry().center().y())));
        ASSERT_TRUE(kt::pumpUntil([] { return !kit::Keyboard::isVisible(); }));
        kt::settle();
    }

    // Types on the keyboard's own keys, as a finger does.
    static void typeOnKeys(const QString& text)
    {
        // Each QChar is looked up as one key, which also covers "⌫", a single UTF-16 unit. A
        // character that the pad now showing has no key for fails by name instead of being
        // skipped, so the keyboard has to be up before this is called.
        for (const QChar c : text) {
            const std::optional<kit::KeyboardKey> key = kit::Keyboard::key(QString(c));
            ASSERT_TRUE(key) << "no key " << QString(c).toStdString();
            ASSERT_TRUE(kt::tapAt(kit::Keyboard::panel(), key->frame.center()));
        }
    }

    // Where a view is in the window.
    QRectF inWindow(const QWidget* view) const
    {
        // mapTo needs the window to be an ancestor of the view. Window coordinates let views with
        // different parents be compared with each other and with the keyboard's frame.
        return QRectF(view->mapTo(window.get(), QPointF(0, 0)), view->size());
    }

    // The value list's row texts, and which of them is drawn highlighted.
    std::pair<QStringList, int> listShown() const
    {
        QStringList texts;
        // Stays -1 when no row is drawn in the highlight colour; if several were, the last would
        // win.
        int highlighted = -1;
        kit::TableView* list = calculator->popTableView;
        for (int row = 0; row < list->numberOfRowsInSection(0); ++row) {
            kit::TableViewCell* cell = list->cellForRowAtIndexPath(kit::IndexPath::forRow(row, 0));
            // A row without a cell adds no text, so a position in the texts equals the row number
            // only while no earlier row was skipped. The highlighted index is the true row number
            // either way.
            if (!cell)
                continue;
            texts << cell->textLabel()->text();
            if (cell->textLabel()->textColor() == QColor(233, 87, 87))
                highlighted = row;
        }
        return {texts, highlighted};
    }

    // The loan kinds' choices (商贷, 公积金, 组合) and the repayment methods' (等额本息, 等额本金).
    kit::Button* kindTab(int index) const { return calculator->kindTabs->tab(index); }
    kit::Button* methodTab(int index) const { return calculator->methodTabs->tab(index); }

    kit::Button* listButton(int tag) const
    {
        // The list buttons are found by their tag, which is one of the FangDaiModel list values
        // such as CommercialTerm. The QPointer turns null when its button is destroyed, so it is
        // tested before the tag is read.
        for (const QPointer<kit::Button>& button : calculator->listButtons)
            if (button && button->tag() == tag)
                return button;
        return nullptr;
    }

    // The result screen on top, once it has come.
    FangResultViewController* result() const { return waitForTop<FangResultViewController>(); }

    // Gives one text per row: the detail text when values is true, the caption otherwise. A row
    // without a cell gives an empty string rather than being left out, so the list keeps its
    // length and a comparison fails at the right position.
    static QStringList rowsOf(FangResultViewController* screen, bool values)
    {
        QStringList texts;
        for (int row = 0; row < screen->oneTableView->numberOfRowsInSection(0); ++row) {
            kit::TableViewCell* cell = screen->oneTableView->cellForRowAtIndexPath(kit::IndexPath::forRow(row, 0));
            texts << (cell ? (values ? cell->detailTextLabel()->text() : cell->textLabel()->text()) : QString());
        }
        return texts;
    }

    // Stays valid while a result screen lies on top, which lets a test check the form again after
    // coming back.
    std::shared_ptr<FangDaiViewController> calculator;
};

}  // namespace

TEST_F(Calculator, CommercialLoanComputesAndTheFormIsKeptOnReturn)
{
    // The state before any tap: loan page, first loan kind and first repayment method, a term of
    // 20 years, which is 20 × 12 = 240 instalments, and the base rate. The result below is
    // computed from these defaults and the one typed amount.
    EXPECT_EQ(calculator->segment->selectedSegmentIndex(), 0);
    EXPECT_EQ(calculator->segment->titleForSegmentAtIndex(1), "税费计算");
    EXPECT_TRUE(kindTab(0)->isSelected());
    EXPECT_TRUE(methodTab(0)->isSelected());
    EXPECT_FALSE(calculator->shangDaiView->isHidden());
    EXPECT_TRUE(calculator->gongView->isHidden());
    EXPECT_EQ(calculator->shangZongNian->text(), "20年(240期)");
    EXPECT_EQ(calculator->label_2->text(), "基准利率(6.15%)");
    type(calculator->shangZong, "100");
    kt::screenshot(window.get(), "calculator_commercial");
    putKeyboardAway();

    ASSERT_TRUE(kt::tap(calculator->jiSuanButtons[0]));
    FangResultViewController* screen = result();
    ASSERT_TRUE(screen);
    EXPECT_EQ(rowsOf(screen, false),
              (QStringList{"还款方式", "贷款总额", "商业贷款利率", "按揭年限", "还款总额", "支付利息", "月均还款"}));
    // Worked through: 6.15% a year is 0.5125% a month, and 1,000,000 over 240 equal instalments at
    // that rate comes to 7251.12 a month. Times 240 that is 1,740,268.80, shown as 174.03 万元, and
    // taking off the 100 borrowed leaves 74.03 of interest.
    EXPECT_EQ(rowsOf(screen, true),
              (QStringList{"等额本息", "100 万元", "6.15%", "20年(240期)", "174.03 万元", "74.03 万元", "7251.12 元"}));
    kt::screenshot(window.get(), "calculator_result_commercial");

    // The result is popped in code here, without animation; the way back through the bar's own
    // button is walked in AnAmountTakesTheKeysAgainAfterAResultOrARefusal.
    navigation->popViewControllerAnimated(false);
    kt::settle();
    EXPECT_EQ(calculator->shangZong->text(), "100");

    // An amount survives a visit to another kind.
    ASSERT_TRUE(kt::tap(kindTab(1)));
    EXPECT_TRUE(calculator->shangDaiView->isHidden());
    EXPECT_FALSE(calculator->gongView->isHidden());
    ASSERT_TRUE(kt::tap(kindTab(0)));
    EXPECT_EQ(calculator->shangZong->text(), "100");

    // A tap on another panel, the repayment choice's caption, puts the keyboard away too.
    ASSERT_TRUE(kt::tap(calculator->shangZong));
    // The keyboard must be seen up first, or the wait for it to go away would succeed at once and
    // prove nothing.
    ASSERT_TRUE(kt::pumpUntil([] { return kit::Keyboard::isVisible(); }));
    ASSERT_TRUE(kt::tapAt(calculator->methodBar, QPointF(20, methodTab(0)->geometry().center().y())));
    ASSERT_TRUE(kt::pumpUntil([] { return !kit::Keyboard::isVisible(); }));
}

// Each amount field keeps itself and its form's "开始计算" in sight above the number pad, so the
// button takes a tap without putting the keyboard away first; a malformed or too large amount
// typed on the pad gets its alert and opens nothing.
TEST_F(Calculator, TheButtonStaysAboveTheKeyboardAndAWrongAmountIsRefused)
{
    struct Case {
        const char* name;
        kit::Button* kind;
        kit::TextField* field;
        kit::Button* button;
        bool kindBarKept;  // the amount and its button fit under the kind bar
    };
    // Both amounts of the combined form share button 2. That button stands at y 255, against 177
    // for the commercial one, so keeping it in sight along with the amount leaves no room for the
    // kind bar.
    const Case cases[] = {
        {"shangZong", kindTab(0), calculator->shangZong, calculator->jiSuanButtons[0], true},
        {"gongZong", kindTab(1), calculator->gongZong, calculator->jiSuanButtons[1], true},
        {"shangDai", kindTab(2), calculator->shangDai, calculator->jiSuanButtons[2], false},
        {"gongDai", kindTab(2), calculator->gongDai, calculator->jiSuanButtons[2], false},
    };
    // The combined form needs both amounts: each of its cases finds the other one typed.
    calculator->gongDai->setText(QStringLiteral("5"));
    // Set without the keyboard, so that the page has not been scrolled by anything before the
    // first case taps its field.
    calculator->shangDai->setText(QStringLiteral("5"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(kt::tap(c.kind));
        ASSERT_TRUE(kt::tap(c.field));
        ASSERT_TRUE(kt::pumpUntil([] { return kit::Keyboard::isVisible(); }));
        kt::settle();
        // The frames are read after the keyboard is up and the page has settled; taken earlier
        // they could catch the page halfway through its move.
        const double keyboardTop = kit::Keyboard::frame().top();
        const double pageTop = inWindow(calculator->userContentView).top();
        EXPECT_GE(inWindow(c.field).top(), pageTop);
        EXPECT_LE(inWindow(c.field).bottom(), keyboardTop);
        const QRectF button = inWindow(c.button);
        EXPECT_LE(button.bottom(), keyboardTop) << "the whole button";
        // The kind bar stays whole at the page's top where there is room, the amount below it;
        // a bar goes out of sight or under the kind bar whole, never cut.
        const QRectF kinds = inWindow(calculator->kindBar);
        const QRectF methods = inWindow(calculator->methodBar);
        // A bar is whole against an edge when it ends at or above it or starts at or below it.
        // With the edge at 100, a bar from 40 to 87 passes and so does one from 100 to 147, but
        // one from 80 to 127 is cut and fails.
        const auto whole = [](const QRectF& bar, double edge) { return bar.bottom() <= edge || bar.top() >= edge; };
        if (c.kindBarKept) {
            EXPECT_GE(kinds.top(), pageTop);
            EXPECT_GE(inWindow(c.field).top(), kinds.bottom());
            // The repayment bar may slide away beneath the kind bar, so it is measured against the
            // kind bar's lower edge here, and against the page's top in the combined form, where
            // the kind bar itself may scroll off.
            EXPECT_TRUE(whole(methods, kinds.bottom())) << methods.top() << " under " << kinds.bottom();
        } else {
            EXPECT_TRUE(whole(kinds, pageTop)) << kinds.top();
            EXPECT_TRUE(whole(methods, pageTop)) << methods.top();
        }
        if (c.field == calculator->shangZong)
            kt::screenshot(window.get(), "calculator_keyboard");
        if (c.field == calculator->gongDai)
            kt::screenshot(window.get(), "calculator_keyboard_combined");

        c.field->setText(QString());
        typeOnKeys(QStringLiteral("1.2.3"));
        // The field takes the second dot without complaint; the amount is judged when the button
        // is tapped, not while it is typed.
        EXPECT_EQ(c.field->text(), "1.2.3");
        ASSERT_TRUE(kt::tapAt(c.button, QPointF(c.button->width() / 2.0, 10)));
        ASSERT_EQ(kit::Alert::visibleAlerts().size(), 1u);
        // Either field of the combined form gets this same message when its text is malformed. An
        // empty provident amount has a message of its own, which CombinedLoanNeedsBothAmounts
        // checks.
        EXPECT_EQ(kit::Alert::visibleAlerts().front()->message(), "请输入正确的贷款总额");
        ASSERT_TRUE(kt::tap(kit::Alert::visibleAlerts().front()->buttonAtIndex(0)));
        EXPECT_TRUE(isTop(calculator.get())) << "nothing opens";
        // Leaves a valid amount behind. The gongDai case needs this after the shangDai case,
        // otherwise the malformed text in the other field could be what raises the alert.
        c.field->setText(QStringLiteral("5"));
    }

    // Too large says so, with nothing shown of it.
    ASSERT_TRUE(kt::tap(kindTab(1)));
    calculator->gongZong->setText(QString());
    ASSERT_TRUE(kt::tap(calculator->gongZong));
    ASSERT_TRUE(kt::pumpUntil([] { return kit::Keyboard::isVisible(); }));
    // Amounts are in 万元, so the limit of 10亿元 is 100,000 on this form, and eleven nines are far
    // above it. The text is a well-formed number, so it is the size check that must refuse it.
    typeOnKeys(QStringLiteral("99999999999"));
    ASSERT_TRUE(kt::tap(calculator->jiSuanButtons[1]));
    ASSERT_EQ(kit::Alert::visibleAlerts().size(), 1u);
    EXPECT_EQ(kit::Alert::visibleAlerts().front()->message(), "贷款总额不能超过10亿元");
    kt::screenshot(window.get(), "calculator_too_large");
    ASSERT_TRUE(kt::tap(kit::Alert::visibleAlerts().front()->buttonAtIndex(0)));
    EXPECT_TRUE(isTop(calculator.get()));
    EXPECT_EQ(calculator->gongZong->text(), "99999999999") << "the amount stays to be mended";

    // A right amount goes straight from the pad to the result.
    calculator->gongZong->setText(QString());
    ASSERT_TRUE(kt::tap(calculator->gongZong));
    ASSERT_TRUE(kt::pumpUntil([] { return kit::Keyboard::isVisible(); }));
    kt::settle();
    typeOnKeys(QStringLiteral("50"));
    ASSERT_TRUE(kt::tap(calculator->jiSuanButtons[1]));
    FangResultViewController* screen = result();
    ASSERT_TRUE(screen);
    // 4.25% a year over 240 months makes 500,000 cost 3096.17 a month; times 240 that is
    // 743,080.80, or 74.3081 万元, of which 24.3081 is interest. The two totals carry four decimals
    // here, where the commercial form shows two.
    EXPECT_EQ(
        rowsOf(screen, true),
        (QStringList{"等额本息", "50 万元", "4.25%", "20年(240期)", "74.3081 万元", "24.3081 万元", "3096.17 元"}));
    // No step of the test put the pad away, so opening the result must have done it.
    EXPECT_FALSE(kit::Keyboard::isVisible());
}

// A buyer corrects an amount as often as they like: after a result and the way back, and after a
// refused amount and its alert, a tap on the field brings the number pad, and its keys edit the
// text, on every loan form and with either method.
TEST_F(Calculator, AnAmountTakesTheKeysAgainAfterAResultOrARefusal)
{
    // The three loan kinds are paired with methods so that both methods occur, without running
    // every combination.
    const struct {
        const char* name;
        kit::Button* kind;
        kit::Button* method;
        kit::TextField* field;
        kit::Button* button;
    } cases[] = {
        {"commercial, 等额本息", kindTab(0), methodTab(0), calculator->shangZong, calculator->jiSuanButtons[0]},
        {"provident, 等额本金", kindTab(1), methodTab(1), calculator->gongZong, calculator->jiSuanButtons[1]},
        {"combined, 等额本息", kindTab(2), methodTab(0), calculator->shangDai, calculator->jiSuanButtons[2]},
    };
    calculator->gongDai->setText(QStringLiteral("20"));
    // Taps the field after its text and types on the pad: the pad must come, and each key must
    // edit the text.
    const auto retype = [](kit::TextField* field, const QString& keys, const QString& expected) {
        // A tap 2 short of the right edge falls behind a short text and puts the caret at its end,
        // so that "⌫" removes the last character. A tap in the middle could leave the caret
        // elsewhere.
        ASSERT_TRUE(kt::tapAt(field, QPointF(field->width() - 2, field->height() / 2.0)));
        ASSERT_TRUE(kt::pumpUntil([] { return kit::Keyboard::isVisible(); })) << "no number pad";
        kt::settle();
        EXPECT_EQ(kit::Keyboard::firstResponder(), field);
        typeOnKeys(keys);
        EXPECT_EQ(field->text(), expected);
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(kt::tap(c.kind));
        ASSERT_TRUE(kt::tap(c.method));
        c.field->setText(QString());
        // The field starts empty, so the two "⌫" of the first round have nothing to remove and
        // "50" is typed. In the second round they remove the 5 and the 0 that were kept from the
        // first, and "80" takes their place.
        for (const char* amount : {"50", "80"}) {
            retype(c.field, QStringLiteral("⌫⌫") + QString::fromLatin1(amount), QString::fromLatin1(amount));
            ASSERT_TRUE(kt::tap(c.button));
            FangResultViewController* screen = result();
            ASSERT_TRUE(screen);
            // The figures themselves are checked in other tests; here it is enough that the result
            // was filled in with an amount.
            EXPECT_TRUE(rowsOf(screen, true).join(u' ').contains(QStringLiteral(" 万元")));
            // The way back goes through the bar's own button, as a person would go, so the item is
            // cast to the class that gives access to the view to tap.
            auto back = std::dynamic_pointer_cast<CustomBarButtonItem>(screen->navigationItem().leftBarButtonItem());
            ASSERT_TRUE(back);
            ASSERT_TRUE(kt::tap(back->buttonView()));
            ASSERT_TRUE(kt::pumpUntil([this] { return isTop(calculator.get()); }));
            kt::settle();
            EXPECT_EQ(c.field->text(), QString::fromLatin1(amount)) << "the form is kept";
        }

        // Refused twice in a row, then mended.
        for (int refusal = 0; refusal < 2; ++refusal) {
            // On the first pass the two "⌫" remove "80" and the dot is typed. On the second they
            // remove that dot, have nothing left for the other stroke, and a dot is typed again. A
            // lone dot is not a number, so it is refused both times.
            retype(c.field, QStringLiteral("⌫⌫."), QStringLiteral("."));
            ASSERT_TRUE(kt::tap(c.button));
            ASSERT_EQ(kit::Alert::visibleAlerts().size(), 1u);
            EXPECT_EQ(kit::Alert::visibleAlerts().front()->message(), "请输入正确的贷款总额");
            ASSERT_TRUE(kt::tap(kit::Alert::visibleAlerts().front()->buttonAtIndex(0)));
            // The alert has to be gone before the field is tapped again, or the tap might not
            // reach the form.
            ASSERT_TRUE(kt::pumpUntil([] { return kit::Alert::visibleAlerts().empty(); }));
            kt::settle();
        }
        // One "⌫" takes away the refused dot, and "30" is what remains.
        retype(c.field, QStringLiteral("⌫30"), QStringLiteral("30"));
        if (c.field == calculator->gongZong)
            kt::screenshot(window.get(), "calculator_amount_mended");
        ASSERT_TRUE(kt::tap(c.button));
        ASSERT_TRUE(result());
        // The next case taps a loan kind on the calculator, so the result has to be off the stack
        // first.
        navigation->popViewControllerAnimated(false);
        kt::settle();
    }
}

TEST_F(Calculator, TheFormStandsWhereItsLayoutPutsIt)
{
    // The caption of `text` on a form.
    const auto caption = [](kit::View* form, const QString& text) -> QWidget* {
        // The match is on the exact text, and the term and rate captions begin with two spaces. A
        // caption that is not found gives null, which the ASSERT_TRUE in the loop reports under
        // the entry's name.
        for (kit::Label* label : form->findChildren<kit::Label*>())
            if (label->text() == text)
                return label;
        return nullptr;
    };
    // Each frame is relative to the view's own parent, so entries with different parents cannot be
    // compared with one another. The two provident captions stand 3 higher than the commercial
    // ones, at 47 and 94 against 50 and 97.
    const struct {
        const char* name;
        QWidget* view;
        QRectF frame;
    } frames[] = {
        {"commercial form", calculator->shangDaiView, QRectF(0, 129, 320, 500)},
        {"loan kinds", calculator->kindTabs, QRectF(80, 0, 240, 47)},
        {"repayment methods", calculator->methodTabs, QRectF(80, 0, 240, 47)},
        {"commercial term caption", caption(calculator->shangDaiView, "  按揭年限"), QRectF(0, 50, 80, 47)},
        {"commercial rate caption", caption(calculator->shangDaiView, "  贷款利率"), QRectF(0, 97, 80, 47)},
        {"provident term caption", caption(calculator->gongView, "  按揭年限"), QRectF(0, 47, 80, 47)},
        {"provident rate caption", caption(calculator->gongView, "  贷款利率"), QRectF(0, 94, 80, 47)},
        {"shangZong", calculator->shangZong, QRectF(100, 11, 80, 22)},
        {"shangZongNian", calculator->shangZongNian, QRectF(100, 49, 150, 47)},
        {"label_2", calculator->label_2, QRectF(100, 98, 200, 47)},
        {"commercial 开始计算", calculator->jiSuanButtons[0], QRectF(10, 177, 300, 42)},
        {"gongDai", calculator->gongDai, QRectF(130, 11, 48, 22)},
        {"shangDai", calculator->shangDai, QRectF(130, 60, 48, 22)},
        {"zuHeNian", calculator->zuHeNian, QRectF(130, 98, 150, 47)},
        {"label_6", calculator->label_6, QRectF(110, 147, 180, 47)},
        // 10 under its panel, so that it shows whole above the keyboard with the first amount.
        {"combined 开始计算", calculator->jiSuanButtons[2], QRectF(10, 255, 300, 42)},
        {"value list", calculator->popIMgview, QRectF(10, 134, 300, 330)},
        {"its table", calculator->popTableView, QRectF(1, 45, 298, 283)},
    };
    for (const auto& f : frames) {
        SCOPED_TRACE(f.name);
        ASSERT_TRUE(f.view);
        EXPECT_EQ(QRectF(f.view->geometry()), f.frame);
    }
    EXPECT_EQ(calculator->segment->size(), QSize(130, 30)) << "centred in the bar";

    // The line under the chosen choice, in its bar: under a kind as wide as it, under 等额本息 a
    // shorter one centred.
    const struct {
        const char* name;
        TabStrip* bar;
        int tab;
        QRectF line;
    } lines[] = {
        {"under 组合", calculator->kindTabs, 2, QRectF(240, 46, 80, 1)},
        {"under 商贷", calculator->kindTabs, 0, QRectF(80, 46, 80, 1)},
        {"under 等额本金", calculator->methodTabs, 1, QRectF(200, 46, 120, 1)},
        {"under 等额本息", calculator->methodTabs, 0, QRectF(100, 46, 80, 1)},
    };
    for (const auto& l : lines) {
        SCOPED_TRACE(l.name);
        ASSERT_TRUE(kt::tap(l.bar->tab(l.tab)));
        EXPECT_TRUE(l.bar->tab(l.tab)->isSelected());
        // The line's frame is relative to the strip, which starts at x 80 in its bar, so the
        // strip's origin is added. The kinds are 240 / 3 = 80 wide, which puts the third at 80 +
        // 160 = 240. The methods are 120 wide, and an 80 wide line centred in the first starts at
        // 80 + 20 = 100.
        EXPECT_EQ(l.bar->underline()->frame().translated(l.bar->frame().topLeft()), l.line);
    }
}

TEST_F(Calculator, ValueListsPickATermOrRateAndTheCoverChangesNothing)
{
    ASSERT_TRUE(kt::tap(listButton(FangDaiModel::CommercialTerm)));
    ASSERT_FALSE(calculator->popIMgview->isHidden());
    EXPECT_FALSE(calculator->coverView->isHidden());
    EXPECT_EQ(calculator->popLabel->text(), "按揭年数");
    // The highlight is one remembered row shared by the lists, not a mark of the value in the
    // form. It starts at row 2 and moves when a row is picked, so here it does not match the 20
    // years shown.
    auto [terms, highlighted] = listShown();
    ASSERT_GE(terms.size(), 3);
    EXPECT_EQ(terms.at(0), "1年(12期)");
    EXPECT_EQ(highlighted, 2) << "the third row, not the term shown";
    kt::screenshot(window.get(), "calculator_term_list");

    // The cover closes the list and keeps the term.
    ASSERT_TRUE(kt::tapAt(calculator->coverView, QPointF(160, 520)));
    EXPECT_TRUE(calculator->popIMgview->isHidden());
    EXPECT_EQ(calculator->shangZongNian->text(), "20年(240期)");

    ASSERT_TRUE(kt::tap(listButton(FangDaiModel::CommercialRate)));
    ASSERT_TRUE(tapRow(calculator->popTableView, 0));
    EXPECT_TRUE(calculator->popIMgview->isHidden());
    EXPECT_EQ(calculator->label_2->text(), "首套房优惠(15%)利率");

    // The combined form's list highlights the last pick of any list.
    ASSERT_TRUE(kt::tap(kindTab(2)));
    ASSERT_TRUE(kt::tap(listButton(FangDaiModel::CombinedRate)));
    // Row 0 was picked in the commercial rate list, and the combined rate list highlights it
    // although its own label still shows the base rate.
    EXPECT_EQ(listShown().second, 0);
    EXPECT_EQ(calculator->label_6->text(), "基准利率(6.15%)");
    ASSERT_TRUE(tapRow(calculator->popTableView, 2));
    EXPECT_EQ(calculator->label_6->text(), "第二套房上浮(10%)利率");
    // The forms share the highlight but not the rate: a pick on the combined form leaves the
    // commercial one as it was.
    EXPECT_EQ(calculator->label_2->text(), "首套房优惠(15%)利率");
}

TEST_F(Calculator, CombinedLoanNeedsBothAmounts)
{
    ASSERT_TRUE(kt::tap(kindTab(2)));
    ASSERT_TRUE(kt::tap(methodTab(1)));
    EXPECT_TRUE(methodTab(1)->isSelected());
    EXPECT_FALSE(methodTab(0)->isSelected());
    // With only the commercial amount typed, the alert has to name the provident one as missing.
    // The commercial amount is then left in place, so the second attempt needs just the other
    // field.
    type(calculator->shangDai, "50");
    putKeyboardAway();
    ASSERT_TRUE(kt::tap(calculator->jiSuanButtons[2]));
    ASSERT_EQ(kit::Alert::visibleAlerts().size(), 1u);
    EXPECT_EQ(kit::Alert::visibleAlerts().front()->message(), "请输入公积金贷款总额");
    kt::screenshot(window.get(), "calculator_combined_refused");
    ASSERT_TRUE(kt::tap(kit::Alert::visibleAlerts().front()->buttonAtIndex(0)));
    EXPECT_TRUE(isTop(calculator.get())) << "nothing opens";

    type(calculator->gongDai, "50");
    putKeyboardAway();
    ASSERT_TRUE(kt::tap(calculator->jiSuanButtons[2]));
    FangResultViewController* screen = result();
    ASSERT_TRUE(screen);
    // Equal principal repays 1,000,000 / 240 = 4166.67 a month. The first month adds interest of
    // 2562.50 at 6.15% and 1770.83 at 4.25% on 500,000 each, making 8500.00; the last adds 18.06,
    // making 4184.72. Interest falls evenly, so the total is 4333.33 × 241 / 2 = 522,166.67, or
    // 52.2167 万元.
    EXPECT_EQ(rowsOf(screen, true),
              (QStringList{"等额本金", "100 万元", "6.15%", "4.25%", "20年(240期)", "152.2167 万元", "52.2167 万元",
                           "8500.0000 元", "4184.7222 元"}));
    kt::screenshot(window.get(), "calculator_result_combined");
}

TEST_F(Calculator, TaxPageComputesAndOpensEmptyEachTime)
{
    // The control is one view, so the tap is aimed at the middle of the second segment's own
    // rectangle.
    ASSERT_TRUE(kt::tapAt(calculator->segment, calculator->segment->rectForSegmentAtIndex(1).center()));
    EXPECT_EQ(calculator->segment->selectedSegmentIndex(), 1);
    EXPECT_TRUE(calculator->userContentView->isHidden());
    ASSERT_FALSE(calculator->shuiFeiContentView->isHidden());
    EXPECT_EQ(calculator->shuiFei_DanJia->placeholder(), "请输入单价");

    ASSERT_TRUE(kt::tap(calculator->shuiFeiButton));
    ASSERT_EQ(kit::Alert::visibleAlerts().size(), 1u);
    EXPECT_EQ(kit::Alert::visibleAlerts().front()->message(), "单价输入不能留空") << "the price is asked for first";
    kit::Alert::visibleAlerts().front()->dismissWithClickedButtonIndex(0, false);

    // A malformed price typed on the pad is refused, and the button is above the keyboard.
    ASSERT_TRUE(kt::tap(calculator->shuiFei_DanJia));
    ASSERT_TRUE(kt::pumpUntil([] { return kit::Keyboard::isVisible(); }));
    typeOnKeys(QStringLiteral("1.2.3"));
    // A good area is typed beside the bad price, so that the price alone can cause the refusal.
    type(calculator->shuiFei_MianJi, "90");
    ASSERT_TRUE(kt::tap(calculator->shuiFeiButton));
    ASSERT_EQ(kit::Alert::visibleAlerts().size(), 1u);
    EXPECT_EQ(kit::Alert::visibleAlerts().front()->message(), "请输入正确的单价");
    kit::Alert::visibleAlerts().front()->dismissWithClickedButtonIndex(0, false);
    EXPECT_TRUE(isTop(calculator.get()));

    // Both fields still hold what the refused attempt typed, and typing adds to a text instead of
    // replacing it.
    calculator->shuiFei_DanJia->setText(QString());
    calculator->shuiFei_MianJi->setText(QString());
    type(calculator->shuiFei_DanJia, "23456.78");
    type(calculator->shuiFei_MianJi, "123.45");
    kt::screenshot(window.get(), "calculator_tax");
    ASSERT_TRUE(kt::tap(calculator->shuiFeiButton));
    FangResultViewController* screen = result();
    ASSERT_TRUE(screen);
    EXPECT_EQ(rowsOf(screen, false),
              (QStringList{"房款总价 ", "印花税", "公证费", "契税", "委托办理产权手续费费", "房屋买卖手续费"}));
    // The price is 23456.78 × 123.45 = 2,895,739.49. The expected fees work out as 0.05% of it for
    // the first, 0.3% for the second, 3% for the third and 0.3% again for the fourth; the 1500.00
    // follows none of these shares.
    EXPECT_EQ(rowsOf(screen, true),
              (QStringList{"2895739.49 元", "1447.87 元", "8687.22 元", "86872.18 元", "8687.22 元", "1500.00 元"}));
    kt::screenshot(window.get(), "calculator_result_tax");
    navigation->popViewControllerAnimated(false);
    kt::settle();

    ASSERT_TRUE(kt::tapAt(calculator->segment, calculator->segment->rectForSegmentAtIndex(0).center()));
    EXPECT_FALSE(calculator->userContentView->isHidden());
    // Going to the loan page and back is what empties the tax form.
    ASSERT_TRUE(kt::tapAt(calculator->segment, calculator->segment->rectForSegmentAtIndex(1).center()));
    EXPECT_TRUE(calculator->shuiFei_DanJia->text().isEmpty());
    EXPECT_TRUE(calculator->shuiFei_MianJi->text().isEmpty());
    // A form left over from the earlier visit would make this four fields instead of two, even if
    // it lay hidden under the new one.
    EXPECT_EQ(calculator->shuiFeiContentView->findChildren<kit::TextField*>().size(), 2) << "one form at a time";
}

namespace {

// Here the result screen is pushed on its own, with its layout and rows set by the test. This
// reaches cases that the calculator's tests do not, such as an empty list or an unknown layout.
class CalculationResult : public ScreenStackTest {
protected:
    void SetUp() override
    {
        ScreenStackTest::SetUp();
        showStack(std::make_shared<BlankPage>());
    }
    void TearDown() override
    {
        closeStack();
        ScreenStackTest::TearDown();
    }
};

}  // namespace

TEST_F(CalculationResult, AnEmptyListShowsTheNotesAndAnUnknownLayoutNothing)
{
    auto empty = std::make_shared<FangResultViewController>();
    // The layout is chosen by this text, and it is set before the push because the table is
    // expected to exist straight after it.
    empty->xianType = "1";
    push(empty);
    ASSERT_TRUE(empty->oneTableView);
    EXPECT_EQ(empty->oneTableView->numberOfRowsInSection(0), 0);
    // The two notes are told apart by the order in which findChildren returns them, so swapping
    // their creation could break the checks below.
    const auto notes = empty->btnView->findChildren<kit::Label*>();
    ASSERT_EQ(notes.size(), 2);
    EXPECT_EQ(notes.at(0)->text(), FangResultViewController::kFirstNote);
    EXPECT_EQ(notes.at(1)->text(), FangResultViewController::kSecondNote);
    EXPECT_TRUE(notes.at(0)->isVisible());
    kt::screenshot(window.get(), "calculation_result_empty");

    auto unknown = std::make_shared<FangResultViewController>();
    unknown->xianType = "3";
    // Rows are supplied on purpose: the table must be missing because of the layout value and not
    // for want of data. The title view is still expected, so the bar is set up whatever the layout
    // is.
    unknown->nameArray_1 = QStringList{"还款方式"};
    unknown->dataArray_1 = QStringList{"等额本息"};
    push(unknown);
    EXPECT_FALSE(unknown->oneTableView);
    EXPECT_TRUE(unknown->navigationItem().titleView);
}

TEST_F(CalculationResult, TheCollapsibleListOpensUnderItsButtonAndClosesOnATap)
{
    auto screen = std::make_shared<FangResultViewController>();
    screen->xianType = "2";
    screen->nameArray_1 = QStringList{"贷款总额", "按揭年限"};
    screen->dataArray_1 = QStringList{"100 万元", "20年(240期)"};
    // The second pair of lists feeds the collapsible table and the first pair the main one. The
    // amounts are those of an equal-principal loan of 100 万元 at 6.15%, falling by about 21.35 a
    // month, but the screen is simply handed them as text.
    screen->nameArray_2 = QStringList{"第1月", "第2月", "第3月"};
    screen->dataArray_2 = QStringList{"9291.67 元", "9270.31 元", "9248.96 元"};
    push(screen);
    ASSERT_TRUE(screen->expendBtn && screen->expendView && screen->btnView);
    EXPECT_TRUE(screen->expendView->isHidden());
    // While the list is closed the notes stand 15 under the button, and the same value is used at
    // the end to show that closing puts them back.
    const double underButton = screen->expendBtn->frame().bottom() + 15;
    EXPECT_EQ(screen->btnView->frame().top(), underButton);
    kt::screenshot(window.get(), "calculation_result_collapsed");

    ASSERT_TRUE(kt::tap(screen->expendBtn));
    EXPECT_FALSE(screen->expendView->isHidden());
    EXPECT_TRUE(screen->expendBtn->isHidden());
    kit::TableView* inner = screen->expendView->expendTab;
    // The inner table's frame is relative to expendView, so that view's top is added to get a
    // position comparable with the notes'. There is no gap of 15 in the open state.
    const double listBottom = screen->expendView->frame().top() + inner->frame().bottom();
    EXPECT_EQ(screen->btnView->frame().top(), listBottom) << "the notes move under the open list";
    // Three rows match the second pair of lists; the first pair has two, so a mix-up of the two
    // would show here.
    ASSERT_EQ(inner->numberOfRowsInSection(0), 3);
    kt::settle();
    kt::screenshot(window.get(), "calculation_result_expanded");

    ASSERT_TRUE(tapRow(inner, 1));
    EXPECT_TRUE(screen->expendView->isHidden());
    EXPECT_FALSE(screen->expendBtn->isHidden());
    EXPECT_EQ(screen->btnView->frame().top(), underButton);
}
