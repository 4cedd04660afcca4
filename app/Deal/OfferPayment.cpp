#include "Deal/OfferPayment.h"

#include "kit/foundation/Log.h"
#include "kit/ui/ViewController.h"

void openOfferPayment(kit::ViewController* form, const kit::Value& reply, int kind)
{
    if (!form)
        return;
    kit::logInfo(QStringLiteral("offer order %1 of kind %2 awaits payment")
                     .arg(reply[QStringLiteral("data")].description())
                     .arg(kind));
}
