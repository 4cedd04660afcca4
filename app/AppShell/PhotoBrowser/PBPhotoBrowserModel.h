#pragma once

#include <QRectF>
#include <QSizeF>
#include <QString>

#include <algorithm>
#include <cstddef>
#include <optional>
#include <vector>

// The arithmetic of the photo browser, apart from its views: which pages the pager shows, which
// page a scroll position means, where a page sits, how a picture is fitted and how far it zooms,
// the tool bar's position text and which group button is lit. Everything here is a pure function
// of its arguments, so the numbers can be checked without a window.
class PBPhotoBrowserModel {
public:
    // Pages sit 10 points apart on each side inside pager pages 20 points wider than the screen.
    static constexpr double kPagePadding = 10;
    // A page's tag is this plus the index of the photo it shows.
    static constexpr int kPageTagBase = 1000;
    // Released pages kept for reuse.
    static constexpr std::size_t kMaxReusablePages = 2;
    // A group button's tag is this plus the group's index.
    static constexpr int kGroupTagBase = 100;
    static constexpr double kGroupButtonWidth = 60;

    struct PageRange {
        int first = 0;
        int last = -1;
        bool isEmpty() const { return last < first; }
        bool contains(int index) const { return index >= first && index <= last; }
        bool operator==(const PageRange&) const = default;
    };

    // The photos the pager's visible bounds (left edge and width, the width being the pager's
    // page width) reach by more than the padding, clamped to the photos there are.
    static PageRange visiblePages(double left, double width, int count);

    // What to do to go from the pages shown now (by photo index) to those of `range`: the pages
    // to release, and the indices that need a page.
    struct PagePlan {
        std::vector<int> release;
        std::vector<int> place;
    };
    static PagePlan planPages(const std::vector<int>& shown, const PageRange& range);

    // The photo at a pager offset: truncated towards zero, never below 0.
    static int currentIndex(double offsetX, double pagerWidth);
    // Where page `index` sits in the pager's content.
    static QRectF pageFrame(int index, double pagerWidth, double top, double pagerHeight);
    static double contentWidth(double pagerWidth, int count) { return pagerWidth * std::max(count, 0); }
    // The photos to fetch ahead when page `index` is placed.
    static std::vector<int> neighbours(int index, int count);

    // A picture fitted to a page: laid out at the page width with its height in proportion,
    // centred vertically when it is shorter than the page, at the top otherwise; it zooms out to
    // the page width (never above 1) and in to 2 ÷ the screen's scale.
    struct Fit {
        double minimumZoomScale = 1;
        double maximumZoomScale = 1;
        QSizeF contentSize;
        QRectF imageFrame;
    };
    // Nothing for a picture without a size.
    static std::optional<Fit> fit(const QSizeF& pageSize, const QSizeF& imageSize, double screenScale);

    // "3 / 10": the position counted from 1, and the number of photos.
    static QString indexText(int index, int count);

    // The group whose pictures include position `index` of the groups' pictures laid end to end,
    // or -1 when the position lies past them all.
    static int groupAtIndex(const std::vector<int>& groupSizes, int index);
    // The group button to light: the chosen group while the pages show one group alone (every
    // page belongs to it), else the group of the photo on screen.
    static int highlightedGroup(const std::vector<int>& groupSizes, int index, int chosenGroup);

    // A group entry's picture address: the server's picture base joined to the entry as text.
    static QString pictureAddress(const QString& base, const QString& entry);
};

// Released pages waiting to be used again: at most `capacity` are kept. put() answers the pages
// that no longer fit, for the caller to dispose of.
template <class Page>
class PBReusePool {
public:
    explicit PBReusePool(std::size_t capacity = PBPhotoBrowserModel::kMaxReusablePages) : capacity_(capacity) {}

    std::vector<Page> put(Page page)
    {
        pages_.push_back(page);
        std::vector<Page> discarded;
        while (pages_.size() > capacity_) {
            discarded.push_back(pages_.front());
            pages_.erase(pages_.begin());
        }
        return discarded;
    }
    std::optional<Page> take()
    {
        if (pages_.empty())
            return std::nullopt;
        Page page = pages_.back();
        pages_.pop_back();
        return page;
    }
    std::vector<Page> takeAll()
    {
        std::vector<Page> all;
        all.swap(pages_);
        return all;
    }
    std::size_t size() const { return pages_.size(); }
    bool empty() const { return pages_.empty(); }

private:
    std::size_t capacity_;
    std::vector<Page> pages_;
};
