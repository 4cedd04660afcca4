#pragma once

#include "QVHttpClientDlegate.h"
#include "kit/foundation/Guarded.h"

#include <functional>
#include <memory>

// A delegate for one request: it implements only the callback its operation reports to and
// hands that report to a block. A screen that may have several requests of one operation under
// way (a list's pages) gives each its own client and block, so every reply is known by the
// request it answers.
class QVReplyBlock final : public QVHttpClientDlegate {
public:
    using Block = std::function<void(bool status, const kit::Value& result)>;

    static std::shared_ptr<QVReplyBlock> make(Callback callback, Block block)
    {
        return std::make_shared<QVReplyBlock>(callback, std::move(block));
    }

    // The way a screen asks: the block runs only while `screen` lives (kit::guarded), so a reply
    // that arrives after its screen went is dropped, and the block may use the screen plainly.
    template <class Owner, class F>
    static std::shared_ptr<QVReplyBlock> make(Callback callback, Owner* screen, F block)
    {
        return make(callback, Block(kit::guarded(screen, std::move(block))));
    }

    QVReplyBlock(Callback callback, Block block) : callback_(callback), block_(std::move(block)) {}

    bool implements(Callback callback) const override { return callback == callback_; }

protected:
    void unhandled(Callback callback, bool status, const kit::Value& result, qint64) override
    {
        if (callback == callback_ && block_)
            block_(status, result);
    }

private:
    Callback callback_;
    Block block_;
};
