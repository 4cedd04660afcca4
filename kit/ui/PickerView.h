#pragma once

#include "View.h"
#include "Tween.h"

#include <QFont>

#include <map>
#include <vector>

namespace kit {

class PickerView;

// Where the picker's components and rows come from.
class PickerViewDataSource {
public:
    virtual ~PickerViewDataSource() = default;
    virtual int numberOfComponentsInPickerView(PickerView&) = 0;
    virtual int numberOfRowsInComponent(PickerView&, int component) = 0;
};

// How rows look and what the picker tells. A row shows viewForRow when the delegate gives one
// (it may reuse `reusingView`, a view of a row that scrolled away), else titleForRow.
class PickerViewDelegate {
public:
    virtual ~PickerViewDelegate() = default;
    // 0: the components share the width left over.
    virtual double widthForComponent(PickerView&, int /*component*/) { return 0; }
    // 0: the standard 32 points.
    virtual double rowHeightForComponent(PickerView&, int /*component*/) { return 0; }
    virtual QString titleForRow(PickerView&, int /*row*/, int /*component*/) { return QString(); }
    virtual View* viewForRow(PickerView&, int /*row*/, int /*component*/, View* /*reusingView*/) { return nullptr; }
    // A person settled the wheel on a new row (selectRow() from code does not tell).
    virtual void didSelectRow(PickerView&, int /*row*/, int /*component*/) {}
};

// Spinning wheels of rows, one per component, with the chosen row of each in the band across the
// middle. A person drags a wheel (it glides on and settles on a row), turns it with the mouse
// wheel, or taps a row above or below the band to bring it there; settling on a new row tells the
// delegate. Gliding and settling run on the process clock.
class PickerView : public View {
    Q_OBJECT

public:
    static constexpr double kHeight = 216;
    static constexpr double kDefaultRowHeight = 32;
    static constexpr double kSettleDuration = 0.3;

    explicit PickerView(const QRectF& frame = QRectF());
    ~PickerView() override;

    // Not retained.
    PickerViewDataSource* dataSource() const { return dataSource_; }
    void setDataSource(PickerViewDataSource* dataSource);
    PickerViewDelegate* delegate() const { return delegate_; }
    void setDelegate(PickerViewDelegate* delegate);

    int numberOfComponents() const { return static_cast<int>(components_.size()); }
    int numberOfRowsInComponent(int index) const;
    QSizeF rowSizeForComponent(int index) const;
    void reloadAllComponents();
    void reloadComponent(int index);

    // -1 when the component has no rows.
    int selectedRowInComponent(int index) const;
    void selectRow(int row, int index, bool animated);
    // The view showing a row now (rows drawn from titles have none).
    View* viewForRow(int row, int index) const;
    // Where a row is drawn now, in the picker's coordinates (the band for the chosen row).
    QRectF rectForRow(int row, int index) const;
    bool showsSelectionIndicator = true;
    QFont font() const { return font_; }
    void setFont(const QFont& font);

    QSizeF sizeThatFits(const QSizeF& size) const override;
    void layoutSubviews() override;
    void drawRect(QPainter& painter, const QRectF& rect) override;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override { mousePressEvent(event); }
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    struct Component {
        int rows = 0;
        double rowHeight = kDefaultRowHeight;
        double x = 0;
        double width = 0;
        double offset = 0;  // 0: row 0 in the band; rowHeight: row 1; ...
        int selected = -1;
        Tween glide;  // a settle under way
        View* column = nullptr;  // holds the row views, clipped to the component
        std::map<int, View*> rowViews;
        std::vector<View*> reusable;
        double wheelRemainder = 0;
    };

    void rebuild();
    void layoutComponents();
    void placeRowViews(int index);
    void settle(int index, int row, bool animated, bool tell);
    double bandCenter() const { return frame().height() / 2; }
    int componentAt(double x) const;
    Component* component(int index);
    const Component* component(int index) const;

    PickerViewDataSource* dataSource_ = nullptr;
    PickerViewDelegate* delegate_ = nullptr;
    std::vector<Component> components_;
    QFont font_;

    // The drag under way.
    int dragComponent_ = -1;
    double dragStartY_ = 0;
    double dragStartOffset_ = 0;
    double lastY_ = 0;
    double lastTime_ = 0;
    double velocity_ = 0;
    bool dragMoved_ = false;
};

}  // namespace kit
