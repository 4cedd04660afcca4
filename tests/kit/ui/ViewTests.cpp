#include "kit/testing/Interact.h"
#include "kit/testing/Pump.h"
#include "kit/ui/Button.h"
#include "kit/ui/GestureRecognizer.h"
#include "kit/ui/Image.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/Label.h"
#include "kit/ui/RoundedBox.h"
#include "kit/ui/ViewController.h"
#include "kit/ui/Window.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <optional>

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

using namespace kit;
namespace kt = kit::testing;

TEST(View, TouchesReachOnlyWhatAPersonCouldTouch)
{
    Window window;
    window.makeKeyAndVisible();
    int taps[5] = {};
    auto makeButton = [&](const QRectF& frame, int index) {
        auto* b = new Button(frame);
        b->setBackgroundColor(Qt::gray);
        b->addTarget([&taps, index](Control&) { ++taps[index]; }, Control::TouchUpInside);
        window.addSubview(b);
        return b;
    };
    Button* plain = makeButton(QRectF(10, 30, 100, 40), 0);
    Button* hidden = makeButton(QRectF(10, 80, 100, 40), 1);
    hidden->setHidden(true);
    Button* disabled = makeButton(QRectF(10, 130, 100, 40), 2);
    disabled->setEnabled(false);
    Button* covered = makeButton(QRectF(10, 180, 100, 40), 3);
    auto* cover = new View(QRectF(0, 170, 200, 60));
    window.addSubview(cover);
    Button* underLabel = makeButton(QRectF(10, 250, 100, 40), 4);
    auto* label = new Label(QRectF(10, 250, 100, 40));
    label->setText("label on top");
    window.addSubview(label);

    for (QWidget* w : std::initializer_list<QWidget*>{plain, hidden, disabled, covered, underLabel})
        kt::tap(w);
    EXPECT_EQ(taps[0], 1);
    EXPECT_EQ(taps[1], 0);
    EXPECT_EQ(taps[2], 0);
    EXPECT_EQ(taps[3], 0);
    EXPECT_EQ(taps[4], 1);  // a label does not take touches: the button under it does
    cover->setUserInteractionEnabled(false);
    kt::tap(covered);
    EXPECT_EQ(taps[3], 1);
}

TEST(View, RouterEventsClimbToTheScreen)
{
    class Screen : public ViewController {
    public:
        std::vector<QString> handled;
        void routerEventWithName(const QString& name, const Value& userInfo) override
        {
            if (name == u"known")
                handled.push_back(userInfo["kMODELKEY"].toString());
            // other names stop here
        }
    };
    auto screen = std::make_shared<Screen>();
    auto* outer = new View(QRectF(0, 0, 320, 100));
    auto* inner = new View(QRectF(0, 0, 320, 50));
    auto* cell = new View(QRectF(0, 0, 320, 44));
    screen->view()->addSubview(outer);
    outer->addSubview(inner);
    inner->addSubview(cell);
    cell->routerEventWithName("known", Value::dictionary({{"kMODELKEY", "row 3"}}));
    cell->routerEventWithName("unknown", Value());
    EXPECT_EQ(screen->handled, (std::vector<QString>{"row 3"}));

    // Without a screen that handles it, the event ends at the top of the chain.
    auto* loose = new View(QRectF(0, 0, 10, 10));
    loose->routerEventWithName("known", Value());
    delete loose;
}

TEST(View, AutoresizingAndTags)
{
    View parent(QRectF(0, 0, 320, 480));
    auto* stretch = new View(QRectF(10, 10, 300, 100));
    stretch->setAutoresizingMask(View::FlexibleWidth | View::FlexibleHeight);
    auto* bottom = new View(QRectF(0, 430, 320, 50));
    bottom->setAutoresizingMask(View::FlexibleTopMargin | View::FlexibleWidth);
    bottom->setTag(7);
    parent.addSubview(stretch);
    parent.addSubview(bottom);
    parent.setFrame(QRectF(0, 0, 320, 568));
    EXPECT_EQ(stretch->frame(), QRectF(10, 10, 300, 188));
    EXPECT_EQ(bottom->frame(), QRectF(0, 518, 320, 50));
    EXPECT_EQ(parent.viewWithTag(7), bottom);
    EXPECT_EQ(parent.viewWithTag(8), nullptr);
    EXPECT_EQ(bottom->convertPointToView(QPointF(1, 2), stretch), QPointF(-9, 510));
}

namespace {

// Counts its layouts.
class CountingView : public View {
public:
    using View::View;
    int layouts = 0;
    void layoutSubviews() override { ++layouts; }
};

}  // namespace

