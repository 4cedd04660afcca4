// The small shared views: one-call labels, the strike-through price, the keyword label, the card
// row base, the block table with its one-label rows, tap targets with the dashed card border,
// and text measuring.
#include "AppShell/Widgets/DetailTextView.h"
#include "AppShell/Helpers/Extension.h"
#include "AppShell/Style/Extension_geometry.h"
#include "AppShell/Widgets/LIXCustomizeLabel.h"
#include "AppShell/Widgets/QVBaseTableViewCell.h"
#include "AppShell/Widgets/SelectionCell.h"
#include "AppShell/Widgets/StrikeThroughLabel.h"
#include "AppShell/Widgets/TableViewWithBlock.h"
#include "kit/testing/Interact.h"
#include "kit/testing/Pump.h"
#include "kit/ui/Font.h"
#include "kit/ui/GestureRecognizer.h"
#include "kit/ui/TextMeasurer.h"
#include "kit/ui/Window.h"

#include <QCoreApplication>
#include <QImage>

#include <cmath>

#include <gtest/gtest.h>

namespace kt = kit::testing;

namespace {

// Pixels of a row of the view's picture (at the screen's scale) in exactly that colour.
int pixelsOfColourInRow(kit::View* view, double y, const QColor& colour)
{
    // The picture is measured in device pixels, the caller's y in points.
    const QImage image = view->renderToImage();
    const double scale = image.devicePixelRatio();
    // At a scale of 2, y = 10.25 becomes 20.5 and is cut to pixel row 20.
    const int row = static_cast<int>(y * scale);
    int n = 0;
    // The comparison adds 1 or 0 per pixel. rgb() leaves transparency out, so just the three
    // colour channels have to match.
    for (int x = 0; x < image.width(); ++x)
        n += image.pixelColor(x, row).rgb() == colour.rgb();
    return n;
}

// Objects given up with deleteLater() live until their event is handled. Sending those events now
// lets a test count the remaining children without running the event loop.
void flushDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace

TEST(SmallViews, LIXCustomizeLabelIsMadeInOneCall)
{
    LIXCustomizeLabel label(QRectF(10, 20, 200, 30), QStringLiteral("首付 30 万"), kit::Font::boldSystem(16));
    EXPECT_EQ(label.frame(), QRectF(10, 20, 200, 30));
    EXPECT_EQ(label.text(), QStringLiteral("首付 30 万"));
    EXPECT_EQ(label.font(), kit::Font::boldSystem(16));
    // The mask drops the vertical flags, which this test leaves open.
    EXPECT_EQ(label.textAlignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
    EXPECT_EQ(label.backgroundColor().alpha(), 0);
}

TEST(SmallViews, StrikeThroughFollowsTheTextsAlignmentAndGoesAtOnce)
{
    StrikeThroughLabel label(QRectF(0, 0, 90, 20));
    label.setFont(kit::Font::system(12));
    label.setText(QStringLiteral("¥9800"));
    label.setTextColor(QColor(153, 153, 153));
    const double tw = kit::TextMeasurer::width(label.text(), label.font());
    // The text must be narrower than the 90-point frame, or the three alignments would not give
    // distinct, non-negative offsets.
    ASSERT_GT(tw, 10);
    ASSERT_LT(tw, 90);
    const QRectF bounds = label.bounds();
    struct Row {
        Qt::Alignment alignment;
        double x;
    };
    // With a text 30 wide the line would start at 30 when centred, at 60 when aligned right, and
    // at 0 when aligned left or justified. Its y of 10 is half the frame's height.
    for (const Row& row : {Row{Qt::AlignHCenter, (90 - tw) / 2}, Row{Qt::AlignRight, 90 - tw}, Row{Qt::AlignLeft, 0},
                           Row{Qt::AlignJustify, 0}}) {
        label.setTextAlignment(row.alignment);
        EXPECT_EQ(label.strikeThroughRect(bounds), QRectF(row.x, 10, tw, 1)) << row.alignment;
    }

    // Drawn: a solid line at half the height, in the text's colour, as wide as the text.
    label.setTextAlignment(Qt::AlignHCenter);
    EXPECT_FALSE(label.strikeThroughEnabled());
    // The glyphs may already have pixels of this colour in the row, so they are counted before the
    // line is switched on.
    const int before = pixelsOfColourInRow(&label, 10.25, label.textColor());
    label.setStrikeThroughEnabled(true);
    const int struck = pixelsOfColourInRow(&label, 10.25, label.textColor());
    // The picture has two pixels to the point, so the line covers about twice the text's width; 3
    // pixels are allowed for its ends.
    EXPECT_NEAR(struck, tw * 2, 3);
    EXPECT_LT(before, struck - 10);
    label.setStrikeThroughEnabled(false);
    // Switching off must bring back the same count at once, with no new text or layout in between.
    EXPECT_EQ(pixelsOfColourInRow(&label, 10.25, label.textColor()), before);
}

TEST(SmallViews, DetailTextViewHighlightsEachKeywordOnceAndKeepsEmptyTextBlank)
{
    const QColor grey(102, 102, 102);
    const QColor red(242, 82, 61);
    DetailTextView view(QRectF(0, 0, 300, 60));
    view.setFont(kit::Font::system(13));
    view.setTextColor(grey);

    // Nothing to draw: a blank label.
    view.setText(QString(), kit::Font::system(13), grey);
    // An empty text is kept as one space and has no styled runs.
    EXPECT_EQ(view.text(), QStringLiteral(" "));
    EXPECT_TRUE(view.resultAttributedString().runs.empty());

    const QString text = QStringLiteral("12月6日 09:30 天府广场发车，途经天府广场、金融城，14:00 返回");
    view.setText(text, kit::Font::system(13), grey);
    EXPECT_EQ(view.resultAttributedString().string, text);
    // The list mixes a keyword that occurs twice, one that does not occur, one that occurs once
    // and an empty one. Setting keywords comes after setText because they are looked up in the
    // text already there.
    view.setKeyWordTextArray({QStringLiteral("天府广场"), QStringLiteral("高新区"), QStringLiteral("09:30"), QString()},
                             kit::Font::boldSystem(13), red);
    const qsizetype first = text.indexOf(QStringLiteral("天府广场"));
    const qsizetype second = text.indexOf(QStringLiteral("天府广场"), first + 1);
    // Makes sure the sample really contains the keyword twice; otherwise the check on the second
    // place would prove nothing.
    ASSERT_GT(second, first);
    EXPECT_EQ(view.colorAt(first), red);
    // The fourth and last character of the keyword, so the style covers the whole word and not
    // just its start.
    EXPECT_EQ(view.fontAt(first + 3), kit::Font::boldSystem(13));
    // The second occurrence keeps the base colour, since a keyword is styled at its first place
    // only.
    EXPECT_EQ(view.colorAt(second), grey);
    // The first colon belongs to 09:30, the third keyword in the list, so a keyword without a
    // match does not stop those after it.
    EXPECT_EQ(view.colorAt(text.indexOf(u':')), red);
    // Keywords that do not occur (and the empty one) add nothing: the text's run and two keywords.
    EXPECT_EQ(view.resultAttributedString().runs.size(), 3u);

    // A booking row, a head count and an old price, each on a white card as the screens show them.
    kit::Window window;
    window.setBackgroundColor(QColor(242, 242, 242));
    for (const QRectF& card : {QRectF(0, 30, 320, 80), QRectF(0, 120, 320, 40), QRectF(0, 170, 320, 34)}) {
        auto* ground = new kit::View(card);
        ground->setBackgroundColor(QColor(255, 255, 255));
        window.addSubview(ground);
    }
    auto* shown = new DetailTextView(QRectF(15, 40, 290, 60));
    shown->setText(text, kit::Font::system(13), grey);
    shown->setKeyWordTextArray({QStringLiteral("天府广场"), QStringLiteral("14:00")}, kit::Font::boldSystem(13), red);
    shown->setTextAlignment1(DetailTextView::AlignmentLeft);
    window.addSubview(shown);
    auto* centred = new DetailTextView(QRectF(15, 128, 290, 24));
    centred->setText(QStringLiteral("已预约 3 人"), kit::Font::system(15), grey);
    centred->setKeyWordTextArray({QStringLiteral("3")}, kit::Font::boldSystem(15), red);
    centred->setTextAlignment1(DetailTextView::AlignmentCenter);
    window.addSubview(centred);
    auto* price = new StrikeThroughLabel(QRectF(15, 175, 290, 24));
    price->setText(QStringLiteral("原价 ¥12800/㎡"));
    price->setTextColor(QColor(153, 153, 153));
    price->setFont(kit::Font::system(14));
    price->setStrikeThroughEnabled(true);
    window.addSubview(price);
    window.makeKeyAndVisible();
    kt::screenshot(&window, "small_views_labels");
}

// A trip's text of a million characters (a long word, as a reply may send) draws as its first
// hundred thousand do, its keyword styled alike.
TEST(SmallViews, DetailTextViewDrawsTheStartOfALongText)
{
    // The keyword stands at the very start, so it lies inside the part that both views draw.
    const QString text = QStringLiteral("天府广场发车") + QString(1'000'000, u'W');
    QImage drawn[2];
    for (int n = 0; n < 2; ++n) {
        DetailTextView view(QRectF(0, 0, 290, 60));
        // The first view gets the full text, the second its first 100,000 characters. Everything
        // else is the same, so any difference in the pictures comes from the length.
        view.setText(n == 0 ? text : text.left(100'000), kit::Font::system(13), QColor(102, 102, 102));
        view.setKeyWordTextArray({QStringLiteral("天府广场")}, kit::Font::boldSystem(13), QColor(242, 82, 61));
        drawn[n] = view.renderToImage();
    }
    EXPECT_EQ(drawn[0], drawn[1]);
}

TEST(SmallViews, ACardRowGetsItsFrameAndLosesTheSelectionLook)
{
    QVBaseTableViewCell card(QStringLiteral("redPacket"));
    auto* box = new kit::View(QRectF(10, 5, 300, 80));
    // awakeFromNib finds the card by this tag, so the tag and the subview have to be in place
    // before the call.
    box->setTag(QVBaseTableViewCell::kCardTag);
    card.contentView()->addSubview(box);
    // Called by hand because the cell is built in code here.
    card.awakeFromNib();
    EXPECT_EQ(box->layer().borderWidth, 1);
    EXPECT_EQ(box->layer().borderColor, QColor(211, 211, 211));
    EXPECT_EQ(box->layer().cornerRadius, 4);
    EXPECT_TRUE(box->layer().masksToBounds);
    EXPECT_EQ(card.selectionStyle(), kit::TableViewCell::SelectionStyle::None);
    EXPECT_EQ(card.backgroundColor().alpha(), 0);

    // Without a card only the selection look and the background go.
    QVBaseTableViewCell plain;
    auto* other = new kit::View(QRectF(0, 0, 50, 20));
    // A view with another tag is not taken for the card and keeps a border width of 0.
    other->setTag(7);
    plain.contentView()->addSubview(other);
    plain.awakeFromNib();
    EXPECT_EQ(other->layer().borderWidth, 0);
    EXPECT_EQ(plain.selectionStyle(), kit::TableViewCell::SelectionStyle::None);

    const kit::Value model = kit::Value::dictionary({{"title", "新年红包"}});
    card.setModel(model);
    // Asks for the very same container, which an equal copy would not satisfy.
    EXPECT_TRUE(card.model().sameContainer(model));
    EXPECT_EQ(QVBaseTableViewCell::getCellHeightWithModel(model), 44);

    // Red-packet rows as a list shows them: framed cards on the grey ground.
    kit::Window window;
    window.setBackgroundColor(QColor(242, 242, 242));
    const QStringList titles = {"新年红包 ¥50", "看房红包 ¥20", "推荐红包 ¥100"};
    for (int i = 0; i < titles.size(); ++i) {
        auto* row = new QVBaseTableViewCell(QStringLiteral("redPacket"));
        // The rows start at 74, 170 and 266, each directly below the one before.
        row->setFrame(QRectF(0, 74 + i * 96, 320, 96));
        auto* face = new kit::View(QRectF(10, 8, 300, 80));
        face->setBackgroundColor(QColor(255, 255, 255));
        face->setTag(QVBaseTableViewCell::kCardTag);
        auto* stripe = new kit::View(QRectF(0, 0, 80, 80));
        stripe->setBackgroundColor(QColor(242, 82, 61));
        face->addSubview(stripe);
        auto* text = new kit::Label(QRectF(92, 14, 200, 24));
        text->setText(titles[i]);
        text->setFont(kit::Font::boldSystem(16));
        face->addSubview(text);
        auto* note = new kit::Label(QRectF(92, 44, 200, 20));
        note->setText(QStringLiteral("有效期至 2026-01-31"));
        note->setFont(kit::Font::system(12));
        note->setTextColor(QColor(153, 153, 153));
        face->addSubview(note);
        row->contentView()->addSubview(face);
        // Has to follow the adding of the face, as in the first part of the test, or there would
        // be no card to frame.
        row->awakeFromNib();
        window.addSubview(row);
    }
    window.makeKeyAndVisible();
    kt::screenshot(&window, "small_views_card_rows");
}

TEST(SmallViews, BlockTableTakesRowsHeightsAndChoicesFromItsCallbacks)
{
    // The drop-down of the sample screen: a field, and the list under it.
    kit::Window window;
    window.setBackgroundColor(QColor(242, 242, 242));
    auto* field = new kit::Label(QRectF(20, 60, 200, 36));
    field->setBackgroundColor(QColor(255, 255, 255));
    field->setText(QStringLiteral("  请选择"));
    field->setTextColor(QColor(153, 153, 153));
    field->setFont(kit::Font::system(15));
    field->setBorder(1, QColor(211, 211, 211));
    window.addSubview(field);
    auto* table = new TableViewWithBlock(QRectF(20, 100, 200, 200));
    table->setBackgroundColor(QColor(255, 255, 255));
    window.addSubview(table);
    std::vector<int> chosen;
    int rows = 5;
    // The callbacks give the row count, the cell for a row and the reaction to a choice. The count
    // is captured by reference, so changing rows later takes effect at the next reloadData().
    table->initTableViewDataSourceAndDelegate(
        [&rows](kit::TableView&, int) { return rows; },
        [](kit::TableView& t, const kit::IndexPath& path) -> kit::TableViewCell* {
            auto* cell =
                static_cast<SelectionCell*>(t.dequeueReusableCellWithIdentifier(SelectionCell::kReuseIdentifier));
            // Nothing is there to reuse at first, so a null from the dequeue means a new cell has
            // to be loaded.
            if (!cell)
                cell = SelectionCell::loadFromNib();
            // There is no callback for heights: the table takes each row's height from the frame
            // set here, 60 for row 1 and 36 for the others.
            cell->setFrame(QRectF(0, 0, 200, path.row == 1 ? 60 : 36));
            cell->lb()->setText(QStringLiteral("Select %1").arg(path.row));
            return cell;
        },
        [&chosen](kit::TableView&, const kit::IndexPath& path) { chosen.push_back(path.row); });
    window.makeKeyAndVisible();
    // Rows are measured and placed during layout, so it is forced before their rectangles and
    // cells are asked for.
    table->layoutIfNeeded();

    EXPECT_EQ(table->rectForRowAtIndexPath({0, 0}).height(), 36);
    EXPECT_EQ(table->rectForRowAtIndexPath({0, 1}).height(), 60);
    EXPECT_EQ(table->rectForFooterInSection(0).height(), 1);
    auto* third = dynamic_cast<SelectionCell*>(table->cellForRowAtIndexPath({0, 2}));
    ASSERT_TRUE(third);
    EXPECT_EQ(third->lb()->text(), QStringLiteral("Select 2"));
    // The tap goes through the cell view, and the choice callback receives its row, 2.
    ASSERT_TRUE(kt::tap(third));
    EXPECT_EQ(chosen, std::vector<int>{2});
    kt::screenshot(&window, "small_views_block_table");

    // Measuring makes row views the table never shows; they do not pile up.
    for (int i = 0; i < 5; ++i) {
        table->reloadData();
        table->layoutIfNeeded();
        // Without this, cells already given up but not yet deleted would still count as children
        // of the table.
        flushDeletes();
    }
    // Five rows are shown, and up to five spare cells are tolerated. If measuring left its cells
    // behind, five reloads would go well past ten.
    EXPECT_LE(table->findChildren<SelectionCell*>().size(), 10);
    EXPECT_EQ(table->visibleCells().size(), 5u);
    // The lambda sees this change through its reference, and the reload must then clear the rows
    // already on screen.
    rows = 0;
    table->reloadData();
    table->layoutIfNeeded();
    EXPECT_TRUE(table->visibleCells().empty());
}

TEST(SmallViews, ADashedBorderLiesOverACardAndLetsItsTapsThrough)
{
    kit::Window window;
    window.setBackgroundColor(QColor(255, 250, 240));
    auto* card = new kit::Label(QRectF(20, 100, 280, 80));
    card->setText(QStringLiteral("   委托找房 · 三室两厅 · 预算 200 万"));
    card->setFont(kit::Font::system(14));
    card->setCornerRadius(8);
    window.addSubview(card);
    int taps = 0;
    // Switched on explicitly so that the label can receive the taps this test counts.
    card->setUserInteractionEnabled(true);
    card->addGestureRecognizer(
        std::make_shared<kit::TapGestureRecognizer>([&taps](kit::GestureRecognizer&) { ++taps; }));
    Extension_geometry::drawDashedBorderWithView(card);
    window.makeKeyAndVisible();

    // Tapped once the border is in place, so a border that caught touches would leave the count at
    // 0.
    ASSERT_TRUE(kt::tap(card));
    EXPECT_EQ(taps, 1);
    // The border lies over the whole card and lets taps through to it.
    const std::vector<kit::View*> children = card->subviews();
    ASSERT_FALSE(children.empty());
    // The border was added last, so it is the topmost child, and it has the card's full size.
    EXPECT_EQ(children.back()->frame(), card->bounds());
    EXPECT_FALSE(children.back()->isUserInteractionEnabled());
    EXPECT_EQ(card->layer().cornerRadius, 8);
    // One point from the left edge, where the border itself is drawn.
    ASSERT_TRUE(kt::tapAt(card, QPointF(1, 40)));
    EXPECT_EQ(taps, 2);

    // Dashes along the straight top edge: stretches in the border colour with clear ones between.
    const QImage image = card->renderToImage();
    // Row 0 is the top edge. Starting at pixel 40 keeps clear of the rounded corner, which at two
    // pixels to the point ends at pixel 16.
    int dash = 0, gap = 0;
    for (int x = 40; x < 400; ++x) {
        const QColor c = image.pixelColor(x, 0);
        // Green and blue may be off by 3, which leaves room for blending at the edge.
        dash += c.red() == 255 && std::abs(c.green() - 231) <= 3 && std::abs(c.blue() - 174) <= 3;
        // The card has no background of its own here, so the gaps between dashes stay nearly
        // transparent.
        gap += c.alpha() < 40;
    }
    EXPECT_GT(dash, 120);
    EXPECT_GT(gap, 30);
    kt::screenshot(&window, "small_views_dashed_border");
}

TEST(SmallViews, TextSizeStaysWithinTheLimit)
{
    const QFont font = kit::Font::system(14);
    const QString text = QStringLiteral("楼盘位于城南核心区，紧邻地铁一号线，周边配套齐全，交通便利。");
    // The height limit of 1000 is far more than this text needs, so the result must equal the
    // plain measurement at width 200.
    const QSizeF free = Extension::sizeWithFont(text, font, QSizeF(200, 1000));
    EXPECT_EQ(free, kit::TextMeasurer::boundingSize(text, font, 200));
    EXPECT_LE(free.width(), 200);
    // More than one line high, so the sample really wraps and the smaller limit below has
    // something to cut.
    EXPECT_GT(free.height(), kit::TextMeasurer::lineHeight(font));
    const QSizeF cut = Extension::sizeWithFont(text, font, QSizeF(200, 20));
    // The height is cut to the limit itself, not rounded down to whole lines.
    EXPECT_EQ(cut.height(), 20);
    EXPECT_EQ(Extension::sizeWithFont(QString(), font, QSizeF(200, 100)).width(), 0);
}
