#pragma once

#include "QVHttpClientCore.h"
#include "QVHttpClientAppEndpoints.h"
#include "QVHttpClientAccountEndpoints.h"
#include "QVHttpClientProjectEndpoints.h"
#include "QVHttpClientRoomAndCommentEndpoints.h"
#include "QVHttpClientOfferEndpoints.h"
#include "QVHttpClientRecordsEndpoints.h"
#include "QVHttpClientOrderEndpoints.h"
#include "QVHttpClientContentEndpoints.h"
#include "QVHttpClientReferralEndpoints.h"
#include "QVHttpClientDetailEndpoints.h"
#include "QVHttpClientScreeningEndpoints.h"
#include "QVHttpClientSearchEndpoints.h"
#include "QVHttpClientMapEndpoints.h"
#include "QVHttpClientHousekeeperEndpoints.h"
#include "QVHttpClientBookingEndpoints.h"

// The delegate-style client with every family of endpoint operations (see QVHttpClientCore.h).
// A screen that uses one family includes only that family's header and owns a
// QVHttpClientWith<ThatFamily>; this one is for the screens and tests that use many.
class QVHttpClient
    : public QVHttpClientWith<QVHttpClientAppEndpoints, QVHttpClientAccountEndpoints, QVHttpClientProjectEndpoints,
                              QVHttpClientRoomAndCommentEndpoints, QVHttpClientOfferEndpoints,
                              QVHttpClientRecordsEndpoints, QVHttpClientOrderEndpoints, QVHttpClientContentEndpoints,
                              QVHttpClientReferralEndpoints, QVHttpClientDetailEndpoints,
                              QVHttpClientScreeningEndpoints, QVHttpClientSearchEndpoints, QVHttpClientMapEndpoints,
                              QVHttpClientHousekeeperEndpoints, QVHttpClientBookingEndpoints> {
public:
    static std::shared_ptr<QVHttpClient> make();
};
