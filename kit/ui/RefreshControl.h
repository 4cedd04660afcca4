#pragma once

#include "Control.h"
#include "ScrollView.h"
#include "kit/foundation/Timer.h"

class QWidget;

namespace kit {

// The turning of the refresh views' spinner: while on, it redraws its view at the spinner's pace,
// and phase() says which spoke is drawn darkest now (the same for every spinner).
class RefreshSpinner {
public:
    static constexpr double kInterval = 1.0 / 12.0;

    RefreshSpinner() = default;
    ~RefreshSpinner() { stop(); }
    RefreshSpinner(const RefreshSpinner&) = delete;
    RefreshSpinner& operator=(const RefreshSpinner&) = delete;

    void start(QWidget* view);
    void stop();
    static int phase();

private:
    Ref<Timer> timer_;
};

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

    bool refreshing_ = false;
    double addedInset_ = 0;
    double pull_ = 0;
    QColor tintColor_ = QColor(128, 128, 128);
    QString title_;
    RefreshSpinner spinner_;
};

}  // namespace kit
