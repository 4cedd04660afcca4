// The two unit-type rows of the personal pages: a commented unit type and a favourite one.
#include "MarksHouseHtypeCell.h"
#include "UnitTypeStrip.h"
#include "houseTypeCell.h"
#include "AppShell/AppStyle.h"
#include "AppShell/CellText.h"
#include "kit/ui/Font.h"
#include "kit/ui/ImageViewLoading.h"

#include <QUrl>

const QString houseTypeCell::kReuseIdentifier = QStringLiteral("houseTypeCell");
const QString MarksHouseHtypeCell::kReuseIdentifier = QStringLiteral("MarksHouseHtypeCell");

namespace {

using Rule = CellText::EmptyRule;

// Adds the label to its parent and hands it back: the builders below keep the pointer for texts
// that loadDatas() fills and drop it for fixed captions.
kit::Label* label(kit::View* parent, const QRectF& frame, double size, const QColor& colour,
                  const QString& text = QString())
{
    auto* view = new kit::Label(frame);
    view->setFont(kit::Font::system(size));
    view->setTextColor(colour);
    view->setBackgroundColor(AppStyle::Colour::clear);
    view->setText(text);
    parent->addSubview(view);
    return view;
}

kit::ImageView* picture(kit::View* parent, const QRectF& frame)
{
    auto* view = new kit::ImageView(frame);
    // Filling keeps the picture's proportions and lets it overflow the frame, so it needs the
    // clipping below: a 200 by 100 picture in a 100 by 80 frame becomes 160 wide, and 60 of that
    // is cut.
    view->setContentMode(kit::View::ContentMode::ScaleAspectFill);
    view->setClipsToBounds(true);
    parent->addSubview(view);
    return view;
}

// The picture of a path, or the placeholder alone for an empty one (which also stops the load a
// reused row may still have under way).
void showPicture(kit::ImageView* view, const kit::Value& path, const QString& placeholder, Rule rule)
{
    if (!view)
        return;
    const QString text = CellText::changeString(path, QString(), QString(), rule);
    const QString address = text.isEmpty() ? QString() : UnitTypeStrip::pictureAddress(text);
    kit::setImageWithURL(view, address.isEmpty() ? QUrl() : QUrl(address), kit::Image::named(placeholder));
}

void setText(kit::Label* label, const QString& text)
{
    if (label)
        label->setText(text);
}

}  // namespace

// houseTypeCell

void buildhouseTypeCell(houseTypeCell* cell)
{
    // The frames are fixed for a row 320 wide. The lowest ones end at 90, picture and discount
    // line alike, so kRowHeight has to leave at least that.
    cell->setFrame(QRectF(0, 0, 320, houseTypeCell::kRowHeight));
    cell->setBackgroundColor(AppStyle::Colour::white);
    kit::View* c = cell->contentView();
    cell->iamge = picture(c, QRectF(10, 10, 100, 80));
    cell->name = label(c, QRectF(120, 8, 110, 20), 15, AppStyle::Colour::title);
    cell->apartmenttype = label(c, QRectF(230, 8, 80, 20), 13, AppStyle::Colour::muted);
    cell->apartmenttype->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The captions reach two points into the value beside them (120 + 34 against 152); the labels'
    // clear backgrounds keep that overlap from painting over text.
    label(c, QRectF(120, 32, 34, 18), 12, AppStyle::Colour::muted, QStringLiteral("套内"));
    cell->area = label(c, QRectF(152, 32, 66, 18), 12, AppStyle::Colour::body);
    label(c, QRectF(220, 32, 34, 18), 12, AppStyle::Colour::muted, QStringLiteral("建面"));
    cell->buildingarea = label(c, QRectF(252, 32, 66, 18), 12, AppStyle::Colour::body);
    label(c, QRectF(120, 52, 34, 18), 12, AppStyle::Colour::muted, QStringLiteral("均价"));
    cell->avgprice = label(c, QRectF(152, 52, 160, 18), 12, AppStyle::Colour::price);
    cell->allfund = label(c, QRectF(120, 72, 90, 18), 12, AppStyle::Colour::orange);
    cell->mortgage = label(c, QRectF(210, 72, 100, 18), 12, AppStyle::Colour::orange);
}

