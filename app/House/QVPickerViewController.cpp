#include "House/QVPickerViewController.h"

#include "AppShell/Stores/WebsitemanagementDao.h"
#include "kit/foundation/Dispatch.h"
#include "kit/foundation/Guarded.h"
#include "kit/foundation/NotificationCenter.h"
#include "kit/ui/Animation.h"
#include "kit/ui/Window.h"

#include <algorithm>

const QString QVPickerViewController::kAreaChoiceNotification = QStringLiteral("selectorressChooseAction");
const QString QVPickerViewController::kPriceChoiceNotification = QStringLiteral("selectorpriceChooseAction");
const QString QVPickerViewController::kFeatureChoiceNotification = QStringLiteral("selectorfeatureChooseAction");
const QString QVPickerViewController::kRegionNotification = QStringLiteral("selectRegion");
const QString QVPickerViewController::kTypeNotification = QStringLiteral("selectType");

namespace {

struct Band {
    const char16_t* label;
    const char* key;
};
constexpr Band kBands[] = {
    {u"5千以下", "0-5000"},          {u"5千-6千", "5000-6000"},         {u"6千-7千", "6000-7000"},
    {u"7千-8千", "7000-8000"},       {u"8千-9千", "8000-9000"},         {u"9千-1.1万", "9000-11000"},
    {u"1.1万-1.5万", "11000-15000"}, {u"1.5万以上", "15000-999999999"},
};

void post(const QString& name, const QString& text)
{
    kit::NotificationCenter::defaultCenter().post(name, kit::Value(text));
}

}  // namespace

QStringList QVPickerViewController::priceBandLabels()
{
    QStringList labels;
    for (const Band& band : kBands)
        labels << QString::fromUtf16(band.label);
    return labels;
}

std::optional<QString> QVPickerViewController::priceKeyForBand(const QString& label)
{
    if (label == FilterColumnTable::kAnyText)
        return QString();
    for (const Band& band : kBands) {
        if (label == QString::fromUtf16(band.label))
            return QString::fromLatin1(band.key);
    }
    return std::nullopt;
}

QStringList QVPickerViewController::featureTags(int featureType)
{
    switch (featureType) {
    case 1:
        return {QStringLiteral("品牌开发商"), QStringLiteral("小户型"),     QStringLiteral("LOFT"),
                QStringLiteral("旅游地产"),   QStringLiteral("低首付"),     QStringLiteral("刚需房"),
                QStringLiteral("学区房"),     QStringLiteral("拎包入住"),   QStringLiteral("地铁房"),
                QStringLiteral("花园洋房"),   QStringLiteral("酒店式公寓"), QStringLiteral("宜居生态")};
    case 2:
        return {QStringLiteral("高回报率"),     QStringLiteral("底层沿街"), QStringLiteral("近地铁口"),
                QStringLiteral("知名商户入驻"), QStringLiteral("繁华地带"), QStringLiteral("独栋"),
                QStringLiteral("可分割两层"),   QStringLiteral("地下商铺")};
    default:
        return {QStringLiteral("中心商务区"), QStringLiteral("繁华商圈"), QStringLiteral("创业首选"),
                QStringLiteral("名企入驻"),   QStringLiteral("高回报率"), QStringLiteral("交通便利"),
                QStringLiteral("地标建筑"),   QStringLiteral("总部独栋")};
    }
}

QVPickerViewController::QVPickerViewController() = default;

QVPickerViewController::~QVPickerViewController()
{
    // The lists' views sit in this panel's view; they go with it, and their delegates with them.
    for (FilterColumnTable* list : std::initializer_list<FilterColumnTable*>{districtsTable.get(), streetsTable.get(),
                                                                             priceTable.get(), featureTable.get()}) {
        if (list && list->isViewLoaded())
            list->view()->removeFromSuperview();
    }
}

void QVPickerViewController::dismiss(std::shared_ptr<QVPickerViewController>& panel)
{
    if (!panel)
        return;
    panel->delegate = nullptr;
    panel->view()->removeFromSuperview();
    panel->view()->deleteLater();
    kit::dispatch::main([released = std::move(panel)] {});
    panel.reset();
}

void QVPickerViewController::loadView()
{
    buildQVPickerViewController(this);
}

double QVPickerViewController::screenWidth()
{
    return kit::Window::screenSize().width();
}

double QVPickerViewController::screenHeight()
{
    return kit::Window::screenSize().height();
}

void QVPickerViewController::removeListViews(std::initializer_list<FilterColumnTable*> lists)
{
    for (FilterColumnTable* list : lists) {
        if (list && list->isViewLoaded())
            list->view()->removeFromSuperview();
    }
}