// layoutIfNeeded lays out, before the turn of the event loop, every view below that waits:
// deep down, in a subtree moved under another view while it waited, and one that asks again
// while the walk is under way; a view that waits for nothing is not laid out again.
TEST(View, LayoutIfNeededReachesEveryViewBelowThatWaits)
{
    View root(QRectF(0, 0, 320, 480));
    auto* middle = new View(QRectF(0, 0, 320, 240));
    auto* deep = new CountingView(QRectF(0, 0, 100, 100));
    auto* idle = new CountingView(QRectF(0, 240, 100, 100));
    root.addSubview(middle);
    middle->addSubview(deep);
    root.addSubview(idle);
    root.layoutIfNeeded();
    const int idleBefore = idle->layouts;
    const int deepBefore = deep->layouts;

    deep->setNeedsLayout();
    root.layoutIfNeeded();
    EXPECT_EQ(deep->layouts, deepBefore + 1);
    EXPECT_EQ(idle->layouts, idleBefore);
    root.layoutIfNeeded();
    EXPECT_EQ(deep->layouts, deepBefore + 1) << "laid out once";

    // A subtree that waits, moved under another branch.
    View other(QRectF(0, 0, 320, 480));
    auto* moved = new View(QRectF(0, 0, 50, 50));
    auto* inside = new CountingView(QRectF(0, 0, 10, 10));
    other.addSubview(moved);
    moved->addSubview(inside);
    other.layoutIfNeeded();
    const int insideBefore = inside->layouts;
    inside->setNeedsLayout();
    idle->addSubview(moved);
    root.layoutIfNeeded();
    EXPECT_EQ(inside->layouts, insideBefore + 1);

    // A view laid out asks for another layout of a view the walk has passed.
    struct Asking : CountingView {
        using CountingView::CountingView;
        View* again = nullptr;
        void layoutSubviews() override
        {
            CountingView::layoutSubviews();
            if (again) {
                again->setNeedsLayout();
                again = nullptr;
            }
        }
    };
    auto* asking = new Asking(QRectF(0, 0, 10, 10));
    root.addSubview(asking);
    root.layoutIfNeeded();
    const int deepNow = deep->layouts;
    asking->again = deep;
    asking->setNeedsLayout();
    root.layoutIfNeeded();
    root.layoutIfNeeded();
    EXPECT_EQ(deep->layouts, deepNow + 1);
}

TEST(View, GesturesRunOnTheClock)
{
    kt::VirtualClock clock;
    Window window;
    window.makeKeyAndVisible();
    auto* target = new View(QRectF(0, 100, 320, 200));
    window.addSubview(target);
    int singles = 0, doubles = 0;
    auto single = std::make_shared<TapGestureRecognizer>([&](GestureRecognizer&) { ++singles; });
    auto twice = std::make_shared<TapGestureRecognizer>([&](GestureRecognizer&) { ++doubles; });
    twice->numberOfTapsRequired = 2;
    single->requireGestureRecognizerToFail(twice);
    target->addGestureRecognizer(single);
    target->addGestureRecognizer(twice);

    kt::tap(target);
    EXPECT_EQ(singles, 0);  // waits for the double tap to fail
    clock.advance(0.4);
    EXPECT_EQ(singles, 1);
    kt::tap(target);
    kt::tap(target);
    clock.advance(0.4);
    EXPECT_EQ(doubles, 1);
    EXPECT_EQ(singles, 1);
}

namespace {

// The view drawn at 2x on white, as the screen shows it.
QImage drawnAt2x(View& view)
{
    QImage out(QSize(static_cast<int>(view.frame().width() * 2), static_cast<int>(view.frame().height() * 2)),
               QImage::Format_ARGB32_Premultiplied);
    out.setDevicePixelRatio(2);
    out.fill(Qt::white);
    view.render(&out);
    return out;
}

// The largest difference of one colour channel between two pictures of the same size.
int largestDifference(const QImage& a, const QImage& b)
{
    int most = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            most = std::max(
                {most, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)), std::abs(qBlue(p) - qBlue(q))});
        }
    }
    return most;
}

// largestDifference with the second picture moved by up to a pixel either way, at the move
// that matches best (edges left out).
int largestDifferenceWithinAPixel(const QImage& a, const QImage& b)
{
    int best = 255;
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            int most = 0;
            for (int y = 1; y + 1 < a.height(); ++y) {
                for (int x = 1; x + 1 < a.width(); ++x) {
                    const QRgb p = a.pixel(x, y), q = b.pixel(x + dx, y + dy);
                    most = std::max({most, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                     std::abs(qBlue(p) - qBlue(q))});
                }
            }
            best = std::min(best, most);
        }
    }
    return best;
}

}  // namespace

