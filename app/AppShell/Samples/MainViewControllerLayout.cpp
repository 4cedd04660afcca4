#include "AppShell/Samples/MainViewController.h"
#include "AppShell/Style/AppStyle.h"
#include "AppShell/Style/Page.h"
#include "kit/ui/Image.h"

void buildMainViewController(MainViewController* controller)
{
    const QRectF page = AppStyle::Page::frame();
    kit::View* root = AppStyle::Page::root(AppStyle::Colour::white);
    const double top = AppStyle::Metric::navigationBarBottom + 20;
    const double width = page.width() - 40;

    auto* field = new kit::TextField(QRectF(20, top, width - 36, 36));
    field->setBorderStyle(kit::TextField::BorderStyle::Line);
    field->setPlaceholder(QStringLiteral("请选择"));
    root->addSubview(field);
    controller->inputTextField = field;

    auto* button = new kit::Button(QRectF(20 + width - 36, top, 36, 36));
    button->setImage(kit::Image::named(QStringLiteral("dropdown.png")));
    button->setBorder(1, AppStyle::Colour::border);
    root->addSubview(button);
    controller->openButton = button;

    auto* table = new TableViewWithBlock(QRectF(20, top + 36, width, MainViewController::kClosedHeight));
    table->setBorder(2, AppStyle::Colour::cellBorder);
    table->setBackgroundColor(AppStyle::Colour::white);
    root->addSubview(table);
    controller->tb = table;
    controller->setView(root);
}
