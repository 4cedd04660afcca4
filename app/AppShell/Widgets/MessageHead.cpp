/*
 * Builds and fills the parts of a message cell's head as free functions that keep no state. The
 * make functions run once to create the views; the show functions can then run again for each new
 * message. A later showTime() or showPicture() replaces what the earlier one displayed.
 */
#include "AppShell/Widgets/MessageHead.h"

#include "AppShell/Style/AppStyle.h"
#include "AppShell/Helpers/AssistantCellRules.h"
#include "kit/net/ImageLoader.h"
#include "kit/foundation/Guarded.h"
#include "kit/ui/GestureRecognizer.h"
#include "kit/ui/Image.h"
#include "kit/ui/ImageViewLoading.h"
#include "kit/ui/TextMeasurer.h"

#include <QUrl>

namespace MessageHead {

namespace {

// The pill's text: drawn and measured in this one font.
QFont timePillFont()
{
    return AppStyle::Font::caption();
}

// The width of the pill under a time text: the text on one line, and 10 points each side.
double timePillWidth(const QString& text)
{
    return kit::TextMeasurer::width(text, timePillFont()) + 20;
}

}  // namespace

kit::Label* makeTimePill(kit::View* parent, double top)
{
    // The width stays zero until showTime() measures a text.
    kit::Label* pill = AppStyle::label(parent, QRectF(0, top, 0, 20),
                                       AppStyle::TextStyle{timePillFont(), AppStyle::Colour::white, Qt::AlignCenter});
    pill->setBackgroundColor(AppStyle::Colour::timePill);
    pill->setCornerRadius(8);
    pill->setClipsToBounds(true);
    return pill;
}

void showTime(kit::Label* pill, const kit::Value& datetime, double rowWidth)
{
    const QString text = AssistantCellRules::timeText(datetime);
    const double width = timePillWidth(text);
    pill->setText(text);
    // An empty text would otherwise leave a 20 wide blank pill.
    pill->setHidden(text.isEmpty());
    // The top given at creation is kept. In a 320 wide row, a 60 wide text makes an 80 wide pill
    // at x = 120.
    pill->setFrame(QRectF((rowWidth - width) / 2, pill->frame().y(), width, 20));
}

kit::ImageView* makeHeadPicture(kit::View* parent, const QRectF& frame)
{
    auto* picture = new kit::ImageView(frame);
    picture->setContentMode(kit::View::ContentMode::ScaleAspectFill);
    // Half the width gives a circle when the frame is square.
    picture->setCornerRadius(frame.width() / 2);
    picture->setClipsToBounds(true);
    picture->setImage(kit::Image::named(QStringLiteral("my_head_img")));
    parent->addSubview(picture);
    return picture;
}

void showPicture(kit::ImageView* view, const QString& address, const QString& placeholder)
{
    const kit::Image shown = kit::Image::named(placeholder);
    if (address.isEmpty()) {
        // A load begun for an earlier address is dropped first, so its late result cannot cover
        // the placeholder.
        kit::cancelCurrentImageLoad(view);
        view->setImage(shown);
        return;
    }
    kit::setImageWithURL(view, QUrl(address), shown, kit::ImageLoader::RetryFailed);
}

void showAvatar(kit::ImageView* view, const kit::Value& avatar)
{
    showPicture(view, AssistantCellRules::serverPicture(avatar), QStringLiteral("my_head_img"));
}

// Call it once for a picture: each call adds another recognizer. A null view is ignored, and the
// guard on the owner keeps the action from running after the owner is gone.
void onPictureTap(kit::ImageView* view, const QObject* owner, std::function<void()> action)
{
    if (!view)
        return;
    view->setUserInteractionEnabled(true);
    view->setExclusiveTouch(true);
    view->addGestureRecognizer(std::make_shared<kit::TapGestureRecognizer>(
        kit::guarded(owner, [action = std::move(action)](kit::GestureRecognizer&) { action(); })));
}

}  // namespace MessageHead
