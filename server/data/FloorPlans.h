#pragma once

#include <QRectF>
#include <QString>

#include <vector>

namespace quvan::server {

// One room of a drawn plan, in the plan's unit square.
struct FloorPlanRoom {
    QString name;  // "主卧", "卫生间", "营业区"
    QRectF unit;
};

// What a floor-plan picture shows: a layout and an area, which its title states. A unit type
// shows the picture of its own layout and takes its area from it, so the picture and the unit
// type's text never disagree.
struct FloorPlan {
    int number = 0;  // the picture's number under "upload/housetype/"
    int htype = 1;  // 1 a home, 2 a shop, 3 an office
    int rooms = 0;  // bedrooms and studies (室) of a home; 0 for shops and offices
    QString layout;  // a home's "五室两厅三卫"; a shop's or an office's layout ("转角铺", "整层")
    double area = 0;  // m², to one decimal

    // The line over the plan: "五室两厅三卫  建面约209.8㎡", "转角铺  面积约85.5㎡".
    QString title() const;
    // The rooms the picture draws: a home has as many bedrooms and studies as `rooms`, and the
    // halls (客厅, 餐厅) and bathrooms its layout names.
    const std::vector<FloorPlanRoom>& parts() const;
};

// The floor-plan pictures the seed draws, numbered from 1: several areas for every home of one to
// five bedrooms and for every shop and office layout the projects use.
class FloorPlans {
public:
    // Plans per home size (bedrooms) and per shop or office layout.
    static constexpr int kPerHomeSize = 6;
    static constexpr int kPerCommercialLayout = 2;

    static const std::vector<FloorPlan>& all();
    // The plan of picture `number`, or nothing.
    static const FloorPlan* numbered(int number);
    // The plans of a home with `rooms` bedrooms (1 to 5), in ascending area.
    static std::vector<const FloorPlan*> ofHome(int rooms);
    // The plans of a shop (htype 2) or office (htype 3) layout, in ascending area.
    static std::vector<const FloorPlan*> ofLayout(int htype, const QString& layout);
    // A home's layout text: bedrooms, halls and bathrooms in Chinese numerals ("三室两厅两卫").
    static QString homeLayout(int rooms);
    // 0 to 6 in the numerals a layout uses ("两", not "二"); other numbers in digits.
    static QString chineseNumber(int n);
};

}  // namespace quvan::server