void QVPickerViewController::clearMainView()
{
    if (!mainView)
        return;
    // The column lists belong to the panel; only their views leave.
    for (kit::View* subview : mainView->subviews())
        subview->removeFromSuperview();
}

void QVPickerViewController::showInMainView(FilterColumnTable* list)
{
    if (mainView && list)
        mainView->addSubview(list->view());
}

void QVPickerViewController::moveIndicator(double x, double width)
{
    if (!selectImage)
        return;
    QPointer<kit::Label> indicator = selectImage;
    kit::animate(0.1, [indicator, x, width] {
        if (indicator)
            indicator->setFrame(QRectF(x, indicator->frame().y(), width, 1));
    });
}

void QVPickerViewController::coverToBottom()
{
    kit::View* root = view();
    const kit::View* ground = root->superview();
    const double bottom = ground ? ground->bounds().height() : screenHeight();
    const QRectF frame = root->frame();
    if (bottom > frame.y())
        root->setFrame(QRectF(frame.x(), frame.y(), frame.width(), bottom - frame.y()));
    if (mainView) {
        const QRectF veil = mainView->frame();
        mainView->setFrame(QRectF(veil.x(), veil.y(), screenWidth(), std::max(0.0, root->frame().height() - veil.y())));
    }
}

double QVPickerViewController::columnHeight(qsizetype entries, double cap) const
{
    const double rows = FilterColumnTable::kRowHeight * static_cast<double>(entries + 1);
    const double room = mainView ? mainView->frame().height() : rows;
    return std::min({rows, cap, room});
}

void QVPickerViewController::initAddressData()
{
    if (addressRequested_)
        return;
    addressRequested_ = true;
    WebsitemanagementDao::readRegionsWithBusinessCircles(kit::guarded(this, [this](const kit::Value& districts) {
        addressArr = districts;
        addressLoaded_ = true;
        // The column opened before the districts arrived offered "不限" alone; now it lists them.
        if (DistrictsTable* list = districtsTable.get()) {
            const QRectF frame = list->view()->frame();
            list->view()->setFrame(
                QRectF(frame.topLeft(), QSizeF(frame.width(), columnHeight(districts.count(), kMaxListHeight))));
            list->setUpDistrictsArr(districts);
        }
    }));
}

void QVPickerViewController::createAddressPicker()
{
    view();
    const double width = screenWidth();
    removeListViews({districtsTable.get(), priceTable.get(), featureTable.get()});
    coverToBottom();
    if (districtsTable) {
        const double height = columnHeight(districtsTable->entryCount(), kMaxListHeight);
        districtsTable->view()->setFrame(QRectF(districtsTable->view()->frame().topLeft(), QSizeF(width, height)));
        clearMainView();
        showInMainView(districtsTable.get());
        moveIndicator(0, width / 3);
        return;
    }
    if (selectImage)
        selectImage->setFrame(QRectF(0, 0, width / 3, 1));
    initAddressData();
    districtsTable = std::make_shared<DistrictsTable>();
    districtsTable->view()->setFrame(QRectF(0, 0, width, columnHeight(addressArr.count(), kMaxListHeight)));
    districtsTable->delegate = this;
    districtsTable->setUpDistrictsArr(addressArr);
    showInMainView(districtsTable.get());
}

void QVPickerViewController::createPricePicker()
{
    view();
    const double width = screenWidth();
    coverToBottom();
    if (priceTable) {
        clearMainView();
        showInMainView(priceTable.get());
        moveIndicator(width / 3, width / 3);
        return;
    }
    if (selectImage)
        selectImage->setFrame(QRectF(width / 3, 0, width / 3, 1));
    removeListViews({districtsTable.get(), streetsTable.get(), featureTable.get()});
    priceArr = priceBandLabels();
    priceTable = std::make_shared<PriceTable>();
    priceTable->view()->setFrame(QRectF(0, 0, width, columnHeight(priceArr.size(), kUncapped)));
    priceTable->setPricesArr(priceArr);
    priceTable->delegate = this;
    showInMainView(priceTable.get());
}

void QVPickerViewController::createFeaturePicker()
{
    view();
    const double width = screenWidth();
    coverToBottom();
    if (featureTable) {
        clearMainView();
        showInMainView(featureTable.get());
        moveIndicator(width * 2 / 3, width / 3);
        return;
    }
    if (selectImage)
        selectImage->setFrame(QRectF(width * 2 / 3, 0, width / 3, 1));
    removeListViews({districtsTable.get(), streetsTable.get(), priceTable.get()});
    featureArr = featureTags(featureType);
    featureTable = std::make_shared<FeatureTable>();
    // Taller than the room (the residential tags on a short screen), the list scrolls.
    featureTable->view()->setFrame(QRectF(0, 0, width, columnHeight(featureArr.size(), kUncapped)));
    featureTable->setFeaturesArr(featureArr);
    featureTable->delegate = this;
    showInMainView(featureTable.get());
}

