#pragma once

#include <cstdint>

namespace fieldvalidation {

// Field types, one bit each; a unit's mask may combine several.
using FieldMask = std::uint64_t;

enum FieldType : FieldMask
{
    UserName = 0x1,
    EmailLength = 0x2,
    EmailFormat = 0x4,
    RepeatEmail = 0x8,
    Password = 0x10,
    FirstName = 0x20,
    LastName = 0x40,
    Company = 0x80,
    ShortDescription = 0x100,
    LongDescription = 0x200,
    UploadDescription = 0x400,
    Website = 0x800,
    Country = 0x1000,
    State = 0x2000,
    ZipCode = 0x4000,
    City = 0x8000,
    AddressLine1 = 0x10000,
    AddressLine2 = 0x20000,
    Phone = 0x40000,
    BirthDate = 0x80000,
    Gender = 0x100000,
    RepeatPassword = 0x200000,
    Tags = 0x400000,
    UploadTitle = 0x800000,
    Url = 0x1000000,
    Json = 0x2000000,
    ProxyAddress = 0x4000000,
    ProxyPort = 0x8000000,
    LoginEmail = 0x10000000,
    LoginOrUsername = 0x20000000,
    Sku = 0x40000000,
    OldPassword = 0x80000000,
    TagCount = 0x100000000,
    FullName = 0x200000000,
    // A file name typed by the user (no rule of its own here).
    FileName = 0x400000000,
};

} // namespace fieldvalidation
