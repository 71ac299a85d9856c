#pragma once

#include <QString>

#include <memory>

// The address block of the 3D-print order form; the account service keeps
// the last shipping and billing entries so that the form finds them again.
struct UserDeliveryInfo
{
    QString firstName;
    QString lastName;
    QString companyName;
    QString email;
    QString phone;
    QString addressLine1;
    QString addressLine2;
    QString city;
    QString stateCode;
    QString zipCode;
    QString country;
    QString vatNumber;
};

using SharedUserDeliveryInfo = std::shared_ptr<UserDeliveryInfo>;
