/*
 * Builds the views of the sample chat screen and of its message row, and hands them over through
 * the public pointers of the controller and the cell. The screen is laid out for a closed
 * keyboard, with the table ending where the bar begins, an arrangement the controller keeps when
 * it later moves the bar. The row's views start with empty rectangles, because their places depend
 * on the message and are set by setCellFrame().
 */
#include "IMChat/Sample/QVChatViewController.h"

#include "AppShell/Style/AppStyle.h"
#include "AppShell/Style/Page.h"
#include "kit/ui/Image.h"
#include "IMChat/Sample/SampleStyle.h"

void buildQVChatViewController(QVChatViewController* controller)
{
    const QRectF page = AppStyle::Page::frame();
    const double barHeight = QVChatViewController::kBarHeight;
    kit::View* root = AppStyle::Page::root(AppStyle::Colour::toolbar);

    const double top = page.top();
    // For a page from 64 to 568 the table is 568 - 64 - 44 = 460 high and ends at 524, exactly
    // where the bar starts.
    auto* table = new kit::TableView(QRectF(0, top, page.width(), page.bottom() - top - barHeight));
    table->setBackgroundColor(AppStyle::Colour::toolbar);
    table->setSeparatorStyle(kit::TableView::SeparatorStyle::None);
    table->setAllowsSelection(false);
    root->addSubview(table);
    controller->tableView = table;

    auto* bar = new kit::ImageView(QRectF(0, page.bottom() - barHeight, page.width(), barHeight));
    bar->setImage(kit::Image::named(QStringLiteral("chat_bottom_bg")));
    // The text field and the buttons are children of this image view, so it has to let touches
    // through to them.
    bar->setUserInteractionEnabled(true);
    root->addSubview(bar);
    controller->inputBar = bar;
    const auto barButton = [bar](double x, const QString& picture) {
        auto* button = new kit::Button(QRectF(x, 0, 44, 44));
        button->setImage(kit::Image::named(picture));
        bar->addSubview(button);
        return button;
    };
    // The three buttons are the sample's look only: they do nothing.
    controller->voiceButton = barButton(0, QStringLiteral("chat_bottom_voice_nor"));
    controller->upButton = barButton(page.width() - 44, QStringLiteral("chat_bottom_up_nor"));
    // On a page 320 wide the right-hand buttons start at 232 and 276, and the field fills the gap
    // from 44 to 232.
    controller->smileButton = barButton(page.width() - 88, QStringLiteral("chat_bottom_smile_nor"));

    // The 132 is the width of three 44-point buttons, and 7 above and below centres a height of 30
    // in the bar.
    auto* fieldGround = new kit::ImageView(QRectF(44, 7, page.width() - 132, 30));
    const kit::Image ground = kit::Image::named(QStringLiteral("chat_bottom_textfield"));
    fieldGround->setImage(ground.stretchableImageWithLeftCapWidth(static_cast<int>(ground.size().width() / 2),
                                                                  static_cast<int>(ground.size().height() / 2)));
    bar->addSubview(fieldGround);
    auto* field = new kit::TextField(QRectF(44, 7, page.width() - 132, 30));
    // The field lies exactly over its background picture and must be clear for the picture to
    // show.
    field->setBackgroundColor(AppStyle::Colour::clear);
    field->setFont(AppStyle::Font::body());
    // An empty spacer that keeps the typed text 8 points away from the field's left edge.
    auto* inset = new kit::View(QRectF(0, 0, 8, 1));
    inset->setBackgroundColor(AppStyle::Colour::clear);
    field->setLeftView(inset);
    field->setLeftViewMode(kit::TextField::ViewMode::Always);
    field->setReturnKeyType(kit::ReturnKeyType::Send);
    field->setEnablesReturnKeyAutomatically(true);
    bar->addSubview(field);
    controller->textField = field;

    controller->setView(root);
}

void buildMessageCell(MessageCell* cell)
{
    cell->setBackgroundColor(AppStyle::Colour::clear);
    cell->setSelectionStyle(kit::TableViewCell::SelectionStyle::None);
    kit::View* content = cell->contentView();
    content->setBackgroundColor(AppStyle::Colour::clear);
    cell->timeLabel = AppStyle::label(content, QRectF(), SampleStyle::messageTime());
    cell->iconView = new kit::ImageView(QRectF());
    // A radius of half the icon's size, 20 of 40, makes it round once clipping is on.
    cell->iconView->setCornerRadius(CellFrameModel::kIconSize / 2);
    cell->iconView->setClipsToBounds(true);
    content->addSubview(cell->iconView);
    cell->textView = new kit::Button(QRectF());
    // The button serves only as the bubble's stretchable background, so it takes no taps itself.
    cell->textView->setUserInteractionEnabled(false);
    content->addSubview(cell->textView);
    // The text inside its bubble, as measured for it (system 14, at most 150 wide).
    cell->textLabel = AppStyle::label(cell->textView, QRectF(),
                                      AppStyle::TextStyle{CellFrameModel::textFont(), AppStyle::Colour::black});
    // Zero lifts the line limit, so a wrapped text can use the whole height measured for it.
    cell->textLabel->setNumberOfLines(0);
}
