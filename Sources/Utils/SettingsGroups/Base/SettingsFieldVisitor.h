#pragma once

#include <QString>

// Walks the fields of a settings record in key order, by key name. The
// field types are those a key may have.
class SettingsFieldVisitor
{
public:
    virtual ~SettingsFieldVisitor() = default;
    virtual void Field(const char* key, bool& value) = 0;
    virtual void Field(const char* key, int& value) = 0;
    virtual void Field(const char* key, float& value) = 0;
    virtual void Field(const char* key, double& value) = 0;
    virtual void Field(const char* key, QString& value) = 0;
};

// The same walk over a record that is only read.
class SettingsFieldReader
{
public:
    virtual ~SettingsFieldReader() = default;
    virtual void Field(const char* key, const bool& value) = 0;
    virtual void Field(const char* key, const int& value) = 0;
    virtual void Field(const char* key, const float& value) = 0;
    virtual void Field(const char* key, const double& value) = 0;
    virtual void Field(const char* key, const QString& value) = 0;
};
