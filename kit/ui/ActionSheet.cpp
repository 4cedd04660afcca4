#include "ActionSheet.h"

#include "Button.h"
#include "Font.h"
#include "TextMeasurer.h"
#include "Window.h"
#include "kit/foundation/Log.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPointer>

#include <algorithm>

namespace kit {

namespace {

constexpr double kMargin = 8;
constexpr double kRowHeight = 44;
const QColor kTint(0, 122, 255);
const QColor kDestructive(255, 59, 48);
const QColor kLine(0, 0, 0, 50);

std::vector<ActionSheet*>& openSheets()
{
    static std::vector<ActionSheet*> sheets;
    return sheets;
}

Image flat(const QColor& colour)
{
    QImage img(2, 2, QImage::Format_ARGB32_Premultiplied);
    img.fill(colour);
    return Image(img, 2.0);
}

// A rounded group of rows with hairlines between them, and the title on top when there is one.
class SheetGroup final : public View {
public:
    QString title;
    std::vector<double> lines;  // y of each hairline
    void drawRect(QPainter& painter, const QRectF& rect) override
    {
        if (!title.isEmpty()) {
            painter.setPen(QColor(143, 143, 143));
            painter.setFont(Font::system(13));
            painter.drawText(QRectF(16, 0, rect.width() - 32, titleHeight), Qt::AlignCenter | Qt::TextWordWrap, title);
        }
        for (double y : lines)
            painter.fillRect(QRectF(0, y, rect.width(), 0.5), kLine);
    }
    double titleHeight = 0;
};

}  // namespace

ActionSheet::ActionSheet(const QString& title, ActionSheetDelegate* delegate, const QString& cancelButtonTitle,
                         const QString& destructiveButtonTitle, const QStringList& otherButtonTitles)
    : title_(title), delegate_(delegate)
{
    if (!destructiveButtonTitle.isEmpty()) {
        buttonTitles_.push_back(destructiveButtonTitle);
        destructiveIndex_ = 0;
    }
    for (const QString& t : otherButtonTitles)
        buttonTitles_.push_back(t);
    if (!cancelButtonTitle.isEmpty()) {
        buttonTitles_.push_back(cancelButtonTitle);
        cancelIndex_ = numberOfButtons() - 1;
    }
    group_ = new SheetGroup();
    cancelGroup_ = new SheetGroup();
    for (View* g : {group_, cancelGroup_}) {
        g->setBackgroundColor(QColor(247, 247, 247));
        g->setCornerRadius(4);
        addSubview(g);
    }
}

ActionSheet::~ActionSheet()
{
    auto& open = openSheets();
    open.erase(std::remove(open.begin(), open.end(), this), open.end());
}

void ActionSheet::setTitle(const QString& title)
{
    title_ = title;
    setNeedsLayout();
}

int ActionSheet::addButtonWithTitle(const QString& title)
{
    buttonTitles_.push_back(title);
    if (visible_)
        build();
    return numberOfButtons() - 1;
}

QString ActionSheet::buttonTitleAtIndex(int index) const
{
    return index >= 0 && index < numberOfButtons() ? buttonTitles_[index] : QString();
}

void ActionSheet::setCancelButtonIndex(int index)
{
    cancelIndex_ = index >= 0 && index < numberOfButtons() ? index : -1;
    if (visible_)
        build();
}

void ActionSheet::setDestructiveButtonIndex(int index)
{
    destructiveIndex_ = index >= 0 && index < numberOfButtons() ? index : -1;
    if (visible_)
        build();
}

int ActionSheet::firstOtherButtonIndex() const
{
    for (int i = 0; i < numberOfButtons(); ++i) {
        if (i != cancelIndex_ && i != destructiveIndex_)
            return i;
    }
    return -1;
}

Button* ActionSheet::buttonAtIndex(int index) const
{
    return index >= 0 && static_cast<size_t>(index) < buttons_.size() ? buttons_[static_cast<size_t>(index)] : nullptr;
}

std::vector<ActionSheet*> ActionSheet::visibleActionSheets()
{
    return openSheets();
}

void ActionSheet::build()
{
    for (Button* b : buttons_)
        delete b;
    buttons_.clear();
    for (int i = 0; i < numberOfButtons(); ++i) {
        auto* b = new Button();
        b->setTitle(buttonTitles_[i]);
        b->setTitleColor(i == destructiveIndex_ ? kDestructive : kTint);
        b->titleLabel()->setFont(i == cancelIndex_ ? Font::boldSystem(20) : Font::system(20));
        b->setBackgroundImage(flat(QColor(0, 0, 0, 22)), Control::Highlighted);
        b->addTarget([this, i](Control&) { finish(i, true); }, Control::TouchUpInside);
        (i == cancelIndex_ ? cancelGroup_ : group_)->addSubview(b);
        buttons_.push_back(b);
    }
    setNeedsLayout();
}

void ActionSheet::showInView(View* view)
{
    if (visible_)
        return;
    Window* window = view ? view->window() : nullptr;
    if (!window)
        window = Window::keyWindow();
    if (delegate_)
        delegate_->willPresentActionSheet(*this);
    visible_ = true;
    openSheets().push_back(this);
    build();
    if (window) {
        setFrame(window->bounds());
        setAutoresizingMask(FlexibleWidth | FlexibleHeight);
        setBackgroundColor(QColor(0, 0, 0, 102));
        window->addSubview(this);
        raise();
        setHidden(false);
        layoutIfNeeded();
    } else {
        logWarning(QStringLiteral("ActionSheet: no window to show \"%1\" in").arg(title_));
    }
}

void ActionSheet::dismissWithClickedButtonIndex(int buttonIndex, bool)
{
    finish(buttonIndex, false);
}

void ActionSheet::finish(int index, bool clicked)
{
    if (dismissing_)
        return;
    dismissing_ = true;
    QPointer<ActionSheet> alive(this);
    if (clicked) {
        if (delegate_)
            delegate_->clickedButtonAtIndex(*this, index);
        if (alive && onClickedButton)
            onClickedButton(*this, index);
    }
    if (!alive)
        return;
    if (delegate_)
        delegate_->willDismissWithButtonIndex(*this, index);
    if (!alive)
        return;
    visible_ = false;
    auto& open = openSheets();
    open.erase(std::remove(open.begin(), open.end(), this), open.end());
    setHidden(true);
    if (delegate_)
        delegate_->didDismissWithButtonIndex(*this, index);
    if (alive && onDismissed)
        onDismissed(*this, index);
    if (alive)
        deleteLater();
}

void ActionSheet::layoutSubviews()
{
    const QRectF area = bounds();
    const double width = area.width() - 2 * kMargin;
    auto* group = static_cast<SheetGroup*>(group_);
    auto* cancel = static_cast<SheetGroup*>(cancelGroup_);
    group->title = title_;
    group->titleHeight =
        title_.isEmpty() ? 0 : TextMeasurer::boundingSize(title_, Font::system(13), width - 32).height() + 28;
    group->lines.clear();
    double y = group->titleHeight;
    for (int i = 0; i < numberOfButtons(); ++i) {
        if (i == cancelIndex_)
            continue;
        if (y > 0)
            group->lines.push_back(y);
        if (Button* b = buttonAtIndex(i))
            b->setFrame(QRectF(0, y, width, kRowHeight));
        y += kRowHeight;
    }
    const double groupH = y;
    const double cancelH = cancelIndex_ >= 0 ? kRowHeight : 0;
    if (Button* b = buttonAtIndex(cancelIndex_))
        b->setFrame(QRectF(0, 0, width, kRowHeight));
    double bottom = area.height() - kMargin;
    cancel->setHidden(cancelH == 0);
    if (cancelH > 0) {
        cancel->setFrame(QRectF(kMargin, bottom - cancelH, width, cancelH));
        bottom -= cancelH + kMargin;
    }
    group->setHidden(groupH == 0);
    group->setFrame(QRectF(kMargin, bottom - groupH, width, groupH));
    group->update();
}

void ActionSheet::mousePressEvent(QMouseEvent* event)
{
    event->accept();
    pressedOutside_ = true;
}

void ActionSheet::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    // A tap on the dimmed screen is a cancel, when there is a cancel button.
    if (pressedOutside_ && cancelIndex_ >= 0)
        finish(cancelIndex_, true);
    pressedOutside_ = false;
}

}  // namespace kit
