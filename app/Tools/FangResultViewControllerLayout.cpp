/*
 * Creates the views of the result screen and stores them in the controller's outlets.
 * buildFangResultViewController comes first, because the list layout adds to the controller's view
 * and the collapsible layout fills the cover scroll view made there. One of the two layouts can
 * then follow; both end with the same pair of notes and set btnView to their panel. Frames in the
 * collapsible layout are worked out from the row counts, so the text lists must be complete before
 * it is built.
 */
#include "AppShell/Style/AppStyle.h"
#include "AppShell/Style/Page.h"
#include "Tools/FangResultViewController.h"
#include "kit/ui/Image.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/Label.h"
#include "Tools/ToolsStyle.h"

namespace {

constexpr double kNotesHeight = 100;

// The two notes under a result, in a clear panel `width` wide: centred (the list's footer) or
// left-aligned over the divider picture (the collapsible layout).
kit::View* notesPanel(double width, bool centred)
{
    auto* panel = new kit::View(QRectF(0, 0, width, kNotesHeight));
    panel->setBackgroundColor(AppStyle::Colour::clear);
    const AppStyle::TextStyle style = ToolsStyle::resultNote(centred ? Qt::AlignCenter : Qt::AlignLeft);
    if (centred) {
        AppStyle::label(panel, QRectF(20, 10, width - 40, 20), style, FangResultViewController::kFirstNote);
        AppStyle::label(panel, QRectF(20, 30, width - 40, 20), style, FangResultViewController::kSecondNote);
    } else {
        AppStyle::label(panel, QRectF(20, 3, 300, 20), style, FangResultViewController::kFirstNote);
        AppStyle::label(panel, QRectF(20, 25, 300, 20), style, FangResultViewController::kSecondNote);
        auto* line = new kit::ImageView(kit::Image::named(QStringLiteral("line02.png")));
        line->setFrame(QRectF(0, 48, width, 8));
        panel->addSubview(line);
    }
    return panel;
}

}  // namespace

void buildFangResultViewController(FangResultViewController* controller)
{
    kit::View* root = AppStyle::Page::root(AppStyle::Colour::resultGround);

    kit::ScrollView* cover = AppStyle::Page::scroll(root);
    cover->setBackgroundColor(AppStyle::Colour::clear);
    // Stays hidden under the list layout, which lies directly in the root; the collapsible layout
    // shows it.
    cover->setHidden(true);
    controller->coverScrollview = cover;
    controller->setView(root);
}

void buildFangResultListLayout(FangResultViewController* controller)
{
    const QRectF page = AppStyle::Page::frame();
    auto* table = new kit::TableView(page, kit::TableView::Style::Grouped);
    table->setBackgroundColor(AppStyle::Colour::clear);
    table->setTableFooterView(notesPanel(page.width(), true));
    controller->view()->addSubview(table);
    controller->oneTableView = table;
    // This layout sets neither expendBtn nor expendView, and without them the controller's expand
    // and collapse methods return before moving this footer.
    controller->btnView = table->tableFooterView();
}

void buildFangResultExpendLayout(FangResultViewController* controller)
{
    kit::ScrollView* cover = controller->coverScrollview;
    const double width = AppStyle::Page::frame().width();
    cover->setHidden(false);

    const int rows = static_cast<int>(controller->nameArray_1.size());
    // This table does not scroll inside the scrolling page, so it must be high enough for all its
    // rows: 5 rows give 5 * 44 + 30 = 250, and with its top at 10 it ends at 260.
    auto* table = new kit::TableView(QRectF(10, 10, width - 20, rows * FangResultViewController::kRowHeight + 30),
                                     kit::TableView::Style::Grouped);
    table->setBackgroundColor(AppStyle::Colour::clear);
    table->setScrollEnabled(false);
    cover->addSubview(table);
    controller->oneTableView = table;

    kit::Label* caption = AppStyle::label(cover, QRectF(20, table->frame().bottom(), 200, 18), ToolsStyle::resultName(),
                                          QStringLiteral("月均还款"));

    // With those 5 rows the caption takes 260 to 278 and the button 283 to 321.
    auto* button = new kit::Button(QRectF(15, caption->frame().bottom() + 5, 290, 38));
    button->setImage(kit::Image::named(QStringLiteral("expend.png")));
    AppStyle::label(button, QRectF(15, 10, 200, 18), ToolsStyle::monthsButton(), QStringLiteral("月均还款"));
    cover->addSubview(button);
    controller->expendBtn = button;

    // The list starts at 268 in that example, above the button's top, so it takes over the
    // button's place when opened; expendAction hides the button for that reason.
    auto* expend =
        new ExpendTableView(QRectF(0, caption->frame().bottom() - 10, width,
                                   ExpendTableView::listHeight(static_cast<int>(controller->nameArray_2.size())) + 20));
    expend->setHidden(true);
    cover->addSubview(expend);
    controller->expendView = expend;

    kit::View* notes = notesPanel(width, false);
    // The gap of 15 is the same as in placeNotesUnderButton, so closing the list brings the notes
    // back exactly here, at 336 in the example.
    notes->setFrame(QRectF(0, button->frame().bottom() + 15, width, kNotesHeight));
    cover->addSubview(notes);
    controller->btnView = notes;
    cover->setContentSize(QSizeF(width, 700));
}