// The constructor makes no content views; they come from the build function, so a cell meant to be
// filled has to be obtained here or built separately.
houseTypeCell* houseTypeCell::loadFromNib(const QString& reuseIdentifier)
{
    auto* cell = new houseTypeCell(reuseIdentifier);
    buildhouseTypeCell(cell);
    return cell;
}

houseTypeCell::houseTypeCell(const QString& reuseIdentifier) : kit::TableViewCell(Style::Default, reuseIdentifier) {}

// Fixes the empty rule for this row. loadDatas() passes the same rule for the picture, so texts
// and path are judged alike; a change here belongs there too.
QString houseTypeCell::changeString(const kit::Value& value, const QString& AddString1, const QString& AddString2)
{
    return CellText::changeString(value, AddString1, AddString2, Rule::AlsoNullWord);
}

QString houseTypeCell::changeString_AddPrdfix_AddSuffix(const kit::Value& value, const QString& AddPrdfix,
                                                        const QString& AddSuffix)
{
    return CellText::changeString_AddPrdfix_AddSuffix(value, AddPrdfix, AddSuffix, Rule::AlsoNullWord);
}

void houseTypeCell::loadDatas(const kit::Value& data)
{
    // Anything but a dictionary is read as an empty one. The fields are then still written, so a
    // reused row does not keep the previous unit type's values.
    const kit::Value dic = data.isDictionary() ? data : kit::Value::dictionary();
    const auto text = [&](const char* key) { return changeString(dic[key], QString(), QString()); };
    // A figure counts when it has a text whose leading integer is not 0.
    const auto present = [&](const char* key) {
        // The number is only the test; what is shown is the original text, so "98.5" passes as 98
        // and appears as "98.5m²", while "0" gives the waiting text.
        const QString value = text(key);
        return !value.isEmpty() && kit::Value(value).intValue() != 0;
    };
    const auto figure = [&](const char* key, const QString& unit) {
        return present(key) ? text(key) + unit : QStringLiteral(" 待定");
    };
    // "98" under 按揭 becomes "按揭98%". A text that does not count is passed on without name or
    // percent sign, so an empty one empties the label.
    const auto discount = [&](const char* key, const QString& name) {
        return present(key) ? name + text(key) + QStringLiteral("%") : text(key);
    };

    showPicture(iamge, dic["iamge"], QStringLiteral("default_img_640x320"), Rule::AlsoNullWord);
    setText(name, text("name"));
    setText(apartmenttype, text("apartmenttype"));
    setText(area, figure("area", QStringLiteral("m²")));
    setText(buildingarea, figure("buildingarea", QStringLiteral("m²")));
    setText(avgprice, figure("avgprice", QStringLiteral("元/m²")));
    setText(allfund, discount("allfund", QStringLiteral("全款")));
    setText(mortgage, discount("mortgage", QStringLiteral("按揭")));
}

// MarksHouseHtypeCell

void buildMarksHouseHtypeCell(MarksHouseHtypeCell* cell)
{
    // One line more than the commented row: it sits under the picture, which ends at 95, and runs
    // from 98 to 116, so kRowHeight must cover that.
    cell->setFrame(QRectF(0, 0, 320, MarksHouseHtypeCell::kRowHeight));
    cell->setBackgroundColor(AppStyle::Colour::white);
    kit::View* c = cell->contentView();
    cell->picImage = picture(c, QRectF(10, 10, 100, 85));
    cell->nameLab = label(c, QRectF(120, 8, 120, 20), 15, AppStyle::Colour::title);
    cell->priceLab = label(c, QRectF(220, 8, 90, 20), 13, AppStyle::Colour::price);
    cell->priceLab->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label(c, QRectF(120, 32, 34, 18), 12, AppStyle::Colour::muted, QStringLiteral("建面"));
    cell->built_areaLab = label(c, QRectF(152, 32, 66, 18), 12, AppStyle::Colour::body);
    label(c, QRectF(220, 32, 34, 18), 12, AppStyle::Colour::muted, QStringLiteral("套内"));
    cell->get_areaLab = label(c, QRectF(252, 32, 66, 18), 12, AppStyle::Colour::body);
    cell->spreadLab = label(c, QRectF(120, 52, 190, 18), 12, AppStyle::Colour::body);
    cell->full_payment_discountLab = label(c, QRectF(120, 72, 90, 18), 12, AppStyle::Colour::orange);
    cell->mortgage_discountLab = label(c, QRectF(210, 72, 100, 18), 12, AppStyle::Colour::orange);
    cell->money_discountLab = label(c, QRectF(10, 98, 300, 18), 12, AppStyle::Colour::orange);
}

