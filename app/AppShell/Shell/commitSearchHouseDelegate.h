#pragma once

// Told by the delegation form that a delegation it sent was accepted.
class commitSearchHouseDelegate {
public:
    virtual ~commitSearchHouseDelegate() = default;
    virtual void commitSearchHouseFinish() {}
};
