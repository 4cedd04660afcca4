#include "House/ProjectComments/MyCommentaryController.h"

#include "AppShell/Style/AppStyle.h"
#include "AppShell/Style/Page.h"
#include "kit/ui/Window.h"

void buildMyCommentaryController(MyCommentaryController* controller)
{
    const QSizeF screen = kit::Window::screenSize();
    kit::View* root = AppStyle::Page::root(AppStyle::Colour::white);

    // Between the navigation bar and the input bar, so the last comment is never under the bar.
    const double top = AppStyle::Metric::navigationBarBottom;
    auto* table =
        new kit::TableView(QRectF(0, top, screen.width(), screen.height() - top - MyCommentaryController::kBarHeight));
    table->setAutoresizingMask(kit::View::FlexibleWidth | kit::View::FlexibleHeight);
    table->setBackgroundColor(AppStyle::Colour::white);
    root->addSubview(table);
    controller->mianTable = table;

    controller->setView(root);
}