void QVPickerViewController::createAddPublicRegion(const QRectF&)
{
    view();
    const double width = screenWidth();
    removeListViews({featureTable.get()});
    coverToBottom();
    if (districtsTable) {
        clearMainView();
        showInMainView(districtsTable.get());
        districtsTable->tabletype = 1;
        moveIndicator(0, width / 2);
        return;
    }
    if (selectImage)
        selectImage->setFrame(QRectF(0, 0, width / 2, 1));
    initAddressData();
    districtsTable = std::make_shared<DistrictsTable>();
    districtsTable->view()->setFrame(QRectF(0, 0, width, columnHeight(addressArr.count(), kMaxListHeight)));
    districtsTable->delegate = this;
    districtsTable->tabletype = 1;
    districtsTable->setUpDistrictsArr(addressArr);
    showInMainView(districtsTable.get());
}

void QVPickerViewController::createAddPublicType(const QRectF&, const QStringList& data)
{
    view();
    const double width = screenWidth();
    removeListViews({districtsTable.get()});
    coverToBottom();
    if (featureTable) {
        clearMainView();
        showInMainView(featureTable.get());
        moveIndicator(width / 2, width / 2);
        return;
    }
    if (selectImage)
        selectImage->setFrame(QRectF(width / 2, 0, width / 2, 1));
    featureTable = std::make_shared<FeatureTable>();
    featureTable->view()->setFrame(QRectF(0, 0, width, columnHeight(data.size(), kMaxListHeight)));
    featureTable->setFeaturesArr(data);
    featureTable->delegate = this;
    showInMainView(featureTable.get());
}

void QVPickerViewController::didDistrictsTableSelected(const QString& text)
{
    if (districtsTable && districtsTable->tabletype == 1) {
        post(kRegionNotification, text);
        return;
    }
    if (text == FilterColumnTable::kAnyText) {
        chosenDistrict_.clear();
        areaTitle_ = text;
        post(kAreaChoiceNotification, text);
        if (streetsTable) {
            removeListViews({streetsTable.get()});
            streetsTable.reset();
        }
        return;
    }
    const kit::Value district = addressArr.at(text.toInt());
    chosenDistrict_ = district["district_name"].toString();
    const kit::Value circles = district["street_dict"].isArray() ? district["street_dict"] : kit::Value::array();
    if (!streetsTable) {
        streetsTable = std::make_shared<StreetsTable>();
        streetsTable->delegate = this;
    }
    // The district names stay visible in the column on the left; on the right the streets cover
    // the district column all the way down (a short street list shows its blank ground below its
    // rows), so the chosen district's highlight shows only in its own column.
    const double districtsHeight = districtsTable ? districtsTable->view()->frame().height() : 0;
    streetsTable->view()->setFrame(QRectF(kStreetListX, 0, screenWidth() - kStreetListX,
                                          std::max(columnHeight(circles.count(), kMaxListHeight), districtsHeight)));
    streetsTable->setUpStreetsArr(circles);
    showInMainView(streetsTable.get());
}

void QVPickerViewController::didStreetsTableSelected(const QString& text)
{
    if (text == FilterColumnTable::kAnyText)
        areaTitle_ = chosenDistrict_.isEmpty() ? text : chosenDistrict_;
    else
        areaTitle_ = text.section(QLatin1Char('-'), 1);
    post(chooseType == 1 ? kAreaChoiceNotification : kRegionNotification, text);
}

void QVPickerViewController::didPriceTableSelected(const QString& text)
{
    if (chooseType == 1)
        post(kPriceChoiceNotification, text);
}

void QVPickerViewController::didFeatureTableSelected(const QString& text)
{
    post(chooseType == 1 ? kFeatureChoiceNotification : kTypeNotification, text);
}

void QVPickerViewController::panelTouched(const QPointF& inPanel)
{
    if (streetsTable && streetsTable->isViewLoaded()) {
        kit::View* streets = streetsTable->view();
        if (streets->superview() && streets->convertRectToView(streets->bounds(), view()).contains(inPanel))
            return;
    }
    touchedOutsideLists();
}

void QVPickerViewController::touchedOutsideLists()
{
    if (delegate)
        delegate->touchRemoveQVCityPicker();
}