// A label keeping its drawn text shows what a plain label shows, at fractional places and in
// every alignment, and never an older text or colour.
TEST(View, ALabelKeepingItsDrawnTextShowsWhatAPlainOneShows)
{
    struct Case {
        const char* text;
        Qt::Alignment alignment;
        QRectF frame;
    };
    const Case cases[] = {
        {"华府名苑 3 期", Qt::AlignLeft, QRectF(10.25, 6.5, 126, 24)},
        {"18000", Qt::AlignRight | Qt::AlignVCenter, QRectF(14, 3.75, 66, 20)},
        {"区域", Qt::AlignCenter, QRectF(0.5, 0, 80, 30)},
        {"a text far too long for the label it is put in", Qt::AlignLeft, QRectF(3, 2, 90, 18)},
    };
    Window window;
    window.makeKeyAndVisible();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        auto* plainGround = new View(QRectF(0, 0, 160, 40));
        auto* keptGround = new View(QRectF(0, 40, 160, 40));
        plainGround->setBackgroundColor(Qt::white);
        keptGround->setBackgroundColor(Qt::white);
        window.addSubview(plainGround);
        window.addSubview(keptGround);
        auto* plain = new Label(c.frame);
        auto* kept = new Label(c.frame);
        kept->setCachesDrawnText(true);
        for (Label* label : {plain, kept}) {
            label->setText(QString::fromUtf8(c.text));
            label->setTextAlignment(c.alignment);
            label->setFont(QFont(label->font().family(), 15));
        }
        plainGround->addSubview(plain);
        keptGround->addSubview(kept);
        // Text blended once onto a clear picture and then onto white differs from text blended
        // onto white by up to about a fifth at the glyphs' edges (the blend's gamma); a glyph
        // half a pixel out of place differs by half and more.
        EXPECT_LE(largestDifference(drawnAt2x(*plainGround), drawnAt2x(*keptGround)), 64);
        EXPECT_LE(largestDifference(drawnAt2x(*plainGround), drawnAt2x(*keptGround)), 64)
            << "drawn again from the copy";

        for (Label* label : {plain, kept}) {
            label->setText(QStringLiteral("改了"));
            label->setTextColor(QColor(220, 0, 0));
        }
        const QImage changed = drawnAt2x(*keptGround);
        EXPECT_LE(largestDifference(drawnAt2x(*plainGround), changed), 64);
        bool red = false;
        for (int y = 0; y < changed.height() && !red; ++y) {
            for (int x = 0; x < changed.width() && !red; ++x)
                red = qRed(changed.pixel(x, y)) > 200 && qGreen(changed.pixel(x, y)) < 80;
        }
        EXPECT_TRUE(red) << "the new colour is shown";
        delete plainGround;
        delete keptGround;
    }

    // Labels keeping the same short text share its picture, but only where it was drawn alike:
    // a label in another colour, or at another place within a pixel, draws its own.
    auto* ground = new View(QRectF(0, 0, 160, 90));
    ground->setBackgroundColor(Qt::white);
    window.addSubview(ground);
    struct Shown {
        QRectF frame;
        QColor colour;
    };
    const Shown shown[] = {{QRectF(10, 0, 60, 30), QColor(0, 0, 0)},
                           {QRectF(90, 0, 60, 30), QColor(220, 0, 0)},
                           {QRectF(10.25, 30, 60, 30), QColor(220, 0, 0)},
                           {QRectF(90, 60, 60, 30), QColor(0, 0, 0)}};
    std::vector<Label*> labels;
    for (const Shown& one : shown) {
        auto* label = new Label(one.frame);
        label->setCachesDrawnText(true);
        label->setText(QStringLiteral("12"));
        label->setTextColor(one.colour);
        label->setTextAlignment(Qt::AlignCenter);
        ground->addSubview(label);
        labels.push_back(label);
    }
    const QImage all = drawnAt2x(*ground);
    for (size_t i = 0; i < labels.size(); ++i) {
        SCOPED_TRACE(i);
        const QRect place = QRectF(shown[i].frame.topLeft() * 2, shown[i].frame.size() * 2).toAlignedRect();
        int reddest = 0;
        int darkest = 255;
        for (int y = place.top(); y <= place.bottom(); ++y) {
            for (int x = place.left(); x <= place.right(); ++x) {
                const QRgb p = all.pixel(x, y);
                reddest = std::max(reddest, qRed(p) - qGreen(p));
                darkest = std::min(darkest, qRed(p));
            }
        }
        if (shown[i].colour.red() > 0) {
            EXPECT_GT(reddest, 120);
        } else {
            EXPECT_LT(darkest, 60);
            EXPECT_LT(reddest, 40) << "black, not the red picture of the same text";
        }
    }
    EXPECT_LE(largestDifference(all.copy(QRect(20, 0, 120, 60)), all.copy(QRect(180, 120, 120, 60))), 0)
        << "the same text alike in two labels is drawn alike";
    delete ground;
}

