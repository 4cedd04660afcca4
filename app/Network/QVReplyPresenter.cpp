/*
 * Holds the process's one presenter; installing another replaces it, and until the first install
 * callers get a null pointer.
 */
#include "Network/QVReplyPresenter.h"

namespace {

std::shared_ptr<QVReplyPresenter>& presenterSlot()
{
    static std::shared_ptr<QVReplyPresenter> presenter;
    return presenter;
}

}  // namespace

void QVReplyPresenter::install(std::shared_ptr<QVReplyPresenter> presenter)
{
    presenterSlot() = std::move(presenter);
}

std::shared_ptr<QVReplyPresenter> QVReplyPresenter::installed()
{
    return presenterSlot();
}
