#pragma once

#include <QString>
#include <QStringList>

#include <vector>

// The full-screen picture pager apart from its widgets: each page's picture address, the page it
// opens on, the counter's text and how far a pinch has stretched each page.
class HouseImageViewControllerModel {
public:
    // Picture paths on the server, in page order; every page starts unstretched.
    void setImageUrls(const QStringList& value);
    const QStringList& imageUrls() const { return imageUrls_; }
    void setSelectedIndex(int value) { selectedIndex_ = value; }
    int selectedIndex() const { return selectedIndex_; }

    int pageCount() const { return static_cast<int>(imageUrls_.size()); }
    // The server root without its final "/" and the page's path.
    QString pictureAddress(int index) const;
    // The page the pager opens on: the chosen one, kept within the pages.
    int firstPage() const;
    // "page/pages", the page counted from 1.
    QString counterText(int page) const;
    // The page (from 1) a pager of pages `width` wide shows at `offset`.
    static int pageAt(double offset, double width);

    // A pinch on page `index` at the recognizer's `scale`: the page's picture stretches along its
    // height by the change since the pinch's last step. Answers whether the page is one of the
    // pager's. An ended pinch starts the next one from 1.
    bool pinched(int index, double scale);
    void pinchEnded() { lastScale_ = 1; }
    double lastScale() const { return lastScale_; }
    double verticalScale(int index) const;

private:
    QStringList imageUrls_;
    int selectedIndex_ = 0;
    double lastScale_ = 1;
    std::vector<double> scales_;
};