// A label puts its lines where Qt's own text drawing puts them: aligned, wrapped, centred as a
// block, and cut with an ellipsis. (At whole points: a glyph at a fraction of a pixel may be
// rounded either way.)
TEST(View, ALabelDrawsItsLinesWhereQtDrawsThem)
{
    struct Case {
        const char* text;
        Qt::Alignment alignment;
        int lines;
        QRectF frame;
    };
    const Case cases[] = {
        {"华府名苑 3 期", Qt::AlignLeft, 1, QRectF(10, 6, 126, 24)},
        {"18000", Qt::AlignRight, 1, QRectF(14, 4, 66, 20)},
        {"区域", Qt::AlignHCenter, 1, QRectF(1, 0, 80, 30)},
        {"锦江区 春熙路 地铁口 精装交付", Qt::AlignLeft, 0, QRectF(4, 2, 120, 100)},
        {"开盘时间\n入住时间", Qt::AlignLeft, 0, QRectF(4, 2, 120, 100)},
        {"a text far too long for the label it is put in", Qt::AlignLeft, 1, QRectF(3, 2, 90, 18)},
        // Texts shown before under other settings: every setting counts, not the text alone.
        {"18000", Qt::AlignHCenter, 1, QRectF(14, 4, 66, 20)},
        {"18000", Qt::AlignRight, 1, QRectF(14, 4, 40, 20)},
        {"锦江区 春熙路 地铁口 精装交付", Qt::AlignLeft, 1, QRectF(4, 2, 120, 24)},
    };
    Window window;
    window.makeKeyAndVisible();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        auto* ground = new View(QRectF(0, 0, 160, 110));
        ground->setBackgroundColor(Qt::white);
        window.addSubview(ground);
        auto* label = new Label(c.frame);
        label->setText(QString::fromUtf8(c.text));
        label->setTextAlignment(c.alignment);
        label->setNumberOfLines(c.lines);
        label->setLineBreakMode(c.lines == 1 ? Label::LineBreakMode::TruncateTail : Label::LineBreakMode::WordWrap);
        label->setFont(QFont(label->font().family(), 15));
        // Qt puts the font's leading between lines.
        label->setLineSpacing(QFontMetricsF(label->font()).leading());
        ground->addSubview(label);

        QImage expected(320, 220, QImage::Format_ARGB32_Premultiplied);
        expected.setDevicePixelRatio(2);
        expected.fill(Qt::white);
        QPainter painter(&expected);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
        painter.setFont(label->font());
        painter.setPen(Qt::black);
        const QString shown = c.lines == 1
            ? QFontMetricsF(label->font()).elidedText(label->text(), Qt::ElideRight, c.frame.width())
            : label->text();
        painter.drawText(c.frame, static_cast<int>(c.alignment | Qt::AlignVCenter | Qt::TextWordWrap), shown);
        painter.end();
        // Qt places the block of lines to the nearest pixel; a line out of place differs wholly.
        EXPECT_LE(largestDifferenceWithinAPixel(expected, drawnAt2x(*ground)), 64);
        delete ground;
    }
}

