#pragma once

#include "AppShell/Widgets/StrikeThroughLabel.h"
#include "kit/foundation/Value.h"
#include "kit/ui/Button.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/Label.h"
#include "kit/ui/TableView.h"
#include "kit/ui/TableViewCell.h"

#include <QPointer>

#include <functional>
#include <optional>

// The three rows of the offer list. Each fill sets everything anew, so a row reused for another
// offer keeps nothing of the one before.

// The picture of an offer row: on Wi-Fi, or with pictures shown everywhere, the picture kept in
// the offers' picture folder, else the one downloaded (and kept for next time); otherwise only
// the placeholder.
void showOfferPicture(kit::ImageView* view, const kit::Value& imgurl);

// A coupon: picture, project with the counts sold and left, the offer's name, its last day and a
// buy button (the list binds it).
class FavorableTableViewCell : public kit::TableViewCell {
    Q_OBJECT

public:
    static const QString kReuseIdentifier;  // "PreferentialCellIdentifier"
    static constexpr double kRowHeight = 265;

    explicit FavorableTableViewCell(const QString& reuseIdentifier = kReuseIdentifier);

    void setDataDic(const kit::Value& row) { dataDic = row; }
    void initViewWithData();

    kit::Value dataDic;
    QPointer<kit::Label> label_title;
    QPointer<kit::Label> label_end_time;
    QPointer<kit::Label> label_name;
    QPointer<kit::ImageView> img_content;
    QPointer<kit::Button> btn_buy;
};

// A group purchase: picture, project, the offer's name, the sign-up deadline and the number of
// people signed up. The list fills it.
class GroupAndFavorableTableViewCell : public kit::TableViewCell {
    Q_OBJECT

public:
    static const QString kReuseIdentifier;  // "GroupCellIdentifier"
    static constexpr double kRowHeight = 292;

    explicit GroupAndFavorableTableViewCell(const QString& reuseIdentifier = kReuseIdentifier);

    void fill(const kit::Value& row);

    QPointer<kit::Label> label_title;
    QPointer<kit::Button> label_end_time;
    QPointer<kit::Label> label_name;
    QPointer<kit::Label> label_person_count;
    QPointer<kit::ImageView> img_content;
};

// A part of the flash-sale row that the row's content view paints: the view that holds the
// part's text or picture, and whether the row shows it. The view is kept hidden and never paints
// itself; it lays out, caches and draws what it holds as it would on screen when the content
// view asks it to, at its frame (in the content view, or in `view_time` for the countdown's
// boxes). So a row is painted by one view, not by one per text.
struct OfferRowPart {
    QPointer<kit::View> view;
    bool hidden = false;
    bool isHidden() const { return hidden; }
};

// A text part of the flash-sale row.
struct OfferRowText : OfferRowPart {
    kit::Label* label() const { return static_cast<kit::Label*>(view.data()); }
    QString text() const { return view ? label()->text() : QString(); }
};

// The flash-sale row's white card: it paints the row's parts itself, in one pass.
class OfferRowCanvas : public kit::View {
    Q_OBJECT

public:
    using kit::View::View;

    // Paints the parts that meet the exposed rectangle, in the view's coordinates.
    std::function<void(QPainter& painter, const QRectF& exposed)> paintParts;

    void drawRect(QPainter& painter, const QRectF& rect) override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QRectF exposed_;
};

// A flash sale: picture, project with "秒杀倒计时" while it runs, the offer's name, both prices,
// and the countdown (days, then hours, minutes and seconds) or the line saying it has ended.
// The picture is a view of its own (the picture loader fills it); everything else is painted by
// the card.
class SecondKillCell : public kit::TableViewCell {
    Q_OBJECT

public:
    static const QString kReuseIdentifier;  // "seckillCellIdentifier"
    static constexpr double kRowHeight = 270;

    explicit SecondKillCell(const QString& reuseIdentifier = kReuseIdentifier);

    // Fills the whole row, picture included.
    void initCellViewWithDic(const kit::Value& row);
    // What a second changes: the countdown, its visibility and the heading. The list's tick calls
    // only this, so a tick neither reloads the table nor asks for pictures again, and only the
    // parts that changed are painted again.
    void updateCountdown(const kit::Value& row);

    OfferRowText label_title;
    OfferRowPart img_time_icon;
    OfferRowText label_day;
    OfferRowPart view_time;
    OfferRowText label_hour;
    OfferRowText label_minute;
    OfferRowText label_second;
    OfferRowText label_endTime;
    OfferRowText label_txt_show;
    OfferRowText label_name;
    OfferRowText label_market_price;  // a StrikeThroughLabel
    OfferRowText label_sale_price;
    QPointer<kit::ImageView> imgView_img;
    QPointer<OfferRowCanvas> content_view;

private:
    void paintParts(QPainter& painter, const QRectF& exposed);
    // The card below the photo without the countdown's digits: what stays as it is from one
    // second to the next.
    QRectF stillRect() const;
    void paintStill(QPainter& painter, const QRectF& exposed) const;
    void paintDigits(QPainter& painter, const QRectF& exposed) const;
    // Where a part lies in the card.
    QRectF rectOf(const OfferRowPart& part) const;
    // One of the countdown's hour, minute and second boxes.
    bool isDigits(const kit::View* view) const;
    // Sets a part's text and visibility, marking what changed to be painted again.
    void showPart(OfferRowText& part, const QString& text, bool shown);
    void showPart(OfferRowPart& part, bool shown);
    void placePart(OfferRowPart& part, double x);
    void repaintPart(const OfferRowPart& part);
    void stillChanged();
    // The bands of rows of a picture with anything but `ground` in them, each as narrow as its ink.
    static std::vector<QRect> inkedBands(const QImage& image, QRgb ground);
    void drawStill(QPainter& painter, const QPointF& corner) const;

    // What the heading and the days shown were made of: the row (shared with the list, which
    // steps it in place) and whether its sale ran; the server's days.
    kit::Value headingRow_;
    bool headingRunning_ = false;
    std::optional<kit::Value> dayShown_;
    // The still parts as last drawn, once they were painted twice alike: a row on screen then
    // costs a copy of them and its digits at each second. A row only passed by is drawn part by
    // part, and keeps no picture.
    QImage still_;
    std::vector<QRect> stillInk_;
    QTransform stillScale_;
    QPointF stillPhase_;
    int stillPaints_ = 0;
};

// Paints one part of an offer row as the part's view would paint itself (its background, its
// rounded corners' clip and, unless left out, its content), at `origin` plus its frame.
void drawOfferRowPart(QPainter& painter, kit::View* view, const QPointF& origin, bool content = true);

// The layouts of the three rows.
void buildFavorableTableViewCell(FavorableTableViewCell* cell);
void buildGroupAndFavorableTableViewCell(GroupAndFavorableTableViewCell* cell);
void buildSecondKillCell(SecondKillCell* cell);
