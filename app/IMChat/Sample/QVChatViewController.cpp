/*
 * Runs the sample chat as its table's data source and delegate and its text field's delegate.
 * Messages from the resource and from the field both go through the conversation's append(), which
 * computes their frames, and the table then reads row counts, heights and cell contents from those
 * stored frames. Changes to the conversation after loading therefore need a reload before the
 * table is asked to show them. Keyboard notifications move the input bar and resize the table
 * together.
 */
#include "IMChat/Sample/QVChatViewController.h"

#include "AppShell/Style/AppStyle.h"
#include "kit/foundation/Clock.h"
#include "kit/foundation/Dates.h"
#include "kit/foundation/Guarded.h"
#include "kit/ui/Animation.h"
#include "kit/ui/GestureRecognizer.h"
#include "kit/ui/Image.h"
#include "kit/ui/Keyboard.h"
#include "kit/ui/Window.h"
#include "AppShell/Style/PageWidth.h"

const QString MessageCell::kReuseIdentifier = QStringLiteral("cell");
const QString QVChatViewController::kTitle = QStringLiteral("所有用户列表");

MessageCell::MessageCell() : kit::TableViewCell(Style::Default, kReuseIdentifier)
{
    // Creates the subviews that setCellFrame() uses without null checks, so it has to run before
    // the cell is filled.
    buildMessageCell(this);
}

void MessageCell::setCellFrame(const CellFrameModel& frame)
{
    const MessageModel& message = frame.message();
    timeLabel->setFrame(frame.timeFrame());
    // Cells are reused, so a hidden time must clear the text left by the previous message.
    timeLabel->setText(message.showTime ? message.time : QString());
    iconView->setFrame(frame.iconFrame());
    iconView->setImage(kit::Image::named(message.isMine() ? QStringLiteral("userhead") : QStringLiteral("other")));
    textView->setFrame(frame.textFrame());
    const kit::Image bubble =
        kit::Image::named(message.isMine() ? QStringLiteral("chat_send_bg") : QStringLiteral("chat_recive_bg"));
    // Caps of half the picture's size keep the bubble's corners unstretched and let only its
    // middle grow.
    textView->setBackgroundImage(bubble.stretchableImageWithLeftCapWidth(static_cast<int>(bubble.size().width() / 2),
                                                                         static_cast<int>(bubble.size().height() / 2)));
    const double inset = CellFrameModel::kTextPadding;
    // The label's frame is relative to the bubble, so it starts at the padding. Taking 15 off each
    // side undoes what the measurement added: a bubble 130 wide leaves 100 for the text.
    textLabel->setFrame(
        QRectF(inset, inset, frame.textFrame().width() - 2 * inset, frame.textFrame().height() - 2 * inset));
    textLabel->setText(message.text);
}

QVChatViewController::QVChatViewController() : conversation_(AppStyle::Page::width()) {}

QVChatViewController::~QVChatViewController()
{
    // The observer registered in viewDidLoad() captures this object, so it must not outlive it.
    kit::NotificationCenter::defaultCenter().removeObserver(this);
}

void QVChatViewController::loadView()
{
    buildQVChatViewController(this);
}

void QVChatViewController::viewDidLoad()
{
    kit::ViewController::viewDidLoad();
    AppStyle::dressPushedScreen(this, kTitle);
    kit::NotificationCenter::defaultCenter().addObserver(
        this, kit::Keyboard::WillChangeFrameNotification,
        [this](const kit::Notification& n) { keyboardWillChangeFrame(n); });
    // Loaded before the table gets its data source, so its first row count already includes these
    // messages. Appending in order matters, since each time is compared with the one before.
    for (const MessageModel& message : SampleConversation::resourceMessages())
        conversation_.append(message);
    if (tableView) {
        tableView->setDataSource(this);
        tableView->setDelegate(this);
        tableView->addGestureRecognizer(std::make_shared<kit::TapGestureRecognizer>(
            kit::guarded(this, [this](kit::GestureRecognizer&) { endEditing(); })));
    }
    if (textField)
        textField->setDelegate(this);
}

bool QVChatViewController::textFieldShouldReturn(kit::TextField& field)
{
    // An empty field adds no row and leaves the table as it is.
    if (field.text().isEmpty())
        return false;
    MessageModel message;
    message.text = field.text();
    // Minute precision matches the comparison in append(): a second message typed within the same
    // minute shows no time of its own.
    message.time = kit::dates::format(kit::Date::now(), QStringLiteral("HH:mm"));
    message.type = 0;
    conversation_.append(message);
    if (tableView) {
        tableView->reloadData();
        // Scrolling comes after the reload, because the new last row does not exist for the table
        // until then.
        tableView->scrollToRowAtIndexPath(
            kit::IndexPath::forRow(static_cast<int>(conversation_.frames().size()) - 1, 0),
            kit::TableView::ScrollPosition::Bottom, true);
    }
    field.setText(QString());
    return true;
}

void QVChatViewController::keyboardWillChangeFrame(const kit::Notification& notification)
{
    // The bar rides on the keyboard and the table ends at the bar.
    const QRectF keyboard = kit::Keyboard::rectFromValue(notification.userInfo[kit::Keyboard::FrameEndUserInfoKey]);
    const double duration = notification.userInfo[kit::Keyboard::AnimationDurationUserInfoKey].doubleValue();
    const double viewTop = view()->mapTo(view()->window(), QPoint(0, 0)).y();
    // The keyboard's top is brought into the view's own coordinates by subtracting the view's
    // offset in the window. An empty rectangle counts as no keyboard and puts the bar at the
    // view's bottom.
    const double keyboardTop = keyboard.isEmpty() ? view()->frame().height() : keyboard.top() - viewTop;
    // In a view 600 high placed 64 down the window, a keyboard at 400 gives 336 and a bar at 292.
    // One at 700 would give 636, so the minimum holds the bar at 556, inside the view.
    const double barTop = std::min(keyboardTop, view()->frame().height()) - kBarHeight;
    kit::animate(duration, kit::guarded(this, [this, barTop] {
                     if (inputBar)
                         inputBar->setOrigin(QPointF(0, barTop));
                     if (tableView)
                         tableView->setFrame(QRectF(0, tableView->frame().top(), tableView->frame().width(),
                                                    barTop - tableView->frame().top()));
                 }));
}

void QVChatViewController::endEditing()
{
    kit::Keyboard::endEditing(view(), true);
}

void QVChatViewController::scrollViewWillBeginDragging(kit::ScrollView&)
{
    endEditing();
}

int QVChatViewController::numberOfRowsInSection(kit::TableView&, int)
{
    return static_cast<int>(conversation_.frames().size());
}

double QVChatViewController::heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath& indexPath)
{
    // The height comes from the same frame model that places the bubble, so the row and its
    // contents agree.
    return conversation_.frames().at(static_cast<size_t>(indexPath.row)).cellHeght();
}

kit::TableViewCell* QVChatViewController::cellForRowAtIndexPath(kit::TableView& table, const kit::IndexPath& indexPath)
{
    // The cast gives null when there is no cell to reuse, and a new one is then built; either way
    // the cell is filled completely below.
    auto* cell = qobject_cast<MessageCell*>(table.dequeueReusableCellWithIdentifier(MessageCell::kReuseIdentifier));
    if (!cell)
        cell = new MessageCell();
    cell->setCellFrame(conversation_.frames().at(static_cast<size_t>(indexPath.row)));
    return cell;
}