// A picture drawn at its own pixel size is copied pixel for pixel, even at a fractional place:
// resampled, its one-pixel checks would turn grey.
TEST(View, APictureShownAtItsOwnSizeIsNotResampled)
{
    QImage checks(40, 30, QImage::Format_RGB32);
    for (int y = 0; y < checks.height(); ++y) {
        for (int x = 0; x < checks.width(); ++x)
            checks.setPixel(x, y, (x + y) % 2 ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
    }
    Window window;
    window.makeKeyAndVisible();
    auto* ground = new View(QRectF(0, 0, 60, 40));
    window.addSubview(ground);
    for (const QRectF& frame : {QRectF(5, 5, 20, 15), QRectF(5.3, 7.7, 20, 15), QRectF(3.25, 2.5, 20.2, 14.9)}) {
        auto* view = new ImageView(QRectF(frame));
        view->setImage(Image(checks, 2.0));
        ground->addSubview(view);
        const QImage drawn = drawnAt2x(*ground);
        // Inside the picture, away from its edges: only black and white.
        const QRect inner = QRect(static_cast<int>(std::ceil(frame.left() * 2)) + 2,
                                  static_cast<int>(std::ceil(frame.top() * 2)) + 2, 34, 24);
        int grey = 0;
        for (int y = inner.top(); y <= inner.bottom(); ++y) {
            for (int x = inner.left(); x <= inner.right(); ++x) {
                const int value = qGray(drawn.pixel(x, y));
                grey += value > 10 && value < 245;
            }
        }
        EXPECT_EQ(grey, 0) << frame.x() << "," << frame.y();
        delete view;
    }
}

// A picture clipped to round corners (a head picture with white corners of its own) is cut by a
// smooth edge at the device's pixels, and outside it the ground shows: drawn by itself, kept as a
// picture, or drawn as a part of the view under it.
TEST(View, ARoundPictureHasASmoothEdgeAndNothingOutsideIt)
{
    QImage square(80, 80, QImage::Format_RGB32);
    square.fill(Qt::white);
    const QColor ground(30, 120, 60);
    enum class Way { Itself, Kept, Part };
    for (const Way way : {Way::Itself, Way::Kept, Way::Part}) {
        SCOPED_TRACE(static_cast<int>(way));
        Window window;
        window.makeKeyAndVisible();
        auto* under = new View(QRectF(0, 0, 60, 60));
        under->setBackgroundColor(ground);
        window.addSubview(under);
        auto* head = new ImageView(QRectF(10, 10, 40, 40));
        head->setImage(Image(square, 2.0));
        head->setContentMode(View::ContentMode::ScaleAspectFill);
        head->setCornerRadius(20);
        head->setClipsToBounds(true);
        under->addSubview(head);
        if (way == Way::Kept)
            head->setKeepsDrawnPicture(true);
        if (way == Way::Part)
            head->setDrawnBySuperview(true);
        EXPECT_TRUE(head->mask().isEmpty()) << "no one-bit edge";
        drawnAt2x(*under);
        const QImage drawn = drawnAt2x(*under);
        // The corners of its frame show the ground; its middle the picture.
        for (const QPoint corner : {QPoint(21, 21), QPoint(98, 21), QPoint(21, 98), QPoint(98, 98)})
            EXPECT_EQ(drawn.pixelColor(corner), ground) << corner.x() << "," << corner.y();
        EXPECT_EQ(drawn.pixelColor(60, 60), QColor(Qt::white));
        // Along the edge, pixels between the two: the circle is smooth, not stepped.
        int between = 0;
        int outside = 0;
        for (int y = 20; y < 100; ++y) {
            for (int x = 20; x < 100; ++x) {
                const double distance = std::hypot(x + 0.5 - 60, y + 0.5 - 60);
                const QColor c = drawn.pixelColor(x, y);
                if (distance > 41.5)
                    outside += c != ground;
                else if (distance > 38.5 && distance < 41.5)
                    between += c.green() > ground.green() + 20 && c.red() < 235;
            }
        }
        EXPECT_EQ(outside, 0);
        EXPECT_GT(between, 60);
    }
}

// A rounded ground or border of any height, drawn from the kept picture of a short box of its
// width, is pixel for pixel what the painter draws: the ground's whole picture, the border's
// stroke, blended onto a ground of many colours. Where it cannot be drawn so (a height off the
// device's pixels, a box too short for a middle, a painter not opaque, a border as thin as a device
// pixel) it draws nothing, and the painter's way is left to the caller.
TEST(View, ARoundedBoxOfAnyHeightIsWhatThePainterDraws)
{
    struct Box {
        const char* what;
        double radius;
        QColor colour;
        double line;  // 0: the ground
    };
    const Box boxes[] = {
        {"a white card", 4, Qt::white, 0},
        {"a see-through pill", 8, QColor(20, 20, 20, 120), 0},
        {"a card's grey border", 4, QColor(211, 211, 211), 1},
        {"a search box's hairline", 5, QColor(225, 225, 225), 0.5},
        {"a thick see-through border", 6, QColor(242, 82, 61, 160), 2.5},
        {"a line thicker than its corners are round", 0.5, QColor(40, 90, 200), 1},
    };
    QImage backdrop(420, 1300, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < backdrop.height(); ++y) {
        for (int x = 0; x < backdrop.width(); ++x)
            backdrop.setPixel(x, y, qRgb((x * 7 + y * 3) % 256, (x * 5) % 256, (y * 11) % 256));
    }
    for (const Box& box : boxes) {
        for (const double ratio : {2.0, 3.0}) {
            for (const QPointF at : {QPointF(3, 4), QPointF(3.25, 4.5), QPointF(2.5, 3.75)}) {
                for (const double height : {10.0, 30.0, 47.5, 131.0, 400.0, 61.25}) {
                    SCOPED_TRACE(::testing::Message() << box.what << " at " << ratio << "x from " << at.x() << ","
                                                      << at.y() << ", " << height << " high");
                    const QRectF rect(at, QSizeF(123.5, height));
                    QImage kept = backdrop;
                    kept.setDevicePixelRatio(ratio);
                    QImage drawn = kept;
                    QPainter cheap(&kept);
                    cheap.setRenderHint(QPainter::Antialiasing);
                    const bool drew = drawRoundedBox(cheap, rect, box.radius, box.colour, box.line);
                    cheap.end();
                    const double rows = height * ratio;
                    const bool whole = rows == std::floor(rows);
                    const bool hairline = box.line > 0 && box.line * ratio <= 1;
                    if (!whole || hairline || height > 40) {
                        EXPECT_EQ(drew, whole && !hairline) << "drawn from the short box when it has a middle";
                    }
                    if (!drew) {
                        EXPECT_TRUE(kept == backdrop) << "drew nothing";
                        continue;
                    }
                    QPainter painter(&drawn);
                    painter.setRenderHint(QPainter::Antialiasing);
                    if (box.line == 0) {
                        const QPointF origin = rect.topLeft() * ratio;
                        const QPointF corner(std::floor(origin.x()), std::floor(origin.y()));
                        drawAtDevicePixel(painter,
                                          drawnRoundedBox(rect.size(), box.radius, box.colour, 0, QPointF(ratio, ratio),
                                                          origin - corner, true),
                                          corner);
                    } else {
                        QPen pen(box.colour, box.line);
                        pen.setJoinStyle(Qt::MiterJoin);
                        painter.setPen(pen);
                        const double inset = box.line / 2;
                        const double corner = std::max(0.0, box.radius - inset);
                        painter.drawRoundedRect(rect.adjusted(inset, inset, -inset, -inset), corner, corner);
                    }
                    painter.end();
                    EXPECT_TRUE(kept == drawn) << largestDifference(kept, drawn);
                }
            }
        }
    }
    // A painter that is not opaque blends another way: the box is left to it.
    QImage faded = backdrop;
    faded.setDevicePixelRatio(2);
    QPainter painter(&faded);
    painter.setOpacity(0.5);
    EXPECT_FALSE(drawRoundedBox(painter, QRectF(3, 4, 100, 100), 4, Qt::white, 0));
}

// A picture shown at another size is resampled once for each size; every view shows it whole at
// its own size, whichever size was drawn before.
TEST(View, APictureShownAtOtherSizesFillsEachPlace)
{
    const QColor quarters[] = {Qt::red, Qt::green, Qt::blue, Qt::yellow};
    QImage picture(120, 80, QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixelColor(x, y, quarters[(y >= 40) * 2 + (x >= 60)]);
    }
    const Image image(picture, 2.0);
    Window window;
    window.makeKeyAndVisible();
    auto* ground = new View(QRectF(0, 0, 140, 100));
    window.addSubview(ground);
    auto* small = new ImageView(QRectF(4, 4, 30, 20));
    auto* large = new ImageView(QRectF(40.5, 20.25, 90, 60));
    for (ImageView* view : {small, large}) {
        view->setContentMode(View::ContentMode::ScaleToFill);
        view->setImage(image);
        ground->addSubview(view);
    }
    for (int paint = 0; paint < 3; ++paint) {
        const QImage drawn = drawnAt2x(*ground);
        for (const ImageView* view : {small, large}) {
            const QRectF f = view->frame();
            for (int quarter = 0; quarter < 4; ++quarter) {
                const QPointF centre(f.left() + f.width() * (quarter % 2 ? 0.75 : 0.25),
                                     f.top() + f.height() * (quarter / 2 ? 0.75 : 0.25));
                EXPECT_EQ(drawn.pixelColor((centre * 2).toPoint()), quarters[quarter])
                    << "paint " << paint << ", view " << f.width() << ", quarter " << quarter;
            }
            // Nothing beyond the view.
            EXPECT_EQ(drawn.pixelColor(QPoint(static_cast<int>(f.right() * 2) + 2, static_cast<int>(f.top() * 2) + 4)),
                      QColor(Qt::white));
        }
    }
}

namespace {

// A row as a list would draw it with a kept picture: a heading, a rounded badge and its text, and
// a countdown's digits drawn over the picture, all parts of the row. `asPart`: the row is itself a
// part of a plain view, as a card below a row's photo is.
// A label that counts how often its text is drawn.
class CountingLabel : public Label {
public:
    using Label::Label;
    int draws = 0;
    void drawRect(QPainter& painter, const QRectF& rect) override
    {
        ++draws;
        Label::drawRect(painter, rect);
    }
};

struct KeptRow {
    View* painted = nullptr;
    View* view = nullptr;
    CountingLabel* heading = nullptr;
    View* badge = nullptr;
    Label* badgeText = nullptr;
    Label* digits = nullptr;
};

KeptRow keptRow(View& parent, bool keeps, bool asPart)
{
    const auto part = [](View* holder, auto* view) {
        view->setDrawnBySuperview(true);
        holder->addSubview(view);
        return view;
    };
    const auto text = [](auto* label, const char* shown, const QColor& colour, Qt::Alignment alignment) {
        label->setText(QString::fromUtf8(shown));
        label->setFont(QFont(label->font().family(), 15));
        label->setTextColor(colour);
        label->setTextAlignment(alignment);
        return label;
    };
    KeptRow row;
    if (asPart) {
        row.painted = new View(QRectF(0, 0, 180, 80));
        row.painted->setBackgroundColor(QColor(238, 238, 238));
        parent.addSubview(row.painted);
        row.view = part(row.painted, new View(QRectF(4, 6, 160, 60)));
    } else {
        row.view = row.painted = new View(QRectF(0, 0, 160, 60));
        parent.addSubview(row.view);
    }
    row.view->setBackgroundColor(Qt::white);
    row.view->setKeepsDrawnPicture(keeps);
    row.heading =
        text(part(row.view, new CountingLabel(QRectF(8.5, 4, 140, 20))), "华府名苑 3 期", Qt::black, Qt::AlignLeft);
    row.badge = part(row.view, new View(QRectF(8, 30, 60, 22)));
    row.badge->setBackgroundColor(QColor(242, 82, 61));
    row.badge->setCornerRadius(5);
    row.badge->setClipsToBounds(true);
    row.badgeText = text(part(row.badge, new Label(QRectF(0, 0, 60, 22))), "在售", Qt::white, Qt::AlignCenter);
    row.digits = text(part(row.view, new Label(QRectF(84, 30, 66, 22))), "01:02:03", QColor(242, 82, 61),
                      Qt::AlignRight | Qt::AlignVCenter);
    row.digits->setDrawnOverKeptPicture(true);
    return row;
}

// The view drawn on white at `ratio` device pixels a point, from `at` (points) in the picture.
QImage drawnFrom(View& view, const QPointF& at, double ratio)
{
    QImage out(QSize(static_cast<int>(std::ceil((view.frame().width() + 10) * ratio)),
                     static_cast<int>(std::ceil((view.frame().height() + 10) * ratio))),
               QImage::Format_ARGB32_Premultiplied);
    out.setDevicePixelRatio(ratio);
    out.fill(Qt::white);
    QPainter painter(&out);
    painter.translate(at);
    view.render(&painter);
    painter.end();
    return out;
}

}  // namespace

// A view keeping its drawn picture shows what a fresh paint shows, pixel for pixel, and draws
// nothing but what is drawn over it while it stays the same. Each change of what it shows, of its
// size, of the device pixel ratio or of the fraction of a device pixel it lies at drops the picture,
// and one paint alone does not make it again (a row only scrolled past keeps none). The digits drawn
// over the picture and a move by whole device pixels leave it as it is.
TEST(View, AKeptPictureIsCopiedWhileTheViewStaysTheSame)
{
    struct Change {
        const char* what;
        std::function<void(const KeptRow&)> change;
        bool drops;
        // Painted from there, or at that ratio, from now on.
        std::optional<QPointF> at;
        std::optional<double> ratio;
    };
    const Change changes[] = {
        {"nothing", [](const KeptRow&) {}, false, {}, {}},
        {"the digits drawn over it",
         [](const KeptRow& r) { r.digits->setText(QStringLiteral("01:02:02")); },
         false,
         {},
         {}},
        {"moved by whole pixels", [](const KeptRow&) {}, false, QPointF(3, 2.5), {}},
        // On whole pixels at both ratios, so that only the ratio changes.
        {"another pixel ratio", [](const KeptRow&) {}, true, QPointF(3, 2), 3.0},
        {"and back", [](const KeptRow&) {}, true, {}, 2.0},
        {"another fraction of a pixel", [](const KeptRow&) {}, true, QPointF(3.25, 2.75), {}},
        {"a part's text",
         [](const KeptRow& r) { r.heading->setText(QStringLiteral("锦江区 春熙路 精装")); },
         true,
         {},
         {}},
        {"a part's colour", [](const KeptRow& r) { r.badge->setBackgroundColor(QColor(60, 150, 90)); }, true, {}, {}},
        {"a part's part", [](const KeptRow& r) { r.badgeText->setText(QStringLiteral("售罄")); }, true, {}, {}},
        {"a part hidden", [](const KeptRow& r) { r.badge->setHidden(true); }, true, {}, {}},
        {"and shown again", [](const KeptRow& r) { r.badge->setHidden(false); }, true, {}, {}},
        {"a part moved", [](const KeptRow& r) { r.heading->setOrigin(QPointF(12.25, 4)); }, true, {}, {}},
        {"its size", [](const KeptRow& r) { r.view->setSize(QSizeF(150, 58)); }, true, {}, {}},
        {"its background", [](const KeptRow& r) { r.view->setBackgroundColor(QColor(250, 246, 230)); }, true, {}, {}},
        {"a part taken away", [](const KeptRow& r) { delete r.badge; }, true, {}, {}},
    };
    for (const bool asPart : {false, true}) {
        SCOPED_TRACE(asPart ? "a part of a plain view" : "a view of its own");
        Window window;
        window.makeKeyAndVisible();
        const KeptRow kept = keptRow(window, true, asPart);
        const KeptRow fresh = keptRow(window, false, asPart);
        QPointF at;
        double ratio = 2;
        drawnFrom(*kept.painted, at, ratio);
        EXPECT_FALSE(kept.view->hasKeptPicture()) << "a view painted once keeps nothing";
        drawnFrom(*kept.painted, at, ratio);
        for (const Change& c : changes) {
            SCOPED_TRACE(c.what);
            c.change(kept);
            c.change(fresh);
            if (c.at)
                at = *c.at;
            if (c.ratio)
                ratio = *c.ratio;
            if (!c.at && !c.ratio) {
                EXPECT_EQ(kept.view->hasKeptPicture(), !c.drops) << "at the change";
            }
            const int draws = kept.heading->draws;
            const QImage once = drawnFrom(*kept.painted, at, ratio);
            EXPECT_EQ(kept.view->hasKeptPicture(), !c.drops) << "after a paint";
            EXPECT_EQ(kept.heading->draws, draws + (c.drops ? 1 : 0)) << "drawn again only when it changed";
            EXPECT_TRUE(once == drawnFrom(*fresh.painted, at, ratio));
            const QImage again = drawnFrom(*kept.painted, at, ratio);
            EXPECT_TRUE(kept.view->hasKeptPicture()) << "painted twice alike";
            EXPECT_TRUE(again == drawnFrom(*fresh.painted, at, ratio)) << "copied from the kept picture";
            const int keptDraws = kept.heading->draws;
            EXPECT_TRUE(drawnFrom(*kept.painted, at, ratio) == again);
            EXPECT_EQ(kept.heading->draws, keptDraws) << "copied, not drawn";
        }

        // On a clear ground with rounded corners the picture is blended twice (into it, then onto
        // what lies under it), which moves the edges of text by a little and no more.
        for (const KeptRow* r : {&kept, &fresh}) {
            r->view->setBackgroundColor(Qt::transparent);
            r->view->setCornerRadius(6);
        }
        drawnFrom(*kept.painted, at, ratio);
        const QImage clear = drawnFrom(*kept.painted, at, ratio);
        EXPECT_TRUE(kept.view->hasKeptPicture());
        EXPECT_LE(largestDifference(clear, drawnFrom(*fresh.painted, at, ratio)), 64);
    }
}

namespace {

// A view that counts its paints.
class PaintCountingView : public View {
public:
    using View::View;
    int paints = 0;

protected:
    void paintEvent(QPaintEvent* event) override
    {
        ++paints;
        View::paintEvent(event);
    }
};

}  // namespace

// The parts of a shown view are painted by it: what they change before its next paint is painted
// then, once, and a change after that paint is painted again, in a place asked for before too.
TEST(View, PartsChangedInAShownViewArePaintedAtItsNextPaintEachTime)
{
    Window window(QRectF(0, 0, 200, 100));
    auto* holder = new PaintCountingView(QRectF(0, 0, 200, 100));
    holder->setBackgroundColor(Qt::white);
    window.addSubview(holder);
    const auto part = [&](const QRectF& frame) {
        auto* label = new Label(frame);
        label->setDrawnBySuperview(true);
        holder->addSubview(label);
        return label;
    };
    Label* first = part(QRectF(10, 10, 80, 20));
    Label* second = part(QRectF(100, 10, 80, 20));
    window.makeKeyAndVisible();
    ASSERT_TRUE(kit::testing::pumpUntil([&] { return holder->paints > 0; }));
    ASSERT_TRUE(kit::testing::settle());

    const auto paintsFor = [&](const std::function<void()>& change) {
        const int before = holder->paints;
        change();
        kit::testing::pumpUntil([&] { return holder->paints > before; });
        kit::testing::settle();
        return holder->paints - before;
    };
    EXPECT_EQ(paintsFor([&] {
                  first->setText(QStringLiteral("12"));
                  second->setText(QStringLiteral("34"));
                  first->setText(QStringLiteral("56"));
              }),
              1);
    EXPECT_EQ(paintsFor([&] { first->setText(QStringLiteral("78")); }), 1) << "the same place, after a paint";
    EXPECT_EQ(paintsFor([&] { holder->update(); }), 1);
    EXPECT_EQ(paintsFor([&] { second->setHidden(true); }), 1) << "a part hidden after the whole view was painted";
}

TEST(Screenshot, TextsNoScreenMayShow)
{
    const struct {
        const char* text;
        const char* found;
    } cases[] = {
        {"￥(null)", "(null)"}, {"(null)㎡", "(null)"}, {"nan", "nan"},
        {"均价 NaN 元", "NaN"}, {"-inf", "inf"},        {"inf元", "inf"},
        {"1e+05", "1e+05"},     {"￥1.5E3", "1.5E3"},   {"金额2e5元", "2e5"},
        {"info", ""},           {"Infinite loop", ""},  {"nano", ""},
        {"100000", ""},         {"1999.9", ""},         {"a1e5", ""},
        {"3e5a7f", ""},         {"v1.2e3", ""},         {"", ""},
        {"a[U+202E]b", ""},     {"👨\u200D👩", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(kt::brokenText(QString::fromUtf8(c.text)), QString::fromUtf8(c.found)) << c.text;
    // A hidden character not written out is found where it stands.
    for (const char16_t hidden : {u'\u202E', u'\u200B'}) {
        const QString text = QStringLiteral("好房") + QChar(hidden) + QStringLiteral("gpj");
        EXPECT_EQ(kt::brokenText(text), QString(QChar(hidden))) << static_cast<int>(hidden);
    }
}

namespace {
Window* gBrokenScreen = nullptr;
}

TEST(Screenshot, FailsATestWhoseVisibleTextIsBroken)
{
    Window window;
    window.makeKeyAndVisible();
    auto* price = new Label(QRectF(10, 30, 200, 30));
    price->setText(QStringLiteral("￥(null)"));
    window.addSubview(price);
    auto* hidden = new Label(QRectF(10, 70, 200, 30));
    hidden->setText(QStringLiteral("1e+05"));
    hidden->setHidden(true);
    window.addSubview(hidden);
    gBrokenScreen = &window;
    EXPECT_NONFATAL_FAILURE(kt::screenshot(gBrokenScreen, QStringLiteral("kit_broken_text")), "shows \"￥(null)\"");
    price->setText(QStringLiteral("￥100000"));
    kt::screenshot(&window, QStringLiteral("kit_broken_text"));  // the hidden label is not seen
    gBrokenScreen = nullptr;
}

// Counts the paints of a view.
class PaintCounter final : public QObject {
public:
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

// The status bar draws the time as it paints: it must paint as each minute starts, and need not
// in between.
TEST(Window, TheStatusBarClockTurnsWithTheMinute)
{
    // 40 seconds into a minute.
    kt::VirtualClock clock(1'765'000'000.0);
    Window window(QRectF(0, 0, 320, 100));
    window.makeKeyAndVisible();
    ASSERT_TRUE(kt::settle());
    PaintCounter counter;
    window.statusBar()->installEventFilter(&counter);
    const auto paintsAfter = [&](double seconds) {
        const int before = counter.paints;
        clock.advance(seconds);
        kt::settle();
        return counter.paints - before;
    };
    for (int minute = 0; minute < 3; ++minute) {
        SCOPED_TRACE(minute);
        EXPECT_EQ(paintsAfter(minute == 0 ? 19.5 : 59.5), 0) << "within the minute";
        EXPECT_GE(paintsAfter(0.5), 1) << "as the next one starts";
    }
}
