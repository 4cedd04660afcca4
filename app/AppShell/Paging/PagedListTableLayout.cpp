#include "PagedListTable.h"

#include "AppShell/Style/AppStyle.h"

namespace {

// The strip reaches from edge to edge; its text keeps off both edges, so a text without blanks
// of its own ("暂无团购活动，敬请期待") does not touch the screen's side.
class ListHeading final : public kit::Label {
public:
    static constexpr double kTextInset = 10;

    using kit::Label::Label;

    void drawRect(QPainter& painter, const QRectF& rect) override
    {
        kit::Label::drawRect(painter, rect.adjusted(kTextInset, 0, -kTextInset, 0));
    }
};

}  // namespace

kit::Label* makeListHeading(double width, const QString& text)
{
    auto* label = new ListHeading(QRectF(0, 0, width, 30));
    label->setText(text);
    label->setBackgroundColor(AppStyle::Colour::footer);
    label->setFont(AppStyle::Font::body());
    label->setTextColor(AppStyle::Colour::muted);
    return label;
}
