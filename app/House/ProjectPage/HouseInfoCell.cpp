/*
 * Lays out a project's summary cell in code and fills it from a dictionary. loadFromNib() is the
 * way to a usable cell: it constructs one and has buildHouseInfoCell() create the labels and store
 * them in the cell's fields. loadDatas() can then run again for each new project, changing only
 * texts and the visibility of the price unit.
 */
#include "House/ProjectPage/HouseInfoCell.h"
#include "AppShell/Style/Page.h"
#include "House/ProjectPage/ProjectPageStyle.h"

#include "AppShell/Style/AppStyle.h"
#include "AppShell/Helpers/CellText.h"
#include "AppShell/Stores/UserDefaults.h"
#include "House/ProjectPage/ProjectPageText.h"

HouseInfoCell* HouseInfoCell::loadFromNib(const QString& reuseIdentifier)
{
    auto* cell = new HouseInfoCell(reuseIdentifier);
    buildHouseInfoCell(cell);
    return cell;
}

// Creates no labels itself; they come from buildHouseInfoCell().
HouseInfoCell::HouseInfoCell(const QString& reuseIdentifier)
    : kit::TableViewCell(kit::TableViewCell::Style::Default, reuseIdentifier)
{
}

void HouseInfoCell::loadDatas(const kit::Value& dictionary)
{
    // Without a dictionary the cell keeps the texts it had.
    if (dictionary.isNothing())
        return;
    // The whole dictionary is handed over under the key "title", not just the project's name.
    UserDefaults::writeUserDefaultObjectValue(dictionary, QStringLiteral("title"));
    // A label that is not there is skipped, so a partly built cell can still be filled.
    auto put = [&dictionary](kit::Label* label, const char* key) {
        if (label)
            label->setText(CellText::changeString(dictionary[QString::fromLatin1(key)]));
    };
    put(title, "title");
    put(openingtimeLab, "openingtime");
    put(submittimeLab, "submittime");
    put(addressLab, "address");
    put(trafficLab, "traffic");
    put(allfundLab, "allfund");
    put(mortgageLab, "mortgage");
    put(favorableLab, "favorable");
    put(label_staging, "staging");
    const kit::Value price = dictionary[QStringLiteral("averageprive")];
    // One answer decides both the price text and its unit, so "待定" never appears with "元/㎡" after
    // it.
    const bool fixed = projectpage::hasPrice(price);
    if (averagepriveLab)
        averagepriveLab->setText(fixed ? projectpage::price(price) : QStringLiteral("待定"));
    // Set in both cases, because a reused cell may have had its unit hidden by the project before.
    if (yuanLab)
        yuanLab->setHidden(!fixed);
}

void buildHouseInfoCell(HouseInfoCell* cell)
{
    const double width = AppStyle::Page::frame().width();
    // The last row ends at 166 + 20 = 186, which leaves 14 below it.
    cell->setFrame(QRectF(0, 0, width, 200));
    cell->setBackgroundColor(AppStyle::Colour::white);
    kit::View* content = cell->contentView();
    auto make = [content](const QRectF& frame, const QFont& font, const QColor& colour) {
        return AppStyle::label(content, frame, {font, colour});
    };
    const QFont value = ProjectPageStyle::rowDetail().font;
    // Captions are not stored in the cell, as their text does not change after this.
    auto caption = [&](double x, double y, const QString& text) {
        AppStyle::label(content, QRectF(x, y, 60, 20), ProjectPageStyle::rowDetail(), text);
    };
    cell->title = make(QRectF(15, 8, width - 30, 24), AppStyle::Font::articleTitle(), AppStyle::Colour::title);
    caption(15, 38, QStringLiteral("均价:"));
    cell->averagepriveLab =
        make(QRectF(60, 36, 80, 24), ProjectPageStyle::averagePrice().font, ProjectPageStyle::averagePrice().colour);
    // Starts where the price label ends, 60 + 80 = 140. Its text is set here once, and loadDatas()
    // only shows or hides it.
    cell->yuanLab = make(QRectF(140, 38, 50, 20), AppStyle::Font::caption(), AppStyle::Colour::detail);
    cell->yuanLab->setText(QStringLiteral("元/㎡"));
    caption(15, 64, QStringLiteral("开盘:"));
    cell->openingtimeLab = make(QRectF(60, 64, 90, 20), value, AppStyle::Colour::body);
    caption(160, 64, QStringLiteral("交房:"));
    cell->submittimeLab = make(QRectF(205, 64, 100, 20), value, AppStyle::Colour::body);
    caption(15, 88, QStringLiteral("地址:"));
    // The width leaves 60 for the caption on the left and a margin of 15 on the right.
    cell->addressLab = make(QRectF(60, 88, width - 75, 20), value, AppStyle::Colour::body);
    caption(15, 112, QStringLiteral("交通:"));
    cell->trafficLab = make(QRectF(60, 112, width - 75, 20), value, AppStyle::Colour::body);
    caption(15, 140, QStringLiteral("全款:"));
    // The three payment values sit 90 apart, at 55, 145 and 235, each 40 after its caption's
    // start.
    cell->allfundLab = make(QRectF(55, 140, 40, 20), value, AppStyle::Colour::orange);
    caption(105, 140, QStringLiteral("按揭:"));
    cell->mortgageLab = make(QRectF(145, 140, 40, 20), value, AppStyle::Colour::orange);
    caption(195, 140, QStringLiteral("分期:"));
    cell->label_staging = make(QRectF(235, 140, 40, 20), value, AppStyle::Colour::orange);
    cell->favorableLab = make(QRectF(15, 166, width - 30, 20), value, AppStyle::Colour::price);
}
