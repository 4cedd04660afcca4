#include "User/MyLists/MymarksViewController.h"

#include "AppShell/Style/AppStyle.h"
#include "AppShell/Style/Page.h"
#include "kit/ui/Window.h"

namespace {

constexpr double kMarksTabHeight = 40;

kit::Button* marksTabButton(kit::View* parent, const QRectF& frame, const QString& title)
{
    auto* button = new kit::Button(frame);
    AppStyle::buttonTitle(button, AppStyle::Font::button(), AppStyle::Colour::muted);
    button->setTitle(title);
    button->setTitleColor(AppStyle::Colour::black, kit::Control::Selected);
    button->setBackgroundColor(AppStyle::Colour::white);
    parent->addSubview(button);
    return button;
}

}  // namespace

void buildMymarksViewController(MymarksViewController* controller)
{
    const QSizeF screen = kit::Window::screenSize();
    const double width = screen.width();
    const double top = AppStyle::Metric::navigationBarBottom;
    kit::View* root = AppStyle::Page::root(AppStyle::Colour::page, AppStyle::Page::Stretch::No);

    auto* menu = new kit::View(QRectF(0, top, width, kMarksTabHeight));
    menu->setBackgroundColor(AppStyle::Colour::white);
    root->addSubview(menu);
    const double third = width / 3;
    controller->button1 = marksTabButton(menu, QRectF(0, 0, third, kMarksTabHeight), QStringLiteral("楼盘"));
    controller->button2 = marksTabButton(menu, QRectF(third, 0, third, kMarksTabHeight), QStringLiteral("房源"));
    controller->button3 = marksTabButton(menu, QRectF(2 * third, 0, third, kMarksTabHeight), QStringLiteral("户型"));
    auto* line = new kit::Label(QRectF(0, kMarksTabHeight - 2, third, 2));
    line->setBackgroundColor(AppStyle::Colour::red);
    menu->addSubview(line);
    controller->lineImage = line;
    controller->menuView = menu;

    const double tableTop = top + kMarksTabHeight + AppStyle::Metric::hairline;
    auto* table = new kit::TableView(QRectF(0, tableTop, width, screen.height() - tableTop));
    table->setBackgroundColor(AppStyle::Colour::page);
    // The separators start at the left edge.
    table->setSeparatorInset(kit::EdgeInsets{0, 0, 0, 0});
    root->addSubview(table);
    controller->mainTable = table;
    controller->setView(root);
}
