// Kit's views hold their delegates and data sources weakly: a screen that goes in the middle of
// what its views are doing (a field being edited, a table dragged or gliding, a map moved) is
// never called on the way out or afterwards, and neither is a delegate that goes while its view
// lives on. Nothing here clears a delegate by hand. Run under the address sanitizer, a call into a
// screen whose parts are gone writes into freed memory and fails the test.
#include "kit/foundation/Clock.h"
#include "kit/foundation/NotificationCenter.h"
#include "kit/testing/Interact.h"
#include "kit/testing/Pump.h"
#include "kit/ui/MapView.h"
#include "kit/ui/TableView.h"
#include "kit/ui/TextField.h"
#include "kit/ui/TextView.h"
#include "kit/ui/ViewController.h"
#include "kit/ui/Window.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QTextEdit>
#include <QWheelEvent>
#include <QWindow>

#include <functional>
#include <memory>

#include <gtest/gtest.h>

using namespace kit;
namespace kt = kit::testing;

namespace delegate_lifetime {

// What the delegates heard, kept apart from them, so a test can read it after they have gone.
using Heard = std::vector<QString>;

// A delegate's hearing: into a member of the delegate first, so a call after the delegate's own
// parts are destroyed writes into freed memory, then into the test's list.
class Ear {
public:
    explicit Ear(std::shared_ptr<Heard> heard) : heard_(std::move(heard)) {}
    bool hear(const QString& what)
    {
        own_.push_back(what);
        heard_->push_back(what);
        return true;
    }

private:
    std::vector<QString> own_;
    std::shared_ptr<Heard> heard_;
};

// A screen that is the delegate of each of its views, as screens are.
class FormScreen : public ViewController,
                   public TextFieldDelegate,
                   public TextViewDelegate,
                   public TableViewDataSource,
                   public TableViewDelegate,
                   public MapViewDelegate {
public:
    explicit FormScreen(std::shared_ptr<Heard> heard) : ear_(std::move(heard)) {}

    TextField* field = nullptr;
    TextView* text = nullptr;
    TableView* table = nullptr;
    MapView* map = nullptr;

    void loadView() override
    {
        auto* root = new View(QRectF(0, 0, 320, 568));
        field = new TextField(QRectF(10, 30, 300, 30));
        field->setDelegate(this);
        root->addSubview(field);
        text = new TextView(QRectF(10, 70, 300, 60));
        text->setDelegate(this);
        root->addSubview(text);
        table = new TableView(QRectF(0, 140, 320, 200));
        table->setDataSource(this);
        table->setDelegate(this);
        root->addSubview(table);
        map = new MapView(QRectF(0, 350, 320, 200));
        map->setTileUrlTemplate(QString());
        map->setDelegate(this);
        root->addSubview(map);
        setView(root);
    }

    bool textFieldShouldEndEditing(TextField&) override { return hear("field should end"); }
    void textFieldDidEndEditing(TextField&) override { hear("field ended"); }
    bool shouldChangeCharactersInRange(TextField&, TextRange, const QString&) override { return hear("field typed"); }
    bool textViewShouldEndEditing(TextView&) override { return hear("text should end"); }
    void textViewDidEndEditing(TextView&) override { hear("text ended"); }
    void textViewDidChange(TextView&) override { hear("text changed"); }

    int numberOfRowsInSection(TableView&, int) override { return hear("rows") ? 60 : 0; }
    TableViewCell* cellForRowAtIndexPath(TableView& tableView, const IndexPath& indexPath) override
    {
        TableViewCell* cell = tableView.dequeueReusableCellWithIdentifier(QStringLiteral("row"));
        if (!cell)
            cell = new TableViewCell(TableViewCell::Style::Default, QStringLiteral("row"));
        cell->textLabel()->setText(QStringLiteral("row %1").arg(indexPath.row));
        return cell;
    }
    double heightForRowAtIndexPath(TableView&, const IndexPath&) override { return hear("height") ? 44 : 0; }
    void scrollViewDidScroll(ScrollView&) override { hear("scrolled"); }
    void scrollViewDidEndDragging(ScrollView&, bool) override { hear("drag ended"); }
    void scrollViewDidEndDecelerating(ScrollView&) override { hear("glide ended"); }

    void regionWillChange(MapView*, bool) override { hear("region will change"); }
    void regionDidChange(MapView*, bool) override { hear("region changed"); }
    void onClickedMapBlank(MapView*, const Coordinate&) override { hear("map tapped"); }

private:
    bool hear(const QString& what) { return ear_.hear(what); }
    Ear ear_;
};

QWindow* handleOf(QWidget* view)
{
    return view->window()->windowHandle();
}

QPoint inWindow(QWidget* view, const QPointF& point)
{
    return view->mapTo(view->window(), point.toPoint());
}

// A finger put down on `view` and moved `by` over `seconds` of the virtual clock, not lifted.
void dragWithoutLifting(QWidget* view, const QPointF& from, const QPointF& by, double seconds)
{
    const QPoint start = inWindow(view, from);
    QTest::mousePress(handleOf(view), Qt::LeftButton, {}, start);
    for (int i = 1; i <= 6; ++i) {
        Clock::advance(seconds / 6);
        QTest::mouseMove(handleOf(view), start + (by * i / 6).toPoint());
        QCoreApplication::processEvents();
    }
}

// Ctrl and the wheel over `view`: the desktop's pinch.
void pinch(QWidget* view)
{
    const QPointF at = QPointF(view->width() / 2.0, view->height() / 2.0);
    QWheelEvent event(at, view->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::ControlModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(view, &event);
}

// What a screen is doing when it goes, and how that would go on had it stayed.
struct Underway {
    const char* what;
    std::function<void(FormScreen&)> begin;
    // The finger, where one is down, lifts at this point of the window.
    std::optional<QPoint> liftAt;
    std::vector<QString> heardBefore;  // among what the screen heard while it lived
};

}  // namespace delegate_lifetime

using namespace delegate_lifetime;

TEST(WeakDelegates, AScreenThatGoesInTheMiddleOfWhatItsViewsDoIsNeverCalledOnTheWayOutOrAfter)
{
    const std::vector<Underway> cases = {
        {"a focused field with text typed",
         [](FormScreen& s) {
             ASSERT_TRUE(s.field->becomeFirstResponder());
             QTest::keyClicks(s.field->editor(), QStringLiteral("ab"));
         },
         std::nullopt,
         {"field typed"}},
        {"a focused text view with text typed",
         [](FormScreen& s) {
             ASSERT_TRUE(s.text->becomeFirstResponder());
             QTest::keyClicks(s.text->editor(), QStringLiteral("cd"));
         },
         std::nullopt,
         {"text changed"}},
        {"a table being dragged",
         [](FormScreen& s) { dragWithoutLifting(s.table, QPointF(160, 150), QPointF(0, -120), 0.5); },
         QPoint(160, 160),
         {"scrolled"}},
        {"a table gliding after a flick",
         [](FormScreen& s) {
             dragWithoutLifting(s.table, QPointF(160, 180), QPointF(0, -120), 0.06);
             QTest::mouseRelease(handleOf(s.table), Qt::LeftButton, {}, inWindow(s.table, QPointF(160, 60)));
             QCoreApplication::processEvents();
             ASSERT_TRUE(s.table->isDecelerating());
         },
         std::nullopt,
         {"drag ended"}},
        {"a map being moved by a finger",
         [](FormScreen& s) { dragWithoutLifting(s.map, QPointF(160, 100), QPointF(-80, 40), 0.3); },
         QPoint(100, 500),
         {"region will change"}},
        {"a map being pinched",
         [](FormScreen& s) {
             pinch(s.map);
             ASSERT_TRUE(s.map->zoomLevel() > 12);
         },
         std::nullopt,
         {"region will change"}},
    };
    for (const Underway& c : cases) {
        SCOPED_TRACE(c.what);
        kt::VirtualClock clock;
        Window window;
        auto* host = new View(QRectF(0, 0, 320, 568));
        window.addSubview(host);
        window.makeKeyAndVisible();
        auto heard = std::make_shared<Heard>();
        auto screen = std::make_shared<FormScreen>(heard);
        host->addSubview(screen->view());  // shown as a child screen's view is
        QCoreApplication::processEvents();
        c.begin(*screen);
        for (const QString& expected : c.heardBefore)
            EXPECT_NE(std::find(heard->begin(), heard->end(), expected), heard->end()) << qPrintable(expected);

        // The screen goes while its views are busy and on screen: its root view goes with it.
        const QPointer<View> root = screen->view();
        const std::size_t heardWhileAlive = heard->size();
        screen.reset();
        EXPECT_TRUE(root.isNull());
        EXPECT_EQ(heard->size(), heardWhileAlive);

        // What was under way ends as it would have: nothing is left to hear of it.
        if (c.liftAt) {
            QTest::mouseMove(window.windowHandle(), *c.liftAt);
            QTest::mouseRelease(window.windowHandle(), Qt::LeftButton, {}, *c.liftAt);
        }
        QTest::keyClicks(&window, QStringLiteral("ef"));
        clock.advance(5);
        kt::settle();
        EXPECT_EQ(heard->size(), heardWhileAlive);
    }
}

TEST(WeakDelegates, ADelegateThatGoesWhileItsViewsLiveOnIsNoLongerCalled)
{
    kt::VirtualClock clock;
    Window window;
    window.makeKeyAndVisible();
    auto heard = std::make_shared<Heard>();
    auto screen = std::make_shared<FormScreen>(heard);
    // A screen that is the delegate of views it does not own, as a screen lends itself to a
    // panel or a cell of another's list.
    auto* field = new TextField(QRectF(10, 30, 300, 30));
    auto* text = new TextView(QRectF(10, 70, 300, 60));
    auto* table = new TableView(QRectF(0, 140, 320, 200));
    auto* map = new MapView(QRectF(0, 350, 320, 200));
    for (View* view : std::initializer_list<View*>{field, text, table, map})
        window.addSubview(view);
    map->setTileUrlTemplate(QString());
    FormScreen* lender = screen.get();
    field->setDelegate(lender);
    text->setDelegate(lender);
    table->setDataSource(lender);
    table->setDelegate(lender);
    map->setDelegate(lender);
    table->layoutIfNeeded();
    ASSERT_TRUE(field->becomeFirstResponder());
    QTest::keyClicks(field->editor(), QStringLiteral("a"));
    EXPECT_EQ(heard->back(), "field typed");

    screen.reset();
    const std::size_t heardWhileAlive = heard->size();
    EXPECT_EQ(field->delegate(), nullptr);
    EXPECT_EQ(table->dataSource(), nullptr);

    // Each view goes on working without it.
    QTest::keyClicks(field->editor(), QStringLiteral("bc"));
    EXPECT_EQ(field->text(), "abc");
    ASSERT_TRUE(text->becomeFirstResponder());
    QTest::keyClicks(text->editor(), QStringLiteral("de"));
    EXPECT_EQ(text->text(), "de");
    EXPECT_TRUE(text->resignFirstResponder());
    table->setContentOffset(QPointF(0, 300));
    table->reloadData();
    table->layoutIfNeeded();
    EXPECT_EQ(table->numberOfRowsInSection(0), 0);
    map->setCenterCoordinate({30.6570, 104.0660});
    kt::tap(map);
    clock.advance(1);
    kt::settle();
    EXPECT_EQ(heard->size(), heardWhileAlive);
}

TEST(WeakDelegates, AViewThatIsADelegateIsNotCalledOnceItsDestructionBegins)
{
    kt::VirtualClock clock;
    Window window;
    window.makeKeyAndVisible();
    auto heard = std::make_shared<Heard>();

    // A cell that answers for a field of its own and for a list beside it.
    class Cell : public View, public TextFieldDelegate, public TableViewDataSource {
    public:
        explicit Cell(std::shared_ptr<Heard> heard) : View(QRectF(0, 0, 320, 100)), ear_(std::move(heard))
        {
            field = new TextField(QRectF(10, 10, 300, 30));
            field->setDelegate(this);
            addSubview(field);
        }
        TextField* field;
        bool shouldChangeCharactersInRange(TextField&, TextRange, const QString&) override { return hear("typed"); }
        int numberOfRowsInSection(TableView&, int) override { return hear("rows") ? 3 : 0; }
        TableViewCell* cellForRowAtIndexPath(TableView&, const IndexPath&) override { return nullptr; }

    private:
        bool hear(const QString& what) { return ear_.hear(what); }
        Ear ear_;
    };

    auto* cell = new Cell(heard);
    window.addSubview(cell);
    auto* list = new TableView(QRectF(0, 120, 320, 300));
    list->setDataSource(cell);
    window.addSubview(list);
    list->layoutIfNeeded();
    // The list follows the keyboard at once, as a screen's list does.
    QObject owner;
    NotificationCenter::defaultCenter().addObserver(&owner, Keyboard::WillHideNotification, [&](const Notification&) {
        list->reloadData();
        list->layoutIfNeeded();
    });
    ASSERT_TRUE(cell->field->becomeFirstResponder());
    QTest::keyClicks(cell->field->editor(), QStringLiteral("a"));
    ASSERT_EQ(*heard, (Heard{"rows", "typed"}));

    // Its field goes with it while editing, which takes the keyboard down: the list reloads while
    // the cell is being torn down (its own parts already gone), and does without it.
    delete cell;
    EXPECT_EQ(list->dataSource(), nullptr);
    EXPECT_EQ(list->numberOfRowsInSection(0), 0);
    clock.advance(1);
    kt::settle();
    EXPECT_EQ(*heard, (Heard{"rows", "typed"}));
}
