/*
 * Builds the comment screen in two parts with different lifetimes: the table once, when the view
 * loads, and the list header again after each accepted list. The header copies the project's name
 * and the count line while it is built, so a new count shows only through a new header.
 */
#include "House/ProjectComments/MyCommentaryController.h"

#include "AppShell/Style/AppStyle.h"
#include "AppShell/Style/Page.h"
#include "House/ProjectComments/ProjectCommentsStyle.h"
#include "kit/ui/Label.h"

void buildMyCommentaryController(MyCommentaryController* controller)
{
    kit::View* root = AppStyle::Page::root(AppStyle::Colour::white);

    // Between the navigation bar and the input bar, so the last comment is never under the bar.
    auto* table = new kit::TableView(AppStyle::Page::frameAbove(MyCommentaryController::kBarHeight));
    table->setAutoresizingMask(kit::View::FlexibleWidth | kit::View::FlexibleHeight);
    table->setBackgroundColor(AppStyle::Colour::white);
    root->addSubview(table);
    controller->mianTable = table;

    controller->setView(root);
}

kit::View* buildMyCommentaryControllerHeader(MyCommentaryController* controller)
{
    // Needs the controller's view in place, as its width sizes the whole header.
    const double width = controller->view()->frame().width();
    auto* header = new kit::View(QRectF(0, 0, width, MyCommentaryController::kHeaderHeight));
    header->setBackgroundColor(AppStyle::Colour::white);

    kit::Label* titleLabel = AppStyle::label(header, QRectF(10, 10, width - 20, 40),
                                             ProjectCommentsStyle::projectTitle(), controller->titleStr());
    kit::Label* countLabel = AppStyle::label(header, QRectF(10, titleLabel->frame().bottom(), width - 20, 20),
                                             ProjectCommentsStyle::commentCount(), controller->model().countText());

    // The rows stack from 10 to 50 and 50 to 70, so the hairline sits at 70 within the header's
    // 80.
    auto* line = new kit::View(QRectF(0, countLabel->frame().bottom(), width, 1));
    line->setBackgroundColor(AppStyle::Colour::paleLine());
    header->addSubview(line);

    // The outlets move to the newest header; the caller hands it to the table.
    controller->listHeader = header;
    controller->headerTitleLabel = titleLabel;
    controller->headerCountLabel = countLabel;
    return header;
}
