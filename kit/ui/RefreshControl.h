#pragma once

#include "Control.h"
#include "ScrollView.h"
#include "kit/foundation/Timer.h"

namespace kit {

// The platform's own pull-to-refresh spinner, added to a table (or any scroll view) with
// addSubview. It sits above the content. Pulled down far enough while dragging, it starts
// refreshing and sends ValueChanged; when the finger lifts the content rests below it until
// endRefreshing. beginRefreshing from code shows it refreshing without sending anything (and
// without scrolling), as the platform's does.
class RefreshControl : public Control, public ScrollViewAccessory {
    Q_OBJECT

public:
    static constexpr double kHeight = 60;
    // How far past the top the content must be pulled to start refreshing.
    static constexpr double kTriggerDistance = 80;

    RefreshControl();
    ~RefreshControl() override;

    bool isRefreshing() const { return refreshing_; }
    void beginRefreshing();
    void endRefreshing();
    QColor tintColor() const { return tintColor_; }
    void setTintColor(const QColor& colour);
    // A line of text under the spinner.
    QString attributedTitle() const { return title_; }
    void setAttributedTitle(const QString& title);

    // The spinner of the refresh views: twelve spokes around `centre`, the one at `phase` darkest;
    // only the first `spokes` are drawn (a spinner that grows as the content is pulled).
    static void drawSpinner(QPainter& painter, const QPointF& centre, double radius, const QColor& colour, int phase,
                            int spokes = 12);

    QRectF frameInContent(const ScrollView& scrollView) const override;
    void scrollViewDidScroll(ScrollView& sv) override;
    void scrollViewWillEndDragging(ScrollView& scrollView) override;
    void drawRect(QPainter& painter, const QRectF& rect) override;

private:
    ScrollView* scrollView() const;
    void applyInset();
    void spin(bool on);

    bool refreshing_ = false;
    double addedInset_ = 0;
    double pull_ = 0;
    QColor tintColor_ = QColor(128, 128, 128);
    QString title_;
    Ref<Timer> spinner_;
};

}  // namespace kit
