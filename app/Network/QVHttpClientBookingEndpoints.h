#pragma once

#include "QVEndpointFamily.h"
#include "kit/foundation/Error.h"
#include "kit/foundation/Value.h"

#include <functional>

// The viewing car of QVHttpClient: the trips and their sign-up, and the booking, the one operation
// that answers through blocks rather than the delegate, with parameters the booking form makes ready.
class QVHttpClientBookingEndpoints : protected virtual QVEndpointFamily {
public:
    using BookingSuccess = std::function<void(const kit::Value& reply)>;
    using BookingFailure = std::function<void(const kit::Error& error)>;

    static inline const QString kBookingErrorDomain = QStringLiteral("QVHttpClientFreeCar");
    static constexpr int kUnreadableReply = 998;

    // Posts the form's dictionary to ApiBaseUrl + "/newhouse/housebus/reservationcar". The
    // dictionary is changed in place, as the form expects: its `usercode` goes as the session
    // cookie instead of as a parameter (an empty code when there is none), and `i` and `k` are
    // set, replacing any the form put in. The success block gets the reply of an answer that is
    // JSON and echoes `i`; a transport failure, a body that is not a JSON object and a reply to
    // another request go to the failure block (the last two with kUnreadableReply and the reply, if
    // any, as user info). Exactly one block runs, once, on the main thread.
    void appointFreeCar(kit::Value parameters, const BookingSuccess& success, const BookingFailure& failure);

    // "newhouse/housebus/list" (no caller).
    void postHousebusListWithUserName(const kit::Value& userName, const kit::Value& password, int currentpage,
                                      int pagesize, const kit::Value& websitecode, const kit::Value& usercode);
    // "newhouse/housebus/apply" for a trip; `number` is the integer value of the text.
    void postHousebusApplyWithCastid(const kit::Value& castid, const kit::Value& name, const kit::Value& tel,
                                     const kit::Value& number);
    // "newhouse/housebus/apply" without a trip: a person's name and telephone.
    void postHousebusAddWithUserName(const kit::Value& userName, const kit::Value& tel);
};