MarksHouseHtypeCell* MarksHouseHtypeCell::loadFromNib(const QString& reuseIdentifier)
{
    auto* cell = new MarksHouseHtypeCell(reuseIdentifier);
    buildMarksHouseHtypeCell(cell);
    return cell;
}

MarksHouseHtypeCell::MarksHouseHtypeCell(const QString& reuseIdentifier)
    : kit::TableViewCell(Style::Default, reuseIdentifier)
{
}

// Names no empty rule, so CellText's default applies here, while houseTypeCell asks for
// AlsoNullWord.
QString MarksHouseHtypeCell::changeString(const kit::Value& value, const QString& AddString1,
                                          const QString& AddString2)
{
    return CellText::changeString(value, AddString1, AddString2);
}

QString MarksHouseHtypeCell::changeString_AddPrdfix_AddSuffix(const kit::Value& value, const QString& AddPrdfix,
                                                              const QString& AddSuffix)
{
    return CellText::changeString_AddPrdfix_AddSuffix(value, AddPrdfix, AddSuffix);
}

// The keys differ from the commented row's: the built area is buildarea here and buildingarea
// there, the price tprice against avgprice, the picture imgurl against iamge. One dictionary does
// not serve both rows.
void MarksHouseHtypeCell::loadDatas(const kit::Value& data)
{
    const kit::Value dic = data.isDictionary() ? data : kit::Value::dictionary();
    const auto text = [&](const char* key) { return changeString(dic[key], QString(), QString()); };
    // Unlike the commented row, a discount of 0 is shown: only an empty text leaves it out.
    const auto discount = [&](const char* key, const QString& name, const QString& tail) {
        // Name, percent sign and tail stand or fall with the text, so a missing discount leaves no
        // stray "%" or gap in the joined line.
        return text(key).isEmpty() ? QString() : name + text(key) + QStringLiteral("%") + tail;
    };
    const QString price = text("tprice");
    const QString blanks = QStringLiteral("    ");

    setText(nameLab, text("title"));
    // Same test as the commented row's figures: "12800" shows as "12800元/m²", an empty text or "0"
    // as 待定.
    setText(priceLab, !price.isEmpty() && kit::Value(price).intValue() != 0 ? price + QStringLiteral("元/m²")
                                                                          : QStringLiteral("待定"));
    // The unit goes first and the 暂无统计 wording second. Neither area is tested for 0 here, unlike
    // the price.
    setText(built_areaLab, changeString_AddPrdfix_AddSuffix(dic["buildarea"], QStringLiteral("m²"),
                                                            QStringLiteral("暂无统计")));
    setText(get_areaLab, changeString_AddPrdfix_AddSuffix(dic["area"], QStringLiteral("m²"), QStringLiteral("暂无统计")));
    setText(spreadLab, text("roomtype"));
    setText(mortgage_discountLab, discount("mortgage", QStringLiteral("按揭"), QString()));
    setText(full_payment_discountLab, discount("allfund", QStringLiteral("全款"), QString()));
    // Each part brings its own trailing blanks, so parts can drop out freely: 98 for allfund, none
    // for mortgage and 95 for staging give 全款98% and 分期95%, four blanks after each, then the
    // favorable text.
    setText(money_discountLab, discount("allfund", QStringLiteral("全款"), blanks) +
                                   discount("mortgage", QStringLiteral("按揭"), blanks) +
                                   discount("staging", QStringLiteral("分期"), blanks) + text("favorable"));
    showPicture(picImage, dic["imgurl"], QStringLiteral("default_img_220x180"), Rule::Standard);
}
